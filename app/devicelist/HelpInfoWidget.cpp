/*
 * Builds the status legend from its form, styles the labels and rearranges the rows once, in the
 * constructor. Later calls only renew the texts or close the panel, so the layout made here stays.
 */
#include "devicelist/HelpInfoWidget.h"

#include "ui_HelpInfoWidget.h"

#include "widgets/WindowComposition.h"

#include <QLabel>
#include <QPushButton>

namespace {

const char *const kTextStyle = "QLabel{font: \"Arial\";font-size: 12px; solid #004b7d;color: #ffffff};";

} // namespace

HelpInfoWidget::HelpInfoWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::HelpInfoWidget)
{
    ui->setupUi(this);
    move(0, 115);
    WindowComposition::makeTranslucent(this, QColor(40, 40, 40));
    ui->widget->setAttribute(Qt::WA_TranslucentBackground, true);
    // No window type is among the flags, so with a parent this stays a child widget and move
    // counts from the parent's corner.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint);

    for (QLabel *label : {ui->labelIpOnline, ui->labelIpUsbOffline, ui->labelIpAccountPassword, ui->labelUsbEnable,
                          ui->labelUsbThirdParty}) {
        label->setStyleSheet(QString::fromLatin1(kTextStyle));
        label->setWordWrap(true);
        label->setLineWidth(2);
        label->setAttribute(Qt::WA_TranslucentBackground, true);
    }

    // The legend shows three states: the offline and account rows take the
    // places of the two virtual-camera rows.
    const QRect offlineIcon = ui->iconUsbEnable->geometry();
    // All four places are read before anything is moved, so no target depends on a row that has
    // already been shifted.
    const QRect offlineText = ui->labelUsbEnable->geometry();
    const QRect accountIcon = ui->iconUsbThirdParty->geometry();
    const QRect accountText = ui->labelUsbThirdParty->geometry();
    ui->iconUsbEnable->hide();
    ui->labelUsbEnable->hide();
    ui->iconUsbThirdParty->hide();
    ui->labelUsbThirdParty->hide();
    ui->iconIpUsbOffline->setGeometry(offlineIcon);
    ui->labelIpUsbOffline->setGeometry(offlineText);
    ui->iconIpAccountPassword->setGeometry(accountIcon);
    ui->labelIpAccountPassword->setGeometry(accountText);

    // The handler is not declared as a slot, so the form's connection by name can't find it;
    // without this line the button would do nothing.
    connect(ui->btnOk, &QPushButton::clicked, this, &HelpInfoWidget::on_btnOk_clicked);
}

// Defined here because unique_ptr needs the complete form class to delete it, and the header only
// declares that class.
HelpInfoWidget::~HelpInfoWidget() = default;

void HelpInfoWidget::updateString()
{
    ui->retranslateUi(this);
}

void HelpInfoWidget::on_btnOk_clicked()
{
    close();
}
