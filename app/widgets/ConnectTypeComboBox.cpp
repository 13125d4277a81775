/*
 * Fills a list with widget rows, reads the labels back from those widgets and paints the chosen
 * one on the closed box. The list items carry no text, so each lookup goes from item to row widget
 * to label.
 */
#include "widgets/ConnectTypeComboBox.h"

#include "widgets/ConnectTypeItem.h"

#include <QListWidget>
#include <QPainter>

ConnectTypeComboBox::ConnectTypeComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

void ConnectTypeComboBox::createItem(QListWidget *list, const QString &text, const QString &colour)
{
    if (!list)
        return;
    auto *row = new ConnectTypeItem(this);
    row->setLabel(text, colour);
    auto *item = new QListWidgetItem(list);
    // The combo box is only the row's first parent: from here the list owns the widget.
    list->setItemWidget(item, row);
}

QString ConnectTypeComboBox::getCameraModelName(QListWidget *list, int row) const
{
    if (!list)
        return QString();
    QListWidgetItem *item = list->item(row);
    if (!item)
        return QString();
    const auto *widget = qobject_cast<ConnectTypeItem *>(list->itemWidget(item));
    return widget ? widget->getLabel() : QString();
}

void ConnectTypeComboBox::clearAll(QListWidget *list)
{
    if (list)
        list->clear();
}

void ConnectTypeComboBox::setCurrentTypeString(const QString &text)
{
    // Changes the shown text only; the list's selection stays and no signal goes out.
    currentTypeString = text;
    update();
}

void ConnectTypeComboBox::currentItemChanged_slot(QListWidgetItem *current, QListWidgetItem *)
{
    // The current item is null when the list loses its selection, for example on clearing; the
    // shown text then stays.
    if (!current || !current->listWidget())
        return;
    QListWidget *list = current->listWidget();
    const auto *widget = qobject_cast<ConnectTypeItem *>(list->itemWidget(current));
    if (!widget)
        return;
    currentTypeString = widget->getLabel();
    update();
    emit emitCurrentIndexChanged(list->currentRow());
}

void ConnectTypeComboBox::paintEvent(QPaintEvent *event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    // The point is the left end of the text's baseline, not its top corner.
    painter.drawText(QPoint(10, 23), currentTypeString);
}
