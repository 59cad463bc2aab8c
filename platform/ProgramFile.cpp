#include "ProgramFile.h"

#include <QFileInfo>

#include "DesktopEntry.h"

namespace ProgramFile {

namespace {

// The entry's localised Name; empty when it has none or cannot be read. An entry without
// Exec still has a name to show, so the result of Load() does not matter here.
QString EntryName(const QString& path) {
    if (!IsDesktopEntry(path))
        return {};
    DesktopEntry entry;
    entry.Load(path);
    return entry.DisplayName();
}

}  // namespace

bool IsDesktopEntry(const QString& path) {
    return QFileInfo(path).fileName().endsWith(u".desktop");
}

bool IsProgram(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    if (name.endsWith(u"exe") || name.endsWith(u"EXE") || IsDesktopEntry(path))
        return true;
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString IconName(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return {};
    if (IsDesktopEntry(path)) {
        DesktopEntry entry;
        entry.Load(path);
        return entry.m_strIcon;
    }
    return info.fileName();
}

QString Title(const QString& path) {
    const QString name = EntryName(path);
    return name.isEmpty() ? QFileInfo(path).fileName() : name;
}

QString ChosenTitle(const QString& path) {
    const QString name = EntryName(path);
    if (!name.isEmpty())
        return name;
    const QString fileName = QFileInfo(path).fileName();
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.left(dot);
}

}  // namespace ProgramFile
