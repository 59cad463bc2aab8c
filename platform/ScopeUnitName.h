#pragma once

#include <QString>
#include <QtGlobal>

// The name of a started program's scope, after the systemd "Desktop Environments" convention:
// app-velkor-<ID>-<RANDOM>.scope. `id` is the program's desktop ID or executable name; it is
// escaped as systemd escapes a name part (ScopeNamePart), so that its own '-' cannot be read
// as the convention's separator; `random` tells two starts of one program apart. An ID too
// long for a unit name is cut at a whole escape.
QString ProgramScopeName(const QString& id, quint64 random);

// `\xNN` for each UTF-8 byte outside [A-Za-z0-9:_.], and for a leading '.', as systemd-escape does.
QString ScopeNamePart(const QString& text);

// The desktop ID of the entry file at `path` (an absolute path): its path below an
// `applications` folder of the XDG data folders with '/' as '-', else its file name; without
// the ".desktop" ending either way.
QString DesktopId(const QString& path);
