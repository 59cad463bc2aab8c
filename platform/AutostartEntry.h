#pragma once

#include <QString>

// The user's XDG autostart entry for Velkor, $XDG_CONFIG_HOME/autostart/velkor.desktop,
// which starts Velkor at login. Its state lives in that file alone, so a file made or
// removed by hand counts as well: nothing is cached.
class AutostartEntry {
public:
    // The program the entry starts: see CurrentProgram.
    explicit AutostartEntry(QString program = CurrentProgram());

    static QString FilePath();
    bool IsEnabled() const;
    // Writes the entry (atomically: a half-written file never appears) or removes it.
    // False, with *error, when that cannot be done; the old state is then kept.
    bool SetEnabled(bool enabled, QString* error = nullptr) const;
    // The file's text.
    QString Contents() const;

    // "velkor" when the running program is the one found on $PATH (it is installed),
    // otherwise its absolute path (it runs from a build tree).
    static QString CurrentProgram();

private:
    QString m_strProgram;
};
