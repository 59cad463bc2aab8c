#include "DesktopShellOpen.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>

#include "ChildWatch.h"
#include "CommandLine.h"
#include "LaunchFailure.h"
#include "LaunchTarget.h"
#include "MinimizeWatch.h"
#include "Opener.h"
#include "ScopedStarts.h"
#include "StartListener.h"

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What a started program's Wayland windows are likely called: its desktop ID, as GTK and
// Flatpak name them, and its executable's file name, as Qt does without a desktop file name.
QStringList AppIds(const LaunchTarget& target) {
    QStringList ids{target.id};
    const QString file = QFileInfo(target.program).fileName();
    if (!ids.contains(file))
        ids.append(file);
    return ids;
}

}  // namespace

DesktopShellOpen::DesktopShellOpen(ChildWatch& children, Opener& opener,
                                   MinimizeWatch& minimizeWatch, StartListener& starts,
                                   ScopedStarts& scoped)
    : m_children(children),
      m_opener(opener),
      m_minimizeWatch(minimizeWatch),
      m_starts(starts),
      m_scoped(scoped) {}

DesktopShellOpen::~DesktopShellOpen() = default;

QString DesktopShellOpen::ResolveProgram(const QString& file) {
    return ::ResolveProgram(file);
}

QStringList DesktopShellOpen::SplitArguments(const QString& parameters) {
    // Not QProcess::splitCommand: it wants three quotes for a literal one, and stored
    // argument strings were written for the Windows rule of two.
    return SplitCommandLine(parameters, QuoteStyle::Windows);
}

void DesktopShellOpen::BeginGroup(int nGroup, std::string_view groupName) {
    m_strGroup = LaunchGroupLabel(nGroup, FromUtf8(groupName));
}

QStringList DesktopShellOpen::LaunchEnvironment() {
    return {QStringLiteral("DESKTOP_STARTUP_ID=velkor-%1-%2_TIME0")
                .arg(QCoreApplication::applicationPid())
                .arg(++m_launchCount),
            // A token meant for Velkor's own window would hand the focus to the started program.
            QStringLiteral("XDG_ACTIVATION_TOKEN")};
}

bool DesktopShellOpen::StartDetached(const LaunchTarget& target, const QString& path,
                                     QString* reason, qint64* pid) {
    pid_t child = 0;
    const ScopedStarts::Program program{target.program, target.arguments, target.directory,
                                        LaunchEnvironment(), target.id};
    // A start held for its scope execs after we have returned; a failure is reported then.
    const int error =
        m_scoped.Start(program, &child, [group = m_strGroup, path](const QString& failure) {
            if (!failure.isEmpty())
                ReportLaunchFailure(group, path, QStringLiteral("execv: ") + failure);
        });
    if (error != 0) {
        *reason = QStringLiteral("execv: ") + QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    m_children.Watch(child);
    *pid = child;
    return true;
}

bool DesktopShellOpen::Open(std::string_view file, std::string_view parameters,
                            std::string_view directory, int nShowCmd) {
    const QString path = FromUtf8(file);
    const LaunchTarget target =
        LaunchTarget::Resolve(path, FromUtf8(parameters), FromUtf8(directory));
    QString reason = target.reason;
    bool started = false;
    switch (target.kind) {
        case LaunchTarget::Kind::Start: {
            const bool minimize = nShowCmd == SW_SHOWMINNOACTIVE;
            // The watch listens before the start, so no window of the program appears unseen.
            const bool watch = minimize && m_minimizeWatch.Listen();
            qint64 pid = 0;
            started = StartDetached(target, path, &reason, &pid);
            // A program started itself, not through an opener: its windows can be followed.
            // On GNOME the shell extension keeps the focus and minimises Wayland windows;
            // X11 windows go to the watch there too, as Mutter shows them normal on mapping.
            if (started) {
                m_starts.Started(pid, minimize);
                if (watch)
                    m_minimizeWatch.Watch(pid, AppIds(target));
            }
            break;
        }
        case LaunchTarget::Kind::Open: {
            // The opener's status comes after we have returned; a failure is reported then.
            const QString group = m_strGroup;
            const QString opened = target.target;
            const auto failed =
                m_opener.Open(opened, target.directory, LaunchEnvironment(),
                              [group, path, opened](const OpenResult& result) {
                                  if (!result.Opened())
                                      ReportLaunchFailure(group, path, result.Reason(opened));
                              });
            started = !failed;
            if (failed)
                reason = failed->Reason(opened);
            break;
        }
        case LaunchTarget::Kind::Fail:
            break;
    }
    if (!started)
        ReportLaunchFailure(m_strGroup, path, reason);
    return started;
}
