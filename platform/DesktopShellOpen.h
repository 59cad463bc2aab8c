#pragma once

#include <QString>
#include <QStringList>

#include "ShellOpen.h"
#include "X11MinimizeWatch.h"

// Opens a path the way a Linux desktop does:
// - an executable file is started detached, without a shell, its argument string split
//   the way a Windows command line groups it (blanks separate, double quotes group, a
//   doubled quote inside quotes is a literal quote; no variables, no globbing);
// - a .desktop entry is started as its Exec line says;
// - anything else, and URLs, go to the desktop's default application (xdg-open).
// A path that does not exist starts nothing and returns false at once.
//
// Linux has no general way to ask another program to start minimised. Both show commands
// ask for "no focus" through the startup-notification id (a launch time of 0, which tells
// toolkits that honour it not to take the focus), and an activation token of our own is not
// passed on. For the minimised one, on X11, the windows a directly started program maps in
// its first seconds are iconified as they appear (X11MinimizeWatch); an opener's program
// is not followed.
class DesktopShellOpen final : public ShellOpen {
public:
    bool Open(std::string_view file, std::string_view parameters, std::string_view directory,
              int nShowCmd) override;

    // Where a bare program name ("firefox") is looked up: $PATH, as the shell would.
    static QString ResolveProgram(const QString& file);
    // Blanks separate, double quotes group (an empty pair is an empty argument), two
    // quotes inside quotes are a literal quote; nothing else is special.
    static QStringList SplitArguments(const QString& parameters);

private:
    bool StartDetached(const QString& program, const QStringList& arguments,
                       const QString& directory, qint64* pid = nullptr);
    // A program started itself, not through an opener: its windows can be followed.
    bool StartProgram(const QString& program, const QStringList& arguments,
                      const QString& directory);

    unsigned m_launchCount = 0;
    int m_nShowCmd = SW_SHOWNOACTIVATE;
    X11MinimizeWatch m_minimizeWatch;
};
