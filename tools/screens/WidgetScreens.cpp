/*
 * Assembles widget trees for the screenshots and leaves showing and sizing them to the caller.
 * Each public builder starts from panel(), which supplies a parentless root, and hangs everything
 * else beneath it, so deleting the root frees the whole tree. deviceRows() turns the caller's
 * states into rows through makeRow() and cameraLabel(), while the other two builders use fixed
 * sample text. The screens share no mutable state and can be built in any order.
 */
#include "WidgetScreens.h"

#include "devicelist/ComboboxItem.h"
#include "devicelist/ComplexListWidget.h"
#include "foundation/Util.h"
#include "widgets/BrenaRadioButton.h"
#include "widgets/ClickableLabel.h"
#include "widgets/ClickableWidget.h"
#include "widgets/ComplexPushButton.h"
#include "widgets/ConnectTypeComboBox.h"
#include "widgets/ConnectTypeItem.h"
#include "widgets/CustomMoveFrame.h"
#include "widgets/NoFocusFrameDelegate.h"
#include "widgets/SearchLineEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// A bare declaration without a selector: panel() wraps it in one. deviceRows() repeats the same
// colour for its list, so change both together.
const QString kPanelStyle = QStringLiteral("background-color: rgb(40, 40, 40);");

// The camera label rule of the device list: the camera name when it is
// known and shown for its model, else the camera's address.
QString cameraLabel(const PTZDevice &group)
{
    // Both tests must hold: a group with a camera name whose support value is 0 still shows its
    // address.
    if (!group.cameraName.isEmpty() && Util::getCameraModelSupportedValue(group.cameraName) != 0)
        return group.cameraName;
    return group.cameraIP;
}

// Stored fields go in first, then a status of 0 for microphone and camera, and last the states
// asked for, which replace those zeros.
ComboboxItem *makeRow(QWidget *parent, const WidgetScreens::RowState &state, bool last, bool selected)
{
    const PTZDevice &group = state.group;
    auto *row = new ComboboxItem(parent);
    row->setLinkName(group.deviceName);
    row->setCamName(cameraLabel(group));
    row->setCamIP(group.cameraIP);
    row->setMicName(QStringLiteral("MIC"));
    row->setMicIP(group.MicIP);
    // The flags are text compared exactly, so an empty linkState counts as off. A linkState of
    // "true" with remoteControl "true" also gives a disabled row.
    const bool enabled = group.linkState == QLatin1String("true") && group.remoteControl != QLatin1String("true");
    row->setTextColor(enabled);
    row->setLinkEnabled(enabled);
    row->setMicStatus(0);
    row->setCamDeviceID(int(group.did));
    // Must precede both setCamStatus calls, which read the type back from the row. Empty or
    // non-numeric text becomes 0 here and for the channel number.
    row->setConnectType(group.connectType.toInt());
    row->setChNum(group.chNum.toInt());
    row->setCamStatus(0, row->getConnectType(), QStringLiteral("OFFLINE: init"));
    row->setDivider2Visibility(last);
    row->setSelectFrameVisibility(selected);
    row->setPriorityIndicatorVisibility(state.priority);
    row->setMicStatus(state.micState);
    row->setCamStatus(state.cameraState, row->getConnectType(), QStringLiteral("screenshot"));
    row->setActionButtonVisibility(state.actionButton);
    return row;
}

QWidget *panel(const QString &objectName)
{
    auto *screen = new QWidget;
    screen->setObjectName(objectName);
    screen->setAttribute(Qt::WA_StyledBackground, true);
    // The name selector keeps the colour on the root; a bare declaration would also apply to the
    // children. For "WidgetKit" the sheet reads "QWidget#WidgetKit { background-color: rgb(40, 40,
    // 40); }".
    screen->setStyleSheet(QStringLiteral("QWidget#%1 { %2 }").arg(objectName, kPanelStyle));
    return screen;
}

} // namespace

// An index outside the list, such as -1, leaves every row without the select frame, and empty rows
// give an empty list.
QWidget *WidgetScreens::deviceRows(const QList<RowState> &rows, int selected)
{
    QWidget *screen = panel(QStringLiteral("DeviceRows"));
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new ComplexListWidget(screen);
    list->setStyleSheet(QStringLiteral("QListWidget { background-color: rgb(40, 40, 40); }"
                                       "QScrollBar:vertical { width: 8px; }"));
    layout->addWidget(list);
    // With five rows, only i == 4 is passed as the last one.
    for (int i = 0; i < rows.size(); ++i)
        list->addItem(makeRow(list, rows.at(i), i == rows.size() - 1, i == selected));
    return screen;
}

QWidget *WidgetScreens::widgetKit()
{
    QWidget *screen = panel(QStringLiteral("WidgetKit"));
    // Appended because setStyleSheet replaces the whole sheet, which would drop the background
    // rule from panel().
    screen->setStyleSheet(screen->styleSheet() + QStringLiteral(" QLabel { color: #8c8c8c; font: 12px \"Arial\"; }"));
    auto *columns = new QHBoxLayout(screen);
    columns->setContentsMargins(16, 16, 16, 16);
    columns->setSpacing(24);

    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(new QLabel(QStringLiteral("BrenaRadioButton: type 2, type 1 (both checked), hovered"), screen));
    const struct { int type; bool checked; bool hover; const char *text; } radios[] = {
        {2, true, false, "Channel (type 2, checked)"},
        {1, true, false, "Active Position (type 1, checked)"},
        {0, false, true, "Hovered"},
    };
    for (const auto &r : radios) {
        auto *radio = new BrenaRadioButton(screen);
        // Radio buttons under one parent exclude each other by default, so checking the second
        // would uncheck the first.
        radio->setAutoExclusive(false);
        radio->setType(r.type);
        radio->setText(QString::fromLatin1(r.text));
        radio->setHoverStyle(r.hover);
        radio->setChecked(r.checked);
        radio->setFixedWidth(260);
        left->addWidget(radio);
    }
    left->addWidget(new QLabel(QStringLiteral("SearchLineEdit: with text, empty"), screen));
    // The empty string lets the placeholder show, which the "Room 2" text hides.
    for (const QString &text : {QStringLiteral("Room 2"), QString()}) {
        auto *search = new SearchLineEdit(screen);
        search->setStyleSheet(search->styleSheet() +
                              QStringLiteral("QLineEdit { padding-left: 26px; background: #1a1a1a; color: white; "
                                             "border: 1px solid #505050; font: 14px \"Arial\"; }"));
        search->setPlaceholderText(QStringLiteral("Search"));
        search->setText(text);
        search->setFixedSize(260, 30);
        left->addWidget(search);
    }
    // Takes up the spare height so that the widgets above stay packed at the top.
    left->addStretch();
    columns->addLayout(left);

    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(new QLabel(QStringLiteral("ClickableWidget with a style sheet"), screen));
    auto *clickable = new ClickableWidget(screen);
    clickable->setFixedSize(260, 46);
    // A widget's own sheet outranks its ancestors', so the label inside is white at 16px instead
    // of the panel's grey at 12px.
    clickable->setStyleSheet(QStringLiteral("ClickableWidget { background-color: #0599ff; border-radius: 4px; }"
                                            "QLabel { color: white; font: 16px \"Arial\"; }"));
    auto *clickableRow = new QHBoxLayout(clickable);
    clickableRow->addStretch();
    clickableRow->addWidget(new QLabel(QStringLiteral("Link more devices"), clickable));
    clickableRow->addStretch();
    right->addWidget(clickable);
    right->addWidget(new QLabel(QStringLiteral("ComplexPushButton with an image"), screen));
    auto *push = new ComplexPushButton(screen);
    push->setPixmap(QPixmap(QStringLiteral(":/resource/priority.png")));
    push->setText(QStringLiteral("   Priority group"));
    push->setFixedSize(260, 24);
    right->addWidget(push);
    right->addWidget(new QLabel(QStringLiteral("ConnectTypeComboBox, closed"), screen));
    auto *box = new ConnectTypeComboBox(screen);
    auto *list = new QListWidget(box);
    list->setItemDelegate(new NoFocusFrameDelegate(list));
    // The model goes in before the view: setView then finds the list already on the combo box's
    // model. Otherwise it would try to give the QListWidget another model, which that class does
    // not allow.
    box->setModel(list->model());
    box->setView(list);
    // Connected before a row is chosen, so the slot also hears of the selection made by
    // setCurrentRow(0).
    QObject::connect(list, &QListWidget::currentItemChanged, box, &ConnectTypeComboBox::currentItemChanged_slot);
    box->createItem(list, QStringLiteral("VC-A71P"), QStringLiteral("#ffffff"));
    box->createItem(list, QStringLiteral("VC-B30U"), QStringLiteral("#ffffff"));
    list->setCurrentRow(0);
    box->setFixedSize(260, 34);
    right->addWidget(box);
    right->addWidget(new QLabel(QStringLiteral("ClickableLabel, CustomMoveFrame"), screen));
    auto *frame = new CustomMoveFrame(screen);
    frame->setFixedSize(260, 40);
    frame->setStyleSheet(QStringLiteral("CustomMoveFrame { background-color: #1a1a1a; border: 1px solid #505050; }"));
    auto *frameRow = new QHBoxLayout(frame);
    auto *clickLabel = new ClickableLabel(frame);
    clickLabel->setText(QStringLiteral("Drag here to move the window"));
    clickLabel->setStyleSheet(QStringLiteral("color: white;"));
    frameRow->addWidget(clickLabel);
    right->addWidget(frame);
    right->addStretch();
    columns->addLayout(right);
    return screen;
}

// Uses a plain list in place of an open combo box. Four rows of 40 pixels make it 160 high at a
// width of 270.
QWidget *WidgetScreens::connectTypeRows()
{
    QWidget *screen = panel(QStringLiteral("ConnectTypeRows"));
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new QListWidget(screen);
    auto *delegate = new NoFocusFrameDelegate(list);
    // Keep equal to the height in the size hint below.
    delegate->setItemHeight(40);
    list->setItemDelegate(delegate);
    list->setFrameShape(QFrame::NoFrame);
    list->setStyleSheet(QStringLiteral("QListWidget { background-color: #000000; }"));
    layout->addWidget(list);
    const QStringList names = {QStringLiteral("VC-A71P"), QStringLiteral("VC-B30U"),
                               QStringLiteral("Room <b>2</b> camera"), QStringLiteral("VC-TR40")};
    for (int i = 0; i < names.size(); ++i) {
        auto *row = new ConnectTypeItem(list);
        row->setLabel(names.at(i), QStringLiteral("#ffffff"));
        // Calls the slot directly, since no mouse pointer is involved; index 1 is the second row.
        if (i == 1)
            row->hoverSlot(true);
        auto *item = new QListWidgetItem(list);
        // The item has no text and does not take its size from the row widget, so the hint
        // reserves the space.
        item->setSizeHint(QSize(270, 40));
        // The item is already in the list through its constructor, as setItemWidget needs; the
        // list then owns the row widget.
        list->setItemWidget(item, row);
    }
    return screen;
}
