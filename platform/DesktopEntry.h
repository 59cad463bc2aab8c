#pragma once

#include <QString>
#include <QStringList>

// A freedesktop .desktop file's main group, as far as starting it needs.
class DesktopEntry {
public:
    // False when the file cannot be read or has no [Desktop Entry] group with an Exec key.
    bool Load(const QString& fileName);

    // The command line of the Exec key with its field codes expanded: files/URLs go where
    // %f/%F/%u/%U stand (one or all of them); the entry's own icon, name and location
    // replace %i, %c and %k. Empty when the Exec line cannot be parsed.
    QStringList Command(const QStringList& files) const;

    QString m_strName;
    QString m_strIcon;
    QString m_strExec;
    QString m_strPath;  // working directory, may be empty
    QString m_strFileName;
};
