#pragma once

#include <QStyledItemDelegate>

// An item delegate that never draws the focus rectangle and gives every row
// the same height (58 until setItemHeight). GUI thread only.
class NoFocusFrameDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit NoFocusFrameDelegate(QObject *parent = nullptr);

    void setItemHeight(int height);
    int getItemHeight() const { return itemHeight; }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int itemHeight = 58;
};
