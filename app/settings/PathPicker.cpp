/*
 * Each chooser looks in a process-wide function slot and calls what it finds there, or else runs
 * the matching blocking QFileDialog call.
 */
#include "settings/PathPicker.h"

#include <QFileDialog>

namespace {

// A function-local static is built on first use, so no start-up order matters; the returned
// reference lets the setter assign to it.
PathPicker::FolderAsk &folderSeam()
{
    static PathPicker::FolderAsk ask;
    return ask;
}

PathPicker::FileAsk &fileSeam()
{
    static PathPicker::FileAsk ask;
    return ask;
}

} // namespace

QString PathPicker::folder(QWidget *parent, const QString &title, const QString &start)
{
    // An unset std::function tests false, and calling it would throw.
    if (folderSeam())
        return folderSeam()(parent, title, start);
    return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
}

QString PathPicker::file(QWidget *parent, const QString &title, const QString &start, const QString &filter)
{
    if (fileSeam())
        return fileSeam()(parent, title, start, filter);
    return QFileDialog::getOpenFileName(parent, title, start, filter);
}

void PathPicker::setFolderAskForTest(FolderAsk ask)
{
    folderSeam() = std::move(ask);
}

void PathPicker::setFileAskForTest(FileAsk ask)
{
    fileSeam() = std::move(ask);
}
