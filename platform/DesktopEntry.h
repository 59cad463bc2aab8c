#pragma once

#include <QHash>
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

    // Name as the desktop shows it: the Name[...] variant that best fits the user's
    // message locale (LC_ALL, LC_MESSAGES, LANG), else Name.
    QString DisplayName() const;
    // The Name[...] locales to try for a POSIX locale such as "de_AT.UTF-8@euro", best first.
    static QStringList LocaleCandidates(const QString& locale);

    QString m_strName;
    QString m_strIcon;
    QString m_strExec;
    QString m_strPath;  // working directory, may be empty
    QString m_strFileName;
    QHash<QString, QString> m_localNames;  // Name[locale] by locale
};
