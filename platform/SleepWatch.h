#pragma once

#include <QObject>

// Tells when the machine has resumed from suspend or hibernation, from logind's
// PrepareForSleep signal on the system bus. Without a system bus it says nothing.
class SleepWatch : public QObject {
    Q_OBJECT

public:
    explicit SleepWatch(QObject* parent = nullptr);

signals:
    void Resumed();

private slots:
    void OnPrepareForSleep(bool bStarting);
};
