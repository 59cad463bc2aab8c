#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "OpenResult.h"

class ChildWatch;

// The one way files and links go to the desktop's default application: xdg-open, run
// without a shell in a session of its own, and its exit status read in the background
// (QDesktopServices::openUrl cannot be used: it reports success as soon as the opener has
// started). Nothing waits on the caller's thread.
//
// A web link has a fallback: when xdg-open fails, the default application for text/html
// (xdg-mime) is started directly, its Exec line cut at the first field code, the link
// appended as one more argument, no shell in between.
//
// Keep the object as long as the openings it started: an opener still running when it goes
// is left to finish on its own, unreported.
class Opener final : public QObject {
public:
    using Done = std::function<void(const OpenResult&)>;

    // `children` reaps the openers, with the caller's other children.
    explicit Opener(ChildWatch& children, QObject* parent = nullptr);
    ~Opener() override;

    // Hands `target` to xdg-open, run in `directory` with our environment changed as
    // `environment` says (SpawnDetached). Once the opener has started, returns nothing and `done`
    // runs when it has ended; when it cannot start, returns why, and `done` never runs.
    std::optional<OpenResult> Open(const QString& target, const QString& directory,
                                   const QStringList& environment, Done done);

    // Opens a web link, with the text/html fallback. `done` runs once, from the event loop.
    void OpenLink(const QString& target, Done done);

    // Openings started and not yet ended.
    int Running() const { return m_running; }

    // The fallback's command: `exec` (a Desktop Entry Exec value) cut at its first field
    // code (at the opening quote of a quoted one), split by the Exec quoting rules, "%%"
    // read as "%", and `target` added as the last argument, unchanged. Empty when nothing
    // runnable is left.
    static QStringList FallbackCommand(const QString& exec, const QString& target);

private:
    Done Counted(Done done);
    void Fallback(const QString& target, const OpenResult& openerResult, const Done& done);
    OpenResult StartHandler(const QString& desktopId, const QString& target,
                            const OpenResult& openerResult);

    ChildWatch* m_children;  // never null
    int m_running = 0;
};
