#include "DesktopShellOpen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include "CommandLine.h"
#include "DesktopEntry.h"

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool IsUrl(const QString& file) {
    // A scheme of two or more letters, so that nothing that could be a path matches.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(file).hasMatch() && !QFileInfo::exists(file);
}

}  // namespace

QString DesktopShellOpen::ResolveProgram(const QString& file) {
    if (file.contains(u'/'))
        return file;
    const QString found = QStandardPaths::findExecutable(file);
    return found.isEmpty() ? file : found;
}

QStringList DesktopShellOpen::SplitArguments(const QString& parameters) {
    // Not QProcess::splitCommand: it wants three quotes for a literal one, and stored
    // argument strings were written for the Windows rule of two.
    return SplitCommandLine(parameters, QuoteStyle::Windows);
}

bool DesktopShellOpen::StartDetached(const QString& program, const QStringList& arguments,
                                     const QString& directory, qint64* pid) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("velkor-%1-%2_TIME0")
                                                         .arg(QCoreApplication::applicationPid())
                                                         .arg(++m_launchCount));
    // A token meant for Velkor's own window would let the started program take the focus.
    env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    // Qt forks twice and starts a new session, so the program is no child of ours and our
    // terminal's hang-up never reaches it; all our own descriptors are close-on-exec.
    return process.startDetached(pid);
}

bool DesktopShellOpen::StartProgram(const QString& program, const QStringList& arguments,
                                    const QString& directory) {
    qint64 pid = 0;
    if (!StartDetached(program, arguments, directory, &pid))
        return false;
    if (m_nShowCmd == SW_SHOWMINNOACTIVE)
        m_minimizeWatch.Watch(pid);
    return true;
}

bool DesktopShellOpen::Open(std::string_view file, std::string_view parameters,
                            std::string_view directory, int nShowCmd) {
    m_nShowCmd = nShowCmd;
    const QString target = FromUtf8(file);
    const QString dir = FromUtf8(directory);
    if (target.isEmpty())
        return false;
    if (IsUrl(target))
        return StartDetached(QStringLiteral("xdg-open"), {target}, dir);

    const QFileInfo info(ResolveProgram(target));
    if (!info.exists())
        return false;
    const QStringList arguments = SplitArguments(FromUtf8(parameters));

    if (info.isFile() && info.suffix() == u"desktop") {
        DesktopEntry entry;
        if (!entry.Load(info.absoluteFilePath()))
            return false;
        QStringList command = entry.Command(arguments);
        if (command.isEmpty())
            return false;
        const QString program = ResolveProgram(command.takeFirst());
        return StartProgram(program, command, entry.m_strPath.isEmpty() ? dir : entry.m_strPath);
    }
    if (info.isFile() && info.isExecutable()) {
        return StartProgram(info.absoluteFilePath(), arguments, dir);
    }
    return StartDetached(QStringLiteral("xdg-open"), {info.absoluteFilePath()}, dir);
}
