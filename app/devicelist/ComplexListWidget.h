#pragma once

#include <QListWidget>

class ComboboxItem;
class NoFocusFrameDelegate;

// The list of device rows: every item hosts one ComboboxItem and is 63
// pixels high; the list paints nothing of its own (no background of items,
// selection or focus mark), scrolls per pixel, keeps a minimum height for up
// to five rows and reports the row under the pointer and scroll-bar moves.
// GUI thread only; owns its items (and through them the rows) and the
// delegate.
class ComplexListWidget : public QListWidget
{
    Q_OBJECT

public:
    static constexpr int kItemHeight = 63;

    explicit ComplexListWidget(QWidget *parent = nullptr);

    // Hosts the row in a new item at the end of the list.
    void addItem(ComboboxItem *row);
    // 62, 123, 183, 243 or 303 for 1 to 5 items; unchanged otherwise.
    void resetComboboxHeight();
    int getRowByItem(ComboboxItem *row) const;
    // Null for an index without an item.
    ComboboxItem *getItemByRow(int row) const;
    NoFocusFrameDelegate *itemDelegateWithoutFocus() const { return delegate; }

signals:
    void emitHoverMove(int row);
    void emitHoverLeave(int row);
    void emitScrollbarValueChanged(int value);

protected slots:
    void verticalScrollbarValueChanged(int value) override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    int rowUnderCursor() const;

    NoFocusFrameDelegate *delegate;
};
