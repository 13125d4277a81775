#include "mainwindow/AnotherLoginDialog.h"

#include "widgets/UtilWidgets.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

AnotherLoginDialog::AnotherLoginDialog(QWidget *parent)
    : QDialog(parent)
    , label(new QLabel(this))
    , okButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("AnotherLoginDialog"));
    setFixedSize(450, 220);
    setWindowTitle(QStringLiteral("Brena Camvox"));
    setStyleSheet(QStringLiteral("background-color:rgb(40, 40, 40);"));
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(20, 47, 411, 81);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color:#ffffff;\nfont: 16px \"Arial\";"));
    okButton->setObjectName(QStringLiteral("OkButton"));
    okButton->setGeometry(153, 147, 135, 34);
    okButton->setStyleSheet(QStringLiteral(
        "QPushButton{background-color:#464646;border-radius:5px;font:15px \"Arial\";color:#ffffff;}"
        "QPushButton:hover{background-color:#1EA3FF;color:#ffffff;}"
        "QPushButton:pressed{background-color:#0489E5;color:#ffffff;}"));
    connect(okButton, &QPushButton::clicked, this, &AnotherLoginDialog::on_OkButton_clicked);
    UtilWidgets::setDialogAttribute(this, false);
    updateString();
}

void AnotherLoginDialog::updateString()
{
    okButton->setText(tr("OK"));
    label->setText(tr("Another user login detected, please click OK to re-login."));
}

QString AnotherLoginDialog::messageText() const
{
    return label->text();
}

void AnotherLoginDialog::on_OkButton_clicked()
{
    UtilWidgets::buttonHoverEvent(okButton);
    close();
}

void AnotherLoginDialog::closeEvent(QCloseEvent *event)
{
    emit emitAnotherLoginOk();
    QDialog::closeEvent(event);
}
