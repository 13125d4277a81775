#pragma once

#include "widgets/ClosingDialog.h"

#include <QString>

#include <memory>

namespace Ui {
class HttpRequestPasswordDialog;
}
class QLabel;
class QLineEdit;
class QToolButton;

// Asks for the remote-control password (ASCII letters and digits, 1 to 10).
// Save with a non-empty field emits emitSetHttpRequestPassword("raviz",
// text) and closes; an empty field shows the red text and stays open.
// Cancel, or any close while neither the field nor the password in force
// holds text, emits emitSetHttpRequestEnable(false). A close through the
// window's own control (or Esc) emits emitCloseSubDialog(1), after which the
// settings dialog replaces this dialog by a fresh one.
//
// The entry field is blank every time the dialog opens and its text is
// masked; the password in force (getPassword) is kept only in memory and is
// never written to a log or shown. Top-level (no parent), owned by the
// settings dialog. GUI thread only.
class HttpRequestPasswordDialog : public ClosingDialog
{
    Q_OBJECT

public:
    explicit HttpRequestPasswordDialog(QWidget *parent = nullptr);
    ~HttpRequestPasswordDialog() override;

    // Clears the entry field and makes `password` the one in force.
    void setPasswordLineEdit(const QString &password);
    QString getPassword() const { return savedPassword; }
    // Texts again from the loaded translation; clears the field, drops its
    // focus and hides the red text.
    void updateString();

    // The form's widgets, for the settings dialog's tests and screenshots.
    QLineEdit *passwordLineEdit() const;
    QLabel *incorrectLabel() const;
    QToolButton *saveButton() const;
    QToolButton *cancelButton() const;

signals:
    void emitSetHttpRequestPassword(QString account, QString password);
    void emitSetHttpRequestEnable(bool isEnable);
    void emitCloseSubDialog(int buttonClickedType);

protected:
    void closeSteps() override;

private slots:
    void on_SaveButton_clicked();
    void on_CancelButton_clicked();

private:
    void clearEntry();

    std::unique_ptr<Ui::HttpRequestPasswordDialog> ui;
    QString savedPassword;
    bool closedByButton = false;
};
