#pragma once

#include <QString>
#include <QStringList>

// What opening one path with an argument string comes down to on this desktop: a program
// to start directly, a file or URL to hand to the opener (xdg-open), or nothing, with the
// reason why.
struct LaunchTarget {
    enum class Kind { Start, Open, Fail };

    Kind kind = Kind::Fail;
    QString program;  // Start: an absolute path when it could be found
    QStringList arguments;
    QString directory;  // Start and Open: the working directory, may be empty
    QString id;         // Start: the desktop ID of an entry, else the program's file name
    QString target;     // Open: the file or URL; Fail: the path as it was understood
    QString reason;     // Fail: why nothing can start

    // Decides without starting anything. The path is trimmed of blanks and a leading
    // "~/" stands for the home folder.
    static LaunchTarget Resolve(const QString& file, const QString& parameters,
                                const QString& directory);
};

// Where a bare program name ("firefox") is looked up: $PATH, as the shell would.
QString ResolveProgram(const QString& file);

// The terminal a Terminal=true entry runs in, with the option that makes it run a command
// (the rest of the command line): x-terminal-emulator -e (Debian's choice), then
// xdg-terminal-exec, gnome-terminal --, konsole -e, xfce4-terminal -x, xterm -e.
// Empty when none is installed.
QStringList TerminalCommand();
