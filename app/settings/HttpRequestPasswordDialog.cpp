/*
 * Takes a new password and reports it by signal; the password in force changes only through
 * setPasswordLineEdit(). Both buttons set closedByButton before close(), and closeSteps() reads it
 * to tell them from the window's own control. closeSteps() also reports the feature as disabled
 * when neither the field nor savedPassword holds text.
 */
#include "settings/HttpRequestPasswordDialog.h"

#include "ui_HttpRequestPasswordDialog.h"

#include "widgets/UtilWidgets.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {
const QString kFixedAccount = QStringLiteral("raviz");
}

HttpRequestPasswordDialog::HttpRequestPasswordDialog(QWidget *parent)
    : ClosingDialog(parent)
    , ui(new Ui::HttpRequestPasswordDialog)
{
    ui->setupUi(this); // on_SaveButton_clicked, on_CancelButton_clicked
    setFixedSize(400, 283);
    // The validator limits what can be typed but still lets the field be empty, so Save tests for
    // that itself.
    ui->passwordLineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]{1,10}")), this));
    ui->incorrectLabel->hide();
    UtilWidgets::setDialogAttribute(this, false);
}

HttpRequestPasswordDialog::~HttpRequestPasswordDialog() = default;

QLineEdit *HttpRequestPasswordDialog::passwordLineEdit() const { return ui->passwordLineEdit; }
QLabel *HttpRequestPasswordDialog::incorrectLabel() const { return ui->incorrectLabel; }
QToolButton *HttpRequestPasswordDialog::saveButton() const { return ui->SaveButton; }
QToolButton *HttpRequestPasswordDialog::cancelButton() const { return ui->CancelButton; }

void HttpRequestPasswordDialog::setPasswordLineEdit(const QString &password)
{
    ui->passwordLineEdit->clear();
    savedPassword = password;
}

void HttpRequestPasswordDialog::updateString()
{
    ui->retranslateUi(this);
    clearEntry();
}

void HttpRequestPasswordDialog::clearEntry()
{
    ui->passwordLineEdit->clear();
    ui->passwordLineEdit->clearFocus();
    ui->incorrectLabel->hide();
}

void HttpRequestPasswordDialog::on_SaveButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->SaveButton);
    const QString text = ui->passwordLineEdit->text();
    if (text.isEmpty()) {
        ui->incorrectLabel->show();
        return;
    }
    // The field keeps its text until closeSteps() has looked at it; clearing it here could make a
    // first password count as none and switch the feature off.
    emit emitSetHttpRequestPassword(kFixedAccount, text);
    ui->passwordLineEdit->clearFocus();
    ui->incorrectLabel->hide();
    closedByButton = true;
    close();
}

void HttpRequestPasswordDialog::on_CancelButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->CancelButton);
    if (ui->passwordLineEdit->text().isEmpty() && savedPassword.isEmpty())
        emit emitSetHttpRequestEnable(false);
    // Cleared before close(), so closeSteps() judges by savedPassword alone and text typed but not
    // saved does not count.
    clearEntry();
    closedByButton = true;
    close();
}

void HttpRequestPasswordDialog::closeSteps()
{
    UtilWidgets::buttonHoverEvent(ui->SaveButton);
    UtilWidgets::buttonHoverEvent(ui->CancelButton);
    if (ui->passwordLineEdit->text().isEmpty() && savedPassword.isEmpty())
        emit emitSetHttpRequestEnable(false);
    clearEntry();
    // The flag is copied and reset before the signal, so the next close starts afresh.
    const bool byWindowControl = !closedByButton;
    closedByButton = false;
    if (byWindowControl)
        emit emitCloseSubDialog(1);
}
