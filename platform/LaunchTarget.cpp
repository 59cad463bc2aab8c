/*
 * Decides whether a path is to be started, opened or refused, without starting anything. Resolve
 * cleans up the path and tests it in a fixed order: URL, existing file, desktop entry, runnable
 * program, and whatever is left is opened. FromEntry turns a desktop entry into a link to open or
 * a command to start, putting a terminal in front when the entry wants one. Failed, Started and
 * Opened fill in the fields that belong to their kind and leave the others at their defaults.
 */
#include "LaunchTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include "CommandLine.h"
#include "DesktopEntry.h"
#include "ScopeUnitName.h"

namespace {

bool IsUrl(const QString& file) {
    // A scheme of two or more letters, so that nothing that could be a path matches.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    // An existing file wins over the URL reading, so a file really named "notes:today" is still
    // treated as a file.
    return scheme.match(file).hasMatch() && !QFileInfo::exists(file);
}

// What the kernel can run itself. Anything else with the execute bit (every file on vfat,
// NTFS and SMB mounts has it) fails with ENOEXEC and is a document for the opener.
bool IsRunnable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;  // execute-only: let the start itself tell
    // A shorter file yields fewer bytes, so an empty one matches neither mark and is opened, not
    // started.
    const QByteArray head = file.read(4);
    return head ==
               "\x7f"
               "ELF" ||
           head.startsWith("#!");
}

LaunchTarget Failed(const QString& target, const QString& reason) {
    LaunchTarget t;
    t.target = target;
    t.reason = reason;
    return t;
}

LaunchTarget Started(const QString& program, const QStringList& arguments, const QString& directory,
                     const QString& id) {
    LaunchTarget t;
    t.kind = LaunchTarget::Kind::Start;
    t.program = program;
    t.arguments = arguments;
    t.directory = directory;
    t.id = id;
    return t;
}

LaunchTarget Opened(const QString& target, const QString& directory) {
    LaunchTarget t;
    t.kind = LaunchTarget::Kind::Open;
    t.target = target;
    t.directory = directory;
    return t;
}

bool ProgramExists(const QString& name) {
    // A name with a slash is tested as a path, relative to our working folder if not absolute; a
    // bare name is searched in $PATH.
    if (name.contains(u'/'))
        return ::access(QFile::encodeName(name).constData(), X_OK) == 0;
    return !QStandardPaths::findExecutable(name).isEmpty();
}

LaunchTarget FromEntry(const QString& path, const QStringList& arguments,
                       const QString& directory) {
    DesktopEntry entry;
    if (!entry.Load(path))
        return Failed(path, QStringLiteral("not a desktop entry"));
    if (entry.m_bHidden)
        return Failed(path, QStringLiteral("the entry is hidden (Hidden=true)"));
    // The entry's own Path wins over the caller's folder, for links as well as programs.
    const QString dir = entry.m_strPath.isEmpty() ? directory : entry.m_strPath;
    if (entry.m_strType == u"Link") {
        if (entry.m_strUrl.isEmpty())
            return Failed(path, QStringLiteral("the link entry has no URL"));
        return Opened(entry.m_strUrl, dir);
    }
    // The Type key is required, but entries written by hand often leave it out.
    if (!entry.m_strType.isEmpty() && entry.m_strType != u"Application")
        return Failed(path,
                      QStringLiteral("an entry of Type=%1 cannot be started").arg(entry.m_strType));
    if (!entry.m_strTryExec.isEmpty() && !ProgramExists(entry.m_strTryExec))
        return Failed(
            path, QStringLiteral("TryExec program %1 is not installed").arg(entry.m_strTryExec));
    if (!entry.m_bHasExec)
        return Failed(path, QStringLiteral("the entry has no Exec line"));
    QString error;
    QStringList command = entry.Command(arguments, &error);
    if (command.isEmpty())
        return Failed(path, error);
    // Resolved before the terminal goes in front, while the first word is still the entry's own
    // program.
    command.first() = ResolveProgram(command.first());
    if (entry.m_bTerminal) {
        const QStringList terminal = TerminalCommand();
        if (terminal.isEmpty())
            return Failed(path,
                          QStringLiteral("Terminal=true but no terminal emulator is installed"));
        command = terminal + command;
    }
    // With a terminal, "htop" has become /usr/bin/xterm -e /usr/bin/htop: xterm is the program and
    // the other two words are its arguments. The id still comes from the entry, not the terminal.
    const QString program = command.takeFirst();
    return Started(program, command, dir, DesktopId(path));
}

}  // namespace

QString ResolveProgram(const QString& file) {
    if (file.contains(u'/'))
        return file;
    const QString found = QStandardPaths::findExecutable(file);
    // An unknown name comes back unchanged, so Resolve's stat then looks for it in the working
    // folder or reports why it is missing.
    return found.isEmpty() ? file : found;
}

QStringList TerminalCommand() {
    struct Terminal {
        const char* program;
        const char* option;  // before the command; null when the command follows at once
    };
    static constexpr Terminal kChain[] = {
        {"x-terminal-emulator", "-e"}, {"xdg-terminal-exec", nullptr},
        {"gnome-terminal", "--"},      {"konsole", "-e"},
        {"xfce4-terminal", "-x"},      {"xterm", "-e"},
    };
    // The first one installed wins, so the order of kChain is the order of preference.
    for (const Terminal& t : kChain) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(t.program));
        if (found.isEmpty())
            continue;
        QStringList command{found};
        if (t.option != nullptr)
            command << QString::fromLatin1(t.option);
        return command;
    }
    return {};
}

LaunchTarget LaunchTarget::Resolve(const QString& file, const QString& parameters,
                                   const QString& directory) {
    // Windows ignores blanks around a path; a Linux user writes ~ for the home folder.
    QString path = file.trimmed();
    // mid(1) drops only the tilde and keeps the slash: "~/docs" becomes the home path plus
    // "/docs". A form such as "~name" is left alone.
    if (path.startsWith(QStringLiteral("~/")))
        path = QDir::homePath() + path.mid(1);
    if (path.isEmpty())
        return Failed(file, QStringLiteral("the path is empty"));
    if (IsUrl(path))
        return Opened(path, directory);

    path = ResolveProgram(path);
    struct stat st {};
    // stat follows symbolic links, so a dangling one fails here with the system's error text,
    // while a folder passes and is opened at the end.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return Failed(path, QString::fromLocal8Bit(std::strerror(errno)));
    const QFileInfo info(path);
    const QStringList arguments = SplitCommandLine(parameters, QuoteStyle::Windows);
    // Tested before the execute bit, so an entry marked executable is still read as an entry. A
    // folder whose name ends in .desktop is not a regular file and is opened.
    if (S_ISREG(st.st_mode) && info.suffix() == u"desktop")
        return FromEntry(info.absoluteFilePath(), arguments, directory);
    if (S_ISREG(st.st_mode) && info.isExecutable() && IsRunnable(path))
        return Started(info.absoluteFilePath(), arguments, directory, info.fileName());
    // Folders, documents and files that merely carry the execute bit end here; the parameters have
    // no place in an open and are dropped.
    return Opened(info.absoluteFilePath(), directory);
}
