#pragma once

#include <QTimer>

#include <vector>

#include "ProgramScopes.h"

// The user's service manager for tests: either none (Unavailable() gives the reason), or one
// that records each scope asked for and leaves the answer to the test; with `answer` set it
// answers every request "done" from the event loop, as a manager that moves at once would.
class FakeProgramScopes final : public ProgramScopes {
public:
    struct Asked {
        qint64 pid = 0;
        QString unit;
        QString description;
        Done done;
    };

    static FakeProgramScopes None(const QString& reason) {
        return FakeProgramScopes(reason, false);
    }
    static FakeProgramScopes Answering() { return FakeProgramScopes({}, true); }
    static FakeProgramScopes Silent() { return FakeProgramScopes({}, false); }

    QString Unavailable() const override { return m_unavailable; }
    void Request(qint64 pid, const QString& unit, const QString& description, Done done) override {
        if (m_answer)
            QTimer::singleShot(0, [done] { done({}); });
        asked.push_back({pid, unit, description, std::move(done)});
    }

    std::vector<Asked> asked;

private:
    FakeProgramScopes(QString unavailable, bool answer)
        : m_unavailable(std::move(unavailable)), m_answer(answer) {}

    QString m_unavailable;
    bool m_answer;
};
