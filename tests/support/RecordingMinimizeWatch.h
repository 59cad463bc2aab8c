#pragma once

#include <QList>
#include <QStringList>

#include "MinimizeWatch.h"

// A minimise watch that minimises nothing and records what it was asked to follow; it says
// it listens unless told the session offers no way.
class RecordingMinimizeWatch : public MinimizeWatch {
public:
    bool Listen() override {
        ++listens;
        return offered;
    }
    bool Watch(qint64 pid, const QStringList& appIds) override {
        watched.append(pid);
        names.append(appIds);
        return offered;
    }

    bool offered = true;
    int listens = 0;
    QList<qint64> watched;
    QList<QStringList> names;  // the app_ids given with each of `watched`
};
