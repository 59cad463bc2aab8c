#include "DesktopShellOpen.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include "CommandLine.h"
#include "LaunchFailure.h"
#include "LaunchTarget.h"

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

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

QProcessEnvironment DesktopShellOpen::LaunchEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("velkor-%1-%2_TIME0")
                                                         .arg(QCoreApplication::applicationPid())
                                                         .arg(++m_launchCount));
    // A token meant for Velkor's own window would hand the focus to the started program.
    env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    return env;
}

bool DesktopShellOpen::StartDetached(const QString& program, const QStringList& arguments,
                                     const QString& directory, QString* reason,
                                     qint64* pid) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.setProcessEnvironment(LaunchEnvironment());
    process.setStandardInputFile(QProcess::nullDevice());
    // Qt forks twice and starts a new session, so the program is no child of ours and our
    // terminal's hang-up never reaches it; all our own descriptors are close-on-exec.
    if (process.startDetached(pid))
        return true;
    *reason = process.errorString();
    return false;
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
            qint64 pid = 0;
            started =
                StartDetached(target.program, target.arguments, target.directory, &reason, &pid);
            // A program started itself, not through an opener: its windows can be followed.
            if (started && nShowCmd == SW_SHOWMINNOACTIVE)
                m_minimizeWatch.Watch(pid);
            break;
        }
        case LaunchTarget::Kind::Open:
            started = m_opener.Open(target.target, target.directory,
                                    LaunchEnvironment().toStringList(), m_strGroup, path, &reason);
            break;
        case LaunchTarget::Kind::Fail:
            break;
    }
    if (!started)
        ReportLaunchFailure(m_strGroup, path, reason);
    return started;
}
