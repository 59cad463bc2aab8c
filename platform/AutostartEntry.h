#pragma once

#include <QString>

// The user's XDG autostart entry for Velkor, $XDG_CONFIG_HOME/autostart/velkor.desktop,
// which starts Velkor at login. Its state is read from the files each time, by the rules a
// session starts autostart entries with, so a file made or changed by hand or by the
// desktop's own session settings counts as well: nothing is cached.
class AutostartEntry {
public:
    // The program the entry starts: see CurrentProgram.
    explicit AutostartEntry(QString program = CurrentProgram());

    static QString FilePath();
    // Whether the session would start Velkor: the user's entry, or where there is none the
    // first system one of the same name ($XDG_CONFIG_DIRS, by default /etc/xdg), is there,
    // not Hidden=true nor X-GNOME-Autostart-enabled=false, and shown in the current desktop
    // (OnlyShowIn and NotShowIn against $XDG_CURRENT_DESKTOP).
    bool IsEnabled() const;
    // On writes an entry that is on; off removes the user's entry, or where a system entry
    // would then start Velkor, writes one with Hidden=true that hides it. The file is
    // written atomically: a half-written one never appears.
    // False, with *error, when that cannot be done; the old state is then kept.
    bool SetEnabled(bool enabled, QString* error = nullptr) const;
    // The text of the entry that is on, or with `hidden` of the one that is off.
    QString Contents(bool hidden = false) const;

    // "velkor" when the running program is the one found on $PATH (it is installed),
    // otherwise its absolute path (it runs from a build tree).
    static QString CurrentProgram();

private:
    // The first system entry of Velkor's name, or nothing.
    static QString SystemFilePath();
    static bool Starts(const QString& file);

    QString m_strProgram;
};
