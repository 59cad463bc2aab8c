#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes a fixture file, executable or not. False when it could not be written.
inline bool WriteFixtureFile(const QString& path, const QByteArray& content, bool executable) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    file.close();
    QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner;
    return file.setPermissions(executable ? perms | QFile::ExeOwner : perms);
}
