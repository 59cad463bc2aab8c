#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The open-file dialog of a group editor row, with filters a Linux user can use:
// desktop entries, executable files, or anything. Only an existing file can be chosen.
class ProgramFileDialog {
public:
    // The full path of the chosen file, or an empty text when the user cancelled.
    static QString GetProgram(QWidget* parent, const QString& currentPath);

    // Tests only: the next GetProgram() hands back `fileName` without showing a dialog;
    // an empty name stands for a cancelled dialog.
    static void SetNextFileName(const QString& fileName);

    // Sets `dialog` up as GetProgram() shows it for a row holding `currentPath`.
    static void Configure(QFileDialog& dialog, const QString& currentPath);

    // The folder of `currentPath` where it exists, else the system's applications folder.
    static QString StartFolder(const QString& currentPath);

    static QStringList NameFilters();
};
