#pragma once

#include <QString>
#include <QWidget>

#include "FileChooser.h"

// A file chooser that shows nothing and hands back the answer the test set; an empty answer
// stands for a cancelled dialog. It records what it was asked.
class FakeFileChooser : public FileChooser {
public:
    QString GetProgram(QWidget* parent, const QString& currentPath) override {
        ++asked;
        askedParent = parent;
        askedPath = currentPath;
        return answer;
    }

    QString answer;
    int asked = 0;
    QWidget* askedParent = nullptr;
    QString askedPath;
};
