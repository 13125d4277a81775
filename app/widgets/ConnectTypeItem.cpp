/*
 * Shows one label whose background follows the pointer. The widget filters its own events: hover
 * events become the hover signal, which its own slot answers by swapping the style sheet.
 */
#include "widgets/ConnectTypeItem.h"

#include "ui_ConnectTypeItem.h"

#include <QEvent>

ConnectTypeItem::ConnectTypeItem(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ConnectTypeItem)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_Hover, true);
    installEventFilter(this);
    connect(this, &ConnectTypeItem::hover, this, &ConnectTypeItem::hoverSlot);
}

ConnectTypeItem::~ConnectTypeItem()
{
    delete ui;
}

void ConnectTypeItem::setLabel(const QString &text, const QString &colour)
{
    ui->label->setText(text);
    // The label has its own sheet, so its font and colour survive when hoverSlot replaces the
    // row's sheet.
    ui->label->setStyleSheet(QStringLiteral("font: 14px \"Arial\";color: %1;").arg(colour));
}

QString ConnectTypeItem::getLabel() const
{
    return ui->label->text();
}

void ConnectTypeItem::hoverSlot(bool isHover)
{
    setStyleSheet(isHover ? QStringLiteral("background-color: #0599ff;") : QStringLiteral("background-color: #000000;"));
}

bool ConnectTypeItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::HoverEnter) {
        emit hover(true);
        // Returning true ends the event here, so QWidget's own handling does not see it.
        return true;
    }
    if (watched == this && event->type() == QEvent::HoverLeave) {
        emit hover(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
