#pragma once

#include <QString>

#include <functional>

class QWidget;

// The folder and file choosers of the settings package and the console,
// behind one seam: the platform's dialogs by default, an answer of the
// test's when set. Empty text means cancelled. GUI thread only.
class PathPicker
{
public:
    using FolderAsk = std::function<QString(QWidget *parent, const QString &title, const QString &start)>;
    using FileAsk = std::function<QString(QWidget *parent, const QString &title, const QString &start,
                                          const QString &filter)>;

    // A folder (folders only shown).
    static QString folder(QWidget *parent, const QString &title, const QString &start);
    // An existing file matching `filter`.
    static QString file(QWidget *parent, const QString &title, const QString &start, const QString &filter);

    // Replace the dialogs (an empty function restores them).
    static void setFolderAskForTest(FolderAsk ask);
    static void setFileAskForTest(FileAsk ask);
};
