#pragma once

#include <QObject>

#include "UnixSignalWatcher.h"

class VelkorController;

// Saves the settings when the session ends or the process is asked to quit (SIGTERM,
// SIGINT, SIGHUP), then ends the run, cancelling any dialog open over the window.
class SessionGuard final : public QObject {
    Q_OBJECT

public:
    explicit SessionGuard(VelkorController& controller);

private:
    UnixSignalWatcher m_signals;
};
