#pragma once

#include "widgets/ClosingDialog.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Ui {
class ConsoleDialog;
}
class QDir;
class QHideEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;

// The log console: a separate, non-modal window with the program's live
// console lines, a keyword filter, pause and resume, clear, and a save into
// a text file and a password-protected zip archive.
//
// Every line since the last clear is kept in a buffer of at most
// kLineLimit + 1 lines (the oldest goes first, from the view too when it was
// shown). Lines containing "Received mic data" (any case) are never shown
// and never go to the text file; the archive holds every line. The keyword
// (any case) is taken from user edits of the search field only.
//
// Showing it emits enableConsole(true); every close (the window's control
// or Escape) hides it, empties it and emits enableConsole(false), and the
// same object serves the next open. The archive password is read at each save from
// ConfiguredSecrets::consoleArchivePassword(), never shown or logged.
//
// Created once by the main window without parent; GUI thread only.
class ConsoleDialog : public ClosingDialog
{
    Q_OBJECT

public:
    static constexpr int kLineLimit = 10000;

    explicit ConsoleDialog(QWidget *parent = nullptr);
    ~ConsoleDialog() override;

    // Read-only views for tests and the benchmark.
    const QStringList &bufferLines() const { return lines; }
    QStringList viewLines() const;
    bool isRunning() const { return running; }
    QString filterKeyword() const { return keyword; }
    int viewRebuildCount() const { return rebuilds; }
    QLineEdit *searchField() const { return searchEdit; }
    QPushButton *pauseButton() const { return actionButton; }
    QPushButton *clearLinesButton() const { return clearButton; }
    QPushButton *saveLinesButton() const { return saveButton; }
    QLabel *titleText() const { return titleLabel; }

    // True when the line is shown under the current keyword.
    bool isFiltered(const QString &line) const;
    static bool isMicDataLine(const QString &line);

signals:
    void enableConsole(bool on);

public slots:
    void appendToConsole(const QString &log);
    void updateString();

private:
    // Connected by the constructor (plain functions: the form connects no
    // slot by name).
    void on_clearButton_clicked();
    void on_actionButton_clicked();
    void on_saveButton_clicked();
    void handleFilterKeywordChanged(const QString &keyword);

protected:
    void showEvent(QShowEvent *event) override;
    void closeSteps() override;

private:
    void saveChannelInfo(const QDir &folder);
    void archiveDetailInfo(const QDir &folder);
    void removeFirstViewLine();

    Ui::ConsoleDialog *ui;
    QLabel *titleLabel;
    QLineEdit *searchEdit;
    QPlainTextEdit *logView;
    QPushButton *clearButton;
    QPushButton *actionButton;
    QPushButton *saveButton;
    QStringList lines;
    bool running = true;
    QString keyword;
    int rebuilds = 0;
};
