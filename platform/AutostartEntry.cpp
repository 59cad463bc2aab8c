/*
 * Turns starting at login on and off through desktop entry files, and works out from those same
 * files whether it is on. Starts judges one file with DesktopEntry, and both IsEnabled and
 * SetEnabled rest on it, so a system entry is weighed by the same rules when the state is read and
 * when it is switched off. SetEnabled either removes the user's file or replaces it with the text
 * from Contents, whose Exec value goes through ExecArgumentValue. The only state an object keeps
 * is the program to start.
 */
#include "AutostartEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

#include "DesktopEntry.h"
#include "Settings.h"

namespace {

// One Exec argument: quoted when it holds a reserved character, with the Exec escapes
// inside the quotes, then the string escapes of a value. Field codes' % is doubled.
QString ExecArgumentValue(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString arg = argument;
    arg.replace(u'%', QStringLiteral("%%"));
    const bool quote =
        std::any_of(arg.begin(), arg.end(), [](QChar c) { return reserved.contains(c); });
    if (quote) {
        QString quoted = QStringLiteral("\"");
        for (const QChar c : arg) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        arg = quoted + u'"';
    }
    // The string level comes last and doubles each backslash the quoting added: a$b becomes "a\$b"
    // and then "a\\$b", which DesktopEntry reads back as a$b. Backslashes are doubled before
    // newlines and tabs are replaced, or the backslashes of \n and \t would be doubled too.
    arg.replace(u'\\', QStringLiteral("\\\\"));
    arg.replace(u'\n', QStringLiteral("\\n"));
    arg.replace(u'\t', QStringLiteral("\\t"));
    return arg;
}

}  // namespace

AutostartEntry::AutostartEntry(QString program) : m_strProgram(std::move(program)) {}

QString AutostartEntry::FilePath() {
    const QString folder = QFile::decodeName(SettingsFilePath().parent_path().c_str());
    return folder + QStringLiteral("/autostart/velkor.desktop");
}

QString AutostartEntry::SystemFilePath() {
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    // Folders are tried in the order listed and the first that holds the file wins; relative ones
    // are skipped.
    for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        const QString file = dir + QStringLiteral("/autostart/velkor.desktop");
        if (QDir::isAbsolutePath(dir) && QFileInfo::exists(file))
            return file;
    }
    return {};
}

bool AutostartEntry::Starts(const QString& file) {
    DesktopEntry entry;
    // SystemFilePath gives an empty name when it finds nothing, which counts as not starting.
    if (file.isEmpty() || !entry.Load(file))
        return false;
    const QStringList desktops =
        qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    return !entry.m_bHidden && entry.m_bGnomeAutostartEnabled && entry.ShownIn(desktops);
}

bool AutostartEntry::IsEnabled() const {
    // The user's entry, whatever it says, hides a system entry of the same name.
    const QString user = FilePath();
    return Starts(QFileInfo::exists(user) ? user : SystemFilePath());
}

QString AutostartEntry::CurrentProgram() {
    const QString running = QCoreApplication::applicationFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("velkor"));
    // Canonical paths see through symbolic links, so a link on $PATH to the running file counts as
    // the same program.
    if (!onPath.isEmpty() &&
        QFileInfo(onPath).canonicalFilePath() == QFileInfo(running).canonicalFilePath())
        return QStringLiteral("velkor");
    return running;
}

QString AutostartEntry::Contents(bool hidden) const {
    // Both values go in with one arg() call, so a %2 inside the program's path is not taken for
    // the second place marker.
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Velkor\n"
               "Comment=Start groups of programs with one click or at a set time of day\n"
               "Exec=%1\n"
               "Icon=velkor\n"
               "Terminal=false\n"
               "%2")
        .arg(ExecArgumentValue(m_strProgram),
             hidden ? QStringLiteral("Hidden=true\n")
                    : QStringLiteral("X-GNOME-Autostart-enabled=true\n"));
}

bool AutostartEntry::SetEnabled(bool enabled, QString* error) const {
    const QString file = FilePath();
    const auto fail = [error](const QString& why) {
        if (error != nullptr)
            *error = why;
        return false;
    };
    // Off where a system entry would start Velkor: an entry of our own that hides it.
    const bool hide = !enabled && Starts(SystemFilePath());
    // With no system entry to hide, having no user file is enough, so one that is already gone
    // counts as success.
    if (!enabled && !hide) {
        QFile entry(file);
        if (entry.exists() && !entry.remove())
            return fail(entry.errorString());
        return true;
    }
    if (!QDir().mkpath(QFileInfo(file).path()))
        return fail(QStringLiteral("cannot make the folder %1").arg(QFileInfo(file).path()));
    QSaveFile entry(file);
    if (!entry.open(QIODevice::WriteOnly))
        return fail(entry.errorString());
    entry.write(Contents(hide).toUtf8());
    // commit() also fails when the write before it did, so write() needs no check of its own.
    if (!entry.commit())
        return fail(entry.errorString());
    return true;
}
