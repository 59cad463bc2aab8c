#pragma once

#include <QString>

class QWidget;

// Asks the user for the program of a group editor row.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The full path of the chosen file, or an empty text when the user cancelled.
    virtual QString GetProgram(QWidget* parent, const QString& currentPath) = 0;
};
