/*
 * Lets the user edit the port while savedPort holds the one in force. Save only sends the text out
 * by signal; the answer comes back through handlePortCheck() or showPortRefused(), and savedPort
 * follows on success. restore() puts savedPort back into the field, so an edit that was not
 * accepted is lost on closing.
 */
#include "settings/HttpRequestPortDialog.h"

#include "ui_HttpRequestPortDialog.h"

#include "widgets/UtilWidgets.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

HttpRequestPortDialog::HttpRequestPortDialog(QWidget *parent)
    : ClosingDialog(parent)
    , ui(new Ui::HttpRequestPortDialog)
{
    ui->setupUi(this); // on_SaveButton_clicked, on_CancelButton_clicked
    setFixedSize(400, 233);
    // Five digits allow up to 99999, so Save checks the range again: 70000 can be typed but is
    // refused there.
    ui->portLineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,5}")), this));
    ui->incorrectLabel->hide();
    UtilWidgets::setDialogAttribute(this, false);
}

HttpRequestPortDialog::~HttpRequestPortDialog() = default;

QLineEdit *HttpRequestPortDialog::portLineEdit() const { return ui->portLineEdit; }
QLabel *HttpRequestPortDialog::incorrectLabel() const { return ui->incorrectLabel; }
QToolButton *HttpRequestPortDialog::saveButton() const { return ui->SaveButton; }
QToolButton *HttpRequestPortDialog::cancelButton() const { return ui->CancelButton; }

void HttpRequestPortDialog::setPortLineEdit(const QString &port)
{
    ui->portLineEdit->setText(port);
    savedPort = port;
}

void HttpRequestPortDialog::handlePortCheck(const QString &port, bool pass)
{
    if (pass) {
        // Must be stored before the dialog closes, or restore() would bring the old port back into
        // the field.
        savedPort = port;
        ui->incorrectLabel->hide();
    } else {
        showIncorrect(tr("Please enter the correct port"));
    }
}

void HttpRequestPortDialog::showPortRefused(const QString &why)
{
    showIncorrect(why);
}

void HttpRequestPortDialog::showIncorrect(const QString &text)
{
    // The label serves several messages, so its text is set each time and an earlier reason does
    // not linger.
    ui->incorrectLabel->setText(text);
    ui->incorrectLabel->show();
}

void HttpRequestPortDialog::updateString()
{
    ui->retranslateUi(this);
    // Runs after retranslateUi(), which may reset the form's texts, so the field ends up with the
    // port in force.
    restore();
}

void HttpRequestPortDialog::restore()
{
    ui->portLineEdit->clearFocus();
    ui->incorrectLabel->hide();
    ui->portLineEdit->setText(savedPort);
}

void HttpRequestPortDialog::on_SaveButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->SaveButton);
    const QString text = ui->portLineEdit->text();
    bool number = false;
    const int value = text.toInt(&number, 10);
    if (!text.isEmpty() && number && value < 65536) {
        emit emitSetHttpRequestPort(text);
        // savedPort is left alone here, because the port is not in force until the bind has
        // succeeded.
        ui->portLineEdit->clearFocus();
        return;
    }
    showIncorrect(tr("Please enter the correct port"));
}

void HttpRequestPortDialog::on_CancelButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->CancelButton);
    restore();
    close();
}

void HttpRequestPortDialog::closeSteps()
{
    UtilWidgets::buttonHoverEvent(ui->SaveButton);
    UtilWidgets::buttonHoverEvent(ui->CancelButton);
    restore();
    // Emitted on Cancel as well; unlike the password dialog, this one does not tell how it was
    // closed.
    emit emitCloseSubDialog(2);
}
