#include "DesktopShellOpen.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include "CommandLine.h"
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

bool DesktopShellOpen::StartDetached(const QString& program, const QStringList& arguments,
                                     const QString& directory) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("velkor-%1-%2_TIME0")
                                                         .arg(QCoreApplication::applicationPid())
                                                         .arg(++m_launchCount));
    // A token meant for Velkor's own window would hand the focus to the started program.
    env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

bool DesktopShellOpen::Open(std::string_view file, std::string_view parameters,
                            std::string_view directory, int /*nShowCmd*/) {
    const LaunchTarget target =
        LaunchTarget::Resolve(FromUtf8(file), FromUtf8(parameters), FromUtf8(directory));
    switch (target.kind) {
        case LaunchTarget::Kind::Start:
            return StartDetached(target.program, target.arguments, target.directory);
        case LaunchTarget::Kind::Open:
            return StartDetached(QStringLiteral("xdg-open"), {target.target}, target.directory);
        case LaunchTarget::Kind::Fail:
            break;
    }
    return false;
}
