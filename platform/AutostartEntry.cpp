#include "AutostartEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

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

bool AutostartEntry::IsEnabled() const {
    return QFileInfo::exists(FilePath());
}

QString AutostartEntry::CurrentProgram() {
    const QString running = QCoreApplication::applicationFilePath();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("velkor"));
    if (!onPath.isEmpty() &&
        QFileInfo(onPath).canonicalFilePath() == QFileInfo(running).canonicalFilePath())
        return QStringLiteral("velkor");
    return running;
}

QString AutostartEntry::Contents() const {
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Velkor\n"
               "Comment=Start groups of programs with one click or at a set time of day\n"
               "Exec=%1\n"
               "Icon=velkor\n"
               "Terminal=false\n"
               "X-GNOME-Autostart-enabled=true\n")
        .arg(ExecArgumentValue(m_strProgram));
}

bool AutostartEntry::SetEnabled(bool enabled, QString* error) const {
    const QString file = FilePath();
    const auto fail = [error](const QString& why) {
        if (error != nullptr)
            *error = why;
        return false;
    };
    if (!enabled) {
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
    entry.write(Contents().toUtf8());
    if (!entry.commit())
        return fail(entry.errorString());
    return true;
}
