#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// The user's service manager as far as started programs need it: a transient scope of their
// own for each. SystemdScopes (platform/) is the real one; tests hand in FakeProgramScopes.
class ProgramScopes {
public:
    // Runs once, from the event loop: with an empty text when the scope's job has ended
    // "done", else with why the program has no scope (an error answer, a failed job).
    using Done = std::function<void(const QString& failure)>;

    virtual ~ProgramScopes() = default;

    // Why no scope can be asked for here, decided once; empty when scopes may be asked for.
    virtual QString Unavailable() const = 0;

    // Asks for the unit `unit` (a scope in app.slice) holding the process `pid`, described as
    // `description`. Returns at once; `done` tells the outcome.
    virtual void Request(qint64 pid, const QString& unit, const QString& description,
                         Done done) = 0;
};
