/*
 * Collects a user name and password for one device and reports them by signal. setInfo must give
 * the id before use, as both signals carry it and it starts at -1. A press on Update checks the
 * fields, emits the account and closes; closing then runs closeSteps, which reports the id.
 */
#include "devicelist/MicAccountDialog.h"

#include "ui_MicAccountDialog.h"

#include "widgets/UtilWidgets.h"

#include <QHideEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>

MicAccountDialog::MicAccountDialog(QWidget *parent)
    : ClosingDialog(parent)
    , ui(new Ui::MicAccountDialog)
{
    ui->setupUi(this);
    // White typed text, grey prompts: an empty field never looks filled in.
    // (A colour in the fields' style sheet would paint the prompts white.)
    for (QLineEdit *field : {ui->MicUsernameLineEdit, ui->MicPasswordLineEdit}) {
        QPalette colours = field->palette();
        colours.setColor(QPalette::Text, Qt::white);
        colours.setColor(QPalette::PlaceholderText, QColor(0x76, 0x76, 0x76));
        field->setPalette(colours);
    }
    setWindowTitle(QStringLiteral("Brena Camvox"));
    setFixedSize(400, 390);
    UtilWidgets::setDialogAttribute(this, false);
    ui->MicUsernameLineEdit->setFocus();
    ui->UsernameIncorrectLabel->hide();
    ui->PasswordIncorrectLabel->hide();
    // The handler is a plain method, not a slot, so it has to be connected by hand.
    connect(ui->UpdateButton, &QToolButton::clicked, this, &MicAccountDialog::on_UpdateButton_clicked);
}

MicAccountDialog::~MicAccountDialog() = default;

void MicAccountDialog::setInfo(int id, const QString &groupName, const QString &micIp)
{
    deviceId = id;
    ui->deviceInfo->setText(tr("Group: ") + groupName + tr("\nMIC: ") + micIp);
}

void MicAccountDialog::updateString()
{
    ui->retranslateUi(this);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    ui->MicUsernameLineEdit->setPlaceholderText(tr("Username"));
    ui->MicPasswordLineEdit->setPlaceholderText(tr("Password"));
}

void MicAccountDialog::on_UpdateButton_clicked()
{
    UtilWidgets::buttonHoverEvent(ui->UpdateButton);
    const QString user = ui->MicUsernameLineEdit->text();
    const QString password = ui->MicPasswordLineEdit->text();
    // Both warnings are set at each press, so one shown earlier disappears once its field is
    // filled. With a name but no password, only the password warning shows.
    ui->UsernameIncorrectLabel->setVisible(user.isEmpty());
    ui->PasswordIncorrectLabel->setVisible(password.isEmpty());
    if (user.isEmpty() || password.isEmpty())
        return;
    // Set before the signal because DeviceListWidget::updateMicAccount forwards the account only
    // when this flag is true.
    isUpdate = true;
    UtilWidgets::buttonHoverEvent(ui->UpdateButton);
    // Must come before close: the owner's close handler disconnects the dialog, and an account
    // sent after that would not arrive.
    emit emitUpdateMicAccount(deviceId, user, password, isUpdate);
    close();
}

void MicAccountDialog::showEvent(QShowEvent *event)
{
    // The base would centre the dialog over its parent; the caller places it.
    event->accept();
}

void MicAccountDialog::hideEvent(QHideEvent *event)
{
    event->accept();
}

void MicAccountDialog::closeSteps()
{
    // The owner uses this id to find the dialog in its list and delete it, so it must still be the
    // one given to setInfo.
    emit emitMicAccountDialogClosed(deviceId);
}
