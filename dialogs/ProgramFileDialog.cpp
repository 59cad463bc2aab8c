#include "ProgramFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QStandardPaths>

#include "ProgramFile.h"

namespace {

// Functions, not constants: made before main, a text would miss the user's language.
QString Applications() {
    return QCoreApplication::translate("ProgramFileDialog", "Applications (*.desktop)");
}
// Name patterns cannot say "executable": the proxy below narrows this one down.
QString Programs() {
    return QCoreApplication::translate("ProgramFileDialog", "Programs (*)");
}
QString AllFiles() {
    return QCoreApplication::translate("ProgramFileDialog", "All Files (*)");
}

// Hides files without execute permission while the "Programs" filter is chosen.
class ExecutableFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetExecutablesOnly(bool on) {
        if (on != m_bExecutablesOnly) {
            m_bExecutablesOnly = on;
            // invalidate(), not invalidateFilter(): Qt 6.11 deprecates the latter, and its
            // successor (begin/endFilterChange) is not in Qt 6.4; the re-sort costs nothing.
            invalidate();
        }
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        if (!m_bExecutablesOnly)
            return true;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (files == nullptr)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        return files->isDir(index) || files->fileInfo(index).isExecutable();
    }

private:
    bool m_bExecutablesOnly = false;
};

QString FilterFor(const QString& currentPath) {
    if (currentPath.isEmpty() || ProgramFile::IsDesktopEntry(currentPath))
        return Applications();
    return ProgramFile::IsProgram(currentPath) ? Programs() : AllFiles();
}

}  // namespace

QStringList ProgramFileDialog::NameFilters() {
    return {Applications(), Programs(), AllFiles()};
}

QString ProgramFileDialog::StartFolder(const QString& currentPath) {
    if (!currentPath.isEmpty()) {
        const QFileInfo info(currentPath);
        if (info.absoluteDir().exists())
            return info.absolutePath();
    }
    // The system's folders, not the user's own (empty) one: that is where the menu's
    // entries live.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    folders.removeAll(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
    for (const QString& folder : folders) {
        if (!QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files).isEmpty())
            return folder;
    }
    return QStringLiteral("/usr/share/applications");
}

void ProgramFileDialog::Configure(QFileDialog& dialog, const QString& currentPath) {
    // Qt's own dialog: a native one would not take the executables filter.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(NameFilters());
    auto* filter = new ExecutableFilter(&dialog);
    dialog.setProxyModel(filter);
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, filter,
        [filter](const QString& chosen) { filter->SetExecutablesOnly(chosen == Programs()); });
    const QString selected = FilterFor(currentPath);
    dialog.selectNameFilter(selected);
    filter->SetExecutablesOnly(selected == Programs());
    dialog.setDirectory(StartFolder(currentPath));
    if (!currentPath.isEmpty() && QFileInfo::exists(currentPath))
        dialog.selectFile(currentPath);
}

QString ProgramFileDialog::GetProgram(QWidget* parent, const QString& currentPath) {
    QFileDialog dialog(parent);
    Configure(dialog, currentPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
}
