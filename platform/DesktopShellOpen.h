#pragma once

#include <QString>
#include <QStringList>

#include "LaunchTarget.h"
#include "ShellOpen.h"

class ChildWatch;
class MinimizeWatch;
class Opener;
class ScopedStarts;
class StartListener;

// Opens a path the way a Linux desktop does:
// - a program (ELF or #! script with the execute bit) is started detached, without a
//   shell, its argument string split by the Windows command-line rule (CommandLine.h);
// - a .desktop entry is started as its Exec line says;
// - anything else, and URLs, go to the desktop's default application (xdg-open).
// A path that does not exist starts nothing and returns false at once. Every open that
// starts nothing, now or when the opener fails later, leaves one line on stderr.
//
// Linux has no general way to ask another program to start minimised. Both show commands
// ask for "no focus" through the startup-notification id (a launch time of 0, which tells
// toolkits that honour it not to take the focus), and an activation token of our own is not
// passed on. For the minimised one, on X11 (Xwayland too) and on KDE Plasma's Wayland, the
// windows a directly started program shows in its first seconds are minimised as they appear
// (the minimise watch); an opener's program is not followed. On GNOME, which honours
// neither request, Velkor's shell extension minimises them and keeps the focus where it was
// (the start listener), where it is enabled.
//
// A started program goes into a systemd scope of its own where the user's service manager can
// give one (the scoped starts); the opener and what it opens do not.
//
// Started programs and openers are our children until they end, in a session of their own;
// they are reaped as they end (the child watch), so none is left as a zombie. The services
// must outlive the object, and the object what it started (the application keeps them all
// for the whole run).
class DesktopShellOpen final : public ShellOpen {
public:
    DesktopShellOpen(ChildWatch& children, Opener& opener, MinimizeWatch& minimizeWatch,
                     StartListener& starts, ScopedStarts& scoped);
    ~DesktopShellOpen() override;

    void BeginGroup(int nGroup, std::string_view groupName) override;
    bool Open(std::string_view file, std::string_view parameters, std::string_view directory,
              int nShowCmd) override;

    // Where a bare program name ("firefox") is looked up: $PATH, as the shell would.
    static QString ResolveProgram(const QString& file);
    // The Windows command-line rule of QuoteStyle::Windows; nothing is expanded.
    static QStringList SplitArguments(const QString& parameters);

private:
    bool StartDetached(const LaunchTarget& target, const QString& path, QString* reason,
                       qint64* pid);
    // What a start changes in our environment (SpawnDetached).
    QStringList LaunchEnvironment();

    QString m_strGroup;  // who the current opens are for, as failure lines name it
    ChildWatch& m_children;
    Opener& m_opener;
    MinimizeWatch& m_minimizeWatch;
    StartListener& m_starts;
    ScopedStarts& m_scoped;

    unsigned m_launchCount = 0;
};
