/*
 * Draws view items without the focus frame and gives them one common height, while the width still
 * comes from the base delegate.
 */
#include "widgets/NoFocusFrameDelegate.h"

NoFocusFrameDelegate::NoFocusFrameDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void NoFocusFrameDelegate::setItemHeight(int height)
{
    itemHeight = height;
}

QSize NoFocusFrameDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), itemHeight);
}

void NoFocusFrameDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The option is const, so the focus flag is cleared in a copy; selection and hover flags stay.
    QStyleOptionViewItem withoutFocus(option);
    withoutFocus.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, withoutFocus, index);
}
