#pragma once

#include <QString>

// What the desktop tells about a program path, for showing it in a row of the group
// editor: whether it counts as a program, which icon stands for it and its title.
namespace ProgramFile {

// A name ending in ".desktop" (the file need not exist).
bool IsDesktopEntry(const QString& path);

// A program: a name ending in "exe" or "EXE" (exactly those three characters), a regular
// file with execute permission, or a desktop entry.
bool IsProgram(const QString& path);

// The icon the desktop shows for a readable program: a desktop entry's Icon (a theme name
// or an absolute file), else the program's file name. Empty when the file cannot be read or
// the entry names no icon.
QString IconName(const QString& path);

// The title shown for a file that can be read: a desktop entry's localised Name, else the
// file name without its folder.
QString Title(const QString& path);

// The title shown right after the file was chosen: a desktop entry's localised Name, else
// the file name without its folder and its last extension.
QString ChosenTitle(const QString& path);

}  // namespace ProgramFile
