#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// A freedesktop .desktop file's main group, as far as starting it needs.
class DesktopEntry {
public:
    // False when the file cannot be read or has no [Desktop Entry] group.
    bool Load(const QString& fileName);

    // The command line of the Exec key with its field codes expanded. The files/URLs go
    // where %F/%U stand; a lone %f/%u takes all of them too (a user's argument string is
    // one command, not a selection to start once per file), and one inside a word takes
    // the first with the rest following as arguments of their own. The entry's icon, name
    // and location replace %i, %c and %k. Empty, with *error set, when the Exec line
    // cannot be parsed or holds a field code that does not exist.
    QStringList Command(const QStringList& files, QString* error = nullptr) const;

    QString m_strType;  // empty when the file does not say
    // Name as the desktop shows it: the Name[...] variant that best fits the user's
    // message locale (LC_ALL, LC_MESSAGES, LANG), else Name.
    QString DisplayName() const;
    // The Name[...] locales to try for a POSIX locale such as "de_AT.UTF-8@euro", best first.
    static QStringList LocaleCandidates(const QString& locale);

    // False when OnlyShowIn leaves out every one of `desktops` (XDG_CURRENT_DESKTOP's list)
    // or NotShowIn names one of them.
    bool ShownIn(const QStringList& desktops) const;

    QString m_strName;
    QString m_strIcon;
    QString m_strExec;
    QString m_strTryExec;
    QString m_strPath;  // working directory, may be empty
    QString m_strUrl;   // the target of a Type=Link entry
    QString m_strFileName;
    bool m_bHasExec = false;
    bool m_bTerminal = false;
    bool m_bHidden = false;
    bool m_bGnomeAutostartEnabled = true;  // X-GNOME-Autostart-enabled
    std::optional<QStringList> m_onlyShowIn;
    QStringList m_notShowIn;
    QHash<QString, QString> m_localNames;  // Name[locale] by locale
};
