#pragma once

#include <QString>

// Leaves one line on standard error, which the desktop session's journal keeps, for a
// program of a group that could not be started. group is empty for an open that belongs
// to no group.
void ReportLaunchFailure(const QString& group, const QString& path, const QString& reason);

// How a group is named in such a line: its row number (1 to 5) and its name.
QString LaunchGroupLabel(int nGroup, const QString& groupName);
