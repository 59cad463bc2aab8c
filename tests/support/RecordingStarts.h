#pragma once

#include <QList>
#include <QPair>

#include "StartListener.h"

// Records each program it hears of, with whether it was to be minimised.
class RecordingStarts : public StartListener {
public:
    void Started(qint64 pid, bool minimize) override { started.append({pid, minimize}); }

    QList<QPair<qint64, bool>> started;
};
