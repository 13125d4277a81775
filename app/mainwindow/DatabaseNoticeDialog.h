#pragma once

#include "widgets/ClosingDialog.h"

#include <QString>

#include <memory>

namespace Ui {
class DatabaseNoticeDialog;
}
class QLabel;
class QPushButton;

// Tells the user, once at start, that the device database could not be
// used: it names the file and says that the file was kept as it was (a file
// that could not be opened, or that failed its integrity check) or that no
// file could be made. The main window shows the same first line where the
// first-start notice would be, so a damaged database never looks like a new
// install.
//
// Fixed 450 by 280, modal, titled "Brena Camvox"; OK and every other close
// clear the button's hover look. It appears when the watched window is
// first shown. GUI thread only.
class DatabaseNoticeDialog : public ClosingDialog
{
    Q_OBJECT

public:
    enum class Kind { NotOpened, Damaged, NotCreated };

    // The notice an open result calls for: `result` is DBManager::initDB's
    // (negative), `fileHadContent` whether the file held bytes before.
    static Kind kindOf(int result, bool fileHadContent);

    DatabaseNoticeDialog(Kind kind, const QString &file, QWidget *parent = nullptr);
    ~DatabaseNoticeDialog() override;

    // Texts again from the loaded translation.
    void updateString();
    // The first line, also shown on the main window's page.
    QString headline() const;
    // Shows this dialog right after `window` is first shown.
    void showWhenShown(QWidget *window);

    QLabel *headlineLabel() const;
    QLabel *fileLabel() const;
    QLabel *messageLabel() const;
    QPushButton *okButton() const;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
    void closeSteps() override;

private:
    std::unique_ptr<Ui::DatabaseNoticeDialog> ui;
    Kind kind;
    QWidget *watched = nullptr;
};
