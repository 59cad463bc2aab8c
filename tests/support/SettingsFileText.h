#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

#include "Settings.h"

// The settings file in the test's private configuration folder, read and written as text.
inline QString SettingsPath() {
    return QString::fromStdString(SettingsFilePath().string());
}

inline void WriteSettings(const QByteArray& text) {
    QFile file(SettingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Empty when there is no file.
inline QByteArray ReadSettings() {
    QFile file(SettingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
