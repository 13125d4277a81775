#pragma once

#include <QDialog>

namespace Ui {
class WarningDialog;
}

// A small modal message box with one text and an OK button. Its built-in
// text says a set-up step was interrupted because a camera or microphone
// was disconnected; the owner may replace the text before showing it, so
// it also carries the window's other short warnings.
//
// Created once, hidden, without parent by the main window. GUI thread only;
// owns its form.
class WarningDialog : public QDialog
{
    Q_OBJECT

public:
    explicit WarningDialog(QWidget *parent = nullptr);
    ~WarningDialog() override;

    // Replaces the shown text; does not show the dialog.
    void setContentText(QString text);
    QString contentText() const;
    QString getContentText() const { return contentText(); }
    // The translated texts again, the built-in message included (a text
    // given by setContentText is replaced).
    void updateString();
    // Resets the button's hover look, then closes the dialog.
    void on_OkButton_clicked();

private:
    Ui::WarningDialog *ui = nullptr;
};
