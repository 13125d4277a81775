/*
 * Three radio buttons from a generated form act as a small menu for one list row. The constructor
 * gives each button a number that is also its place in the menu, and wires its clicks and hover
 * reports to this widget. A click leaves as a signal carrying the row stored at that moment, so
 * setRow must come before the menu can be clicked. Hover reports end in hoverChange, which relies
 * on the same numbers.
 */
#include "devicelist/ActionWidget.h"

#include "ui_ActionWidget.h"

#include "widgets/BrenaRadioButton.h"

ActionWidget::ActionWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ActionWidget)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    // The order here defines the types 0, 1 and 2 that hoverChange tests, so change both together.
    const QList<BrenaRadioButton *> buttons{ui->editButton, ui->deleteButton, ui->priorityButton};
    for (int type = 0; type < buttons.size(); ++type) {
        BrenaRadioButton *button = buttons.at(type);
        button->setType(type);
        button->setAttribute(Qt::WA_TranslucentBackground, true);
        button->setHoverStyle(false);
        connect(button, &BrenaRadioButton::emitHover, this, &ActionWidget::hoverChange);
    }
    // The lambdas read row through this when the click happens, so one connection serves whichever
    // row was set last.
    connect(ui->editButton, &QAbstractButton::clicked, this, [this]() { emit emitEditButtonClick(row); });
    connect(ui->deleteButton, &QAbstractButton::clicked, this, [this]() { emit emitDeleteButtonClick(row); });
    connect(ui->priorityButton, &QAbstractButton::clicked, this, [this]() { emit emitPriorityButtonClick(row); });
    row = -1;
}

// Defined here because unique_ptr needs the complete Ui::ActionWidget to delete it, and the header
// only declares it.
ActionWidget::~ActionWidget() = default;

BrenaRadioButton *ActionWidget::editButton() const
{
    return ui->editButton;
}

BrenaRadioButton *ActionWidget::deleteButton() const
{
    return ui->deleteButton;
}

BrenaRadioButton *ActionWidget::priorityButton() const
{
    return ui->priorityButton;
}

void ActionWidget::init()
{
    for (BrenaRadioButton *button : {ui->editButton, ui->deleteButton, ui->priorityButton}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the change and then restored.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

void ActionWidget::setEditButtonEnable(bool enable)
{
    ui->editButton->setEnabled(enable);
    // The new sheet replaces the button's whole old one, so it has to repeat every rule even
    // though just the text colour varies.
    ui->editButton->setStyleSheet(
        QStringLiteral("QRadioButton{ font: 13px \"Arial\"; color: %1; background-color: #000000; "
                       "padding-top: 5px; padding-bottom: 5px; padding-left: 10px; }"
                       "QRadioButton::indicator{ width:13px; height:13px; }"
                       "QRadioButton::indicator::unchecked{ image:url(:/resource/unselect.png); }"
                       "QRadioButton::indicator::checked{ image:url(:/resource/unselect.png); }"
                       "QRadioButton:hover{ background-color: #0599ff; color: rgb(255, 255, 255); }")
            .arg(enable ? QStringLiteral("#ffffff") : QStringLiteral("#565656")));
}

void ActionWidget::setPriorityButtonCheck(bool checked)
{
    ui->priorityButton->setChecked(checked);
}

void ActionWidget::hoverChange(int hoverType)
{
    // This only clears the hover look and never sets it: type 1 clears Edit and Priority and
    // leaves Delete as it is.
    if (hoverType != 0)
        ui->editButton->setHoverStyle(false);
    if (hoverType != 1)
        ui->deleteButton->setHoverStyle(false);
    if (hoverType != 2)
        ui->priorityButton->setHoverStyle(false);
}

void ActionWidget::updateString()
{
    ui->retranslateUi(this);
}
