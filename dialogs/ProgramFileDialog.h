#pragma once

#include <QString>
#include <QStringList>

#include "FileChooser.h"

class QFileDialog;

// The open-file dialog of a group editor row, with filters a Linux user can use:
// desktop entries, executable files, or anything. Only an existing file can be chosen.
class ProgramFileDialog final : public FileChooser {
public:
    QString GetProgram(QWidget* parent, const QString& currentPath) override;

    // Sets `dialog` up as GetProgram() shows it for a row holding `currentPath`.
    static void Configure(QFileDialog& dialog, const QString& currentPath);

    // The folder of `currentPath` where it exists, else the system's applications folder.
    static QString StartFolder(const QString& currentPath);

    static QStringList NameFilters();
};
