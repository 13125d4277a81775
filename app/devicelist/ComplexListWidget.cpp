/*
 * Hosts row widgets in list items and turns pointer and scroll-bar activity into signals. addItem
 * ties a row to its item in both directions, which getRowByItem and getItemByRow rely on; event()
 * asks rowUnderCursor for the row it reports.
 */
#include "devicelist/ComplexListWidget.h"

#include "devicelist/ComboboxItem.h"
#include "widgets/NoFocusFrameDelegate.h"

#include <QCursor>
#include <QEvent>

namespace {

// Minimum heights of a list with 1 to 5 rows.
constexpr int kMinimumHeights[] = {62, 123, 183, 243, 303};

} // namespace

ComplexListWidget::ComplexListWidget(QWidget *parent)
    : QListWidget(parent)
    , delegate(new NoFocusFrameDelegate(this))
{
    delegate->setItemHeight(kItemHeight);
    setItemDelegate(delegate);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Hover moves and leaves reach event().
    setAttribute(Qt::WA_Hover, true);
}

void ComplexListWidget::addItem(ComboboxItem *row)
{
    // Constructing the item with the list as its parent appends it, so setItemWidget finds it in
    // the list and resetComboboxHeight counts it.
    auto *item = new QListWidgetItem(this);
    row->setListWidgetItem(item);
    setItemWidget(item, row);
    resetComboboxHeight();
}

void ComplexListWidget::resetComboboxHeight()
{
    const int items = count();
    // Three items give index 2 and so 183; with none or more than five the last minimum stays.
    if (items >= 1 && items <= 5)
        setMinimumHeight(kMinimumHeights[items - 1]);
}

int ComplexListWidget::getRowByItem(ComboboxItem *row) const
{
    // The parameter hides QListWidget::row, hence the explicit this.
    return row ? this->row(row->getListWidgetItem()) : -1;
}

ComboboxItem *ComplexListWidget::getItemByRow(int row) const
{
    QListWidgetItem *listItem = item(row);
    return listItem ? qobject_cast<ComboboxItem *>(itemWidget(listItem)) : nullptr;
}

void ComplexListWidget::verticalScrollbarValueChanged(int value)
{
    emit emitScrollbarValueChanged(value);
}

void ComplexListWidget::paintEvent(QPaintEvent *)
{
    // Only the row widgets are seen.
}

int ComplexListWidget::rowUnderCursor() const
{
    // The point is the cursor's position now, not the event's; -1 means that no item lies there.
    const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
    QListWidgetItem *listItem = itemAt(point);
    return listItem ? row(listItem) : -1;
}

bool ComplexListWidget::event(QEvent *event)
{
    if (event->type() == QEvent::HoverMove)
        emit emitHoverMove(rowUnderCursor());
    else if (event->type() == QEvent::HoverLeave)
        emit emitHoverLeave(rowUnderCursor());
    return QListWidget::event(event);
}
