#pragma once

#include <QWidget>

#include <memory>

class BrenaRadioButton;

namespace Ui {
class ActionWidget;
}

// The small pop-up beside a device-list row's action button: Edit, Delete
// and Priority, top to bottom. It remembers the row it was opened for (-1
// while closed) and reports a click on an entry with that row; what the
// entry does is the device list's business. Only Priority shows a checked
// mark (the row's group is the priority group).
//
// A child of the device list panel that carries the frameless, system-menu
// and stays-on-top hints without becoming a window. GUI thread only; owns
// its form.
class ActionWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ActionWidget(QWidget *parent = nullptr);
    ~ActionWidget() override;

    void setRow(int value) { row = value; }
    int getRow() const { return row; }
    // All three entries unchecked.
    void init();
    // Enables Edit, white text; disabled, grey (#565656) text.
    void setEditButtonEnable(bool enable);
    void setPriorityButtonCheck(bool checked);
    // The plain look on every entry but the hovered one (type 0 Edit,
    // 1 Delete, 2 Priority); any other value: on all three.
    void hoverChange(int hoverType);
    void updateString();

    BrenaRadioButton *editButton() const;
    BrenaRadioButton *deleteButton() const;
    BrenaRadioButton *priorityButton() const;

signals:
    void emitEditButtonClick(int row);
    void emitDeleteButtonClick(int row);
    void emitPriorityButtonClick(int row);

private:
    std::unique_ptr<Ui::ActionWidget> ui;
    int row = -1;
};
