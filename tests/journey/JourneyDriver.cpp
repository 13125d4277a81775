/*
 * Drives the main window in tests the way a person would, with mouse clicks and key presses on
 * widgets that can be seen. Widgets are found by object name, first in the main window and then in
 * the other top-level windows, and each step checks that its target is visible and enabled before
 * it acts. The larger steps, such as adding, editing or deleting a group, are chains of these
 * small ones that stop at the first failure. Failures come back as false or null, mostly with a
 * warning that names the widget, so the calling test has to check every result.
 */
#include "JourneyDriver.h"

#include "devicelist/ComboboxItem.h"
#include "devicelist/ComplexListWidget.h"
#include "mainwindow/EntryLinks.h"
#include "mainwindow/MainWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QtDebug>

namespace {

// An upper limit for lists and dialogs to open or close; a wait ends as soon as its condition
// holds.
constexpr int kShowMs = 5000;
// Longer than the window's layout animations (200 ms).
constexpr int kSettleMs = 1000;

// Where a click lands on a widget: the centre, except for radio buttons and
// check boxes, whose click area is only their mark and text.
QPoint clickPoint(QWidget *widget)
{
    auto *button = qobject_cast<QAbstractButton *>(widget);
    const bool radio = qobject_cast<QRadioButton *>(widget) != nullptr;
    if (!button || (!radio && !qobject_cast<QCheckBox *>(widget)))
        return widget->rect().center();
    // Filled by hand because the buttons' own initStyleOption() is protected. The style needs the
    // text and icon to work out how wide the clickable part is.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect area = widget->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect, &option, widget);
    // A radio button stretched to 300 pixels whose mark and text take up 80 is clicked near 40;
    // its centre at 150 would miss.
    return area.isValid() ? area.center() : widget->rect().center();
}

// On screen for a person: shown, and not wholly clipped by its parents or
// covered by an opaque sibling.
bool inView(QWidget *widget)
{
    return widget->isVisible() && !widget->visibleRegion().isEmpty();
}

// Tries root itself before its descendants and passes over matches that are out of view, so a
// hidden widget of the same name does not get in the way. A null root gives null, which lets
// callers pass on a failed look-up unchecked.
QWidget *visibleIn(QWidget *root, const QString &objectName)
{
    if (!root || !inView(root))
        return nullptr;
    if (root->objectName() == objectName)
        return root;
    const QList<QWidget *> found = root->findChildren<QWidget *>(objectName);
    for (QWidget *widget : found) {
        if (inView(widget))
            return widget;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<MainWindow> JourneyDriver::startWindow()
{
    auto window = std::make_unique<MainWindow>();
    // The entry links have to be in place before createMainWindow() builds the window's contents.
    EntryLinks::apply(*window);
    window->createMainWindow();
    window->show();
    // Key presses need an active window. On failure the unique_ptr destroys the window, and the
    // caller gets null.
    if (!QTest::qWaitForWindowActive(window.get())) {
        qWarning() << "JourneyDriver: the main window did not become active";
        return nullptr;
    }
    return window;
}

// Keeps a reference only, so the window must outlive the driver.
JourneyDriver::JourneyDriver(MainWindow &window)
    : main(window)
{
}

QWidget *JourneyDriver::visibleWindow(const QString &objectName)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->objectName() == objectName)
            return window;
    }
    return nullptr;
}

// The main window is searched first, so when a name occurs there and in a dialog, the main
// window's widget wins.
QWidget *JourneyDriver::findVisible(const QString &objectName) const
{
    if (QWidget *widget = visibleIn(&main, objectName))
        return widget;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window == &main)
            continue;
        if (QWidget *widget = visibleIn(window, objectName))
            return widget;
    }
    return nullptr;
}

bool JourneyDriver::usable(QWidget *widget, const QString &what)
{
    if (!widget) {
        qWarning() << "JourneyDriver: no visible" << what;
        return false;
    }
    if (!widget->isVisible() || !widget->isEnabled()) {
        qWarning() << "JourneyDriver:" << what << (widget->isVisible() ? "is disabled" : "is hidden");
        return false;
    }
    return true;
}

// Events are processed between the checks, so timers, animations and sockets go on working during
// the wait.
bool JourneyDriver::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

bool JourneyDriver::click(QWidget *widget)
{
    if (!usable(widget, widget ? widget->objectName() : QStringLiteral("widget")))
        return false;
    // A person clicks where the widget can be seen, once what moves it
    // (a form unfolding) has come to rest.
    const QPoint point = clickPoint(widget);
    // QTest delivers the click straight to the widget, even if something covers it, so this check
    // is what makes a covered widget fail. The point is relative to the widget and stays right
    // while the widget moves.
    if (!waitFor([widget, point]() { return widget->visibleRegion().contains(point); }, kSettleMs)) {
        qWarning() << "JourneyDriver:" << widget->objectName() << "is clipped or covered where it would be clicked";
        return false;
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
    return true;
}

bool JourneyDriver::type(QWidget *lineEdit, const QString &text)
{
    if (!click(lineEdit))
        return false;
    // Selecting everything first makes the typed text replace the old one. For an empty text there
    // are no keys to type, so Delete has to remove the selection.
    QTest::keyClick(lineEdit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(lineEdit, Qt::Key_Delete);
    else
        QTest::keyClicks(lineEdit, text);
    return true;
}

bool JourneyDriver::choose(QComboBox *box, const QString &itemText)
{
    if (!usable(box, box ? box->objectName() : QStringLiteral("combo box")))
        return false;
    // Looked up before the list is opened, so a missing item does not leave an open list behind.
    const int target = box->findText(itemText);
    if (target < 0) {
        qWarning() << "JourneyDriver:" << box->objectName() << "has no item" << itemText;
        return false;
    }
    // The list opens on the press, as it does for a person.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    QAbstractItemView *list = box->view();
    if (!waitFor([list]() { return list->isVisible(); }, kShowMs)) {
        qWarning() << "JourneyDriver: the list of" << box->objectName() << "did not open";
        return false;
    }
    // One arrow key per step, reading where the list's mark is after each.
    for (int steps = 0; steps <= box->count(); ++steps) {
        // With no mark in the list the row is -1, which leads to a Down key. From row 0 to target
        // 2 it takes two Down keys, and the third pass stops the loop. The limit on steps ends it
        // if the keys do not move the mark.
        const int current = list->currentIndex().row();
        if (current == target)
            break;
        QTest::keyClick(list, current < target ? Qt::Key_Down : Qt::Key_Up);
    }
    if (list->currentIndex().row() != target) {
        qWarning() << "JourneyDriver: the keys did not reach" << itemText << "in" << box->objectName();
        return false;
    }
    QTest::keyClick(list, Qt::Key_Return);
    if (!waitFor([list]() { return !list->isVisible(); }, kShowMs)) {
        qWarning() << "JourneyDriver: the list of" << box->objectName() << "did not close";
        return false;
    }
    // A closed list does not prove a choice, so the box itself must now show the item.
    return box->currentIndex() == target;
}

bool JourneyDriver::click(const QString &objectName) const
{
    QWidget *widget = findVisible(objectName);
    // Checked here with the name that was looked for; the overload below it would only see a null
    // pointer and could not say what was missing.
    return usable(widget, objectName) && click(widget);
}

bool JourneyDriver::type(const QString &objectName, const QString &text) const
{
    QWidget *widget = findVisible(objectName);
    return usable(widget, objectName) && type(widget, text);
}

bool JourneyDriver::choose(const QString &objectName, const QString &itemText) const
{
    // A missing widget and one that is not a combo box both become null here, and the overload
    // reports them.
    return choose(qobject_cast<QComboBox *>(findVisible(objectName)), itemText);
}

namespace {

// Types the non-empty members of entry into the fields of form (an add form
// or an edit dialog), in the forms' order.
bool fillFields(QWidget *form, const JourneyDriver::Entry &entry)
{
    const struct {
        const char *field;
        const QString &text;
    } fields[] = {{"CameraIpLineEdit", entry.cameraIp},
                  {"CameraAccountLineEdit", entry.account},
                  {"CameraPasswordLineEdit", entry.password}};
    // An empty member means "leave the field alone", so an edit can change one value and keep the
    // rest. An Entry therefore cannot clear a field.
    for (const auto &f : fields) {
        if (!f.text.isEmpty() && !JourneyDriver::type(visibleIn(form, QString::fromLatin1(f.field)), f.text))
            return false;
    }
    if (!entry.brand.isEmpty()
        && !JourneyDriver::choose(qobject_cast<QComboBox *>(visibleIn(form, QStringLiteral("MicBrandCombobox"))),
                                  entry.brand))
        return false;
    if (!entry.micIp.isEmpty() && !JourneyDriver::type(visibleIn(form, QStringLiteral("MicIpLineEdit")), entry.micIp))
        return false;
    if (!entry.name.isEmpty()
        && !JourneyDriver::type(visibleIn(form, QStringLiteral("DeviceNameLineEdit")), entry.name))
        return false;
    return true;
}

} // namespace

bool JourneyDriver::fillAddForm(const Entry &entry) const
{
    // The fields are searched inside this form only, because the edit dialog uses the same object
    // names.
    QWidget *form = findVisible(QStringLiteral("connectDeviceWidgetIp"));
    return usable(form, QStringLiteral("add-device form")) && fillFields(form, entry);
}

bool JourneyDriver::linkGroup() const
{
    QWidget *form = findVisible(QStringLiteral("connectDeviceWidgetIp"));
    return usable(form, QStringLiteral("add-device form"))
        && click(visibleIn(form, QStringLiteral("LinkToolButton")));
}

bool JourneyDriver::closePairingNotice() const
{
    QWidget *notice = visibleWindow(QStringLiteral("SuccessfullyPairedDialog"));
    // The notice is looked up once, without waiting, so the caller must call this after it has
    // appeared. The wait for it to close runs only if the click succeeded, when notice is not
    // null.
    return usable(notice, QStringLiteral("pairing notice")) && click(visibleIn(notice, QStringLiteral("OkButton")))
        && waitFor([notice]() { return !notice->isVisible(); }, kShowMs);
}

int JourneyDriver::rowCount() const
{
    // Found whether or not it is on screen; a missing list counts as empty.
    auto *list = main.findChild<ComplexListWidget *>(QStringLiteral("listWidget"));
    return list ? list->count() : 0;
}

ComboboxItem *JourneyDriver::row(int index) const
{
    auto *list = main.findChild<ComplexListWidget *>(QStringLiteral("listWidget"));
    return list && index >= 0 && index < list->count() ? list->getItemByRow(index) : nullptr;
}

bool JourneyDriver::waitForRowOnline(int index, int timeoutMs) const
{
    return waitFor(
        [this, index]() {
            // The row is fetched anew at each check, so no pointer is kept if the list replaces
            // its items during the wait. A missing row counts as not online, and both the camera
            // and the microphone icon must show online.
            ComboboxItem *item = row(index);
            return item && item->cameraIconResource() == ComboboxItem::IP_ONLINE_RESOURCE
                && item->micIconResource() == ComboboxItem::ONLINE_RESOURCE;
        },
        timeoutMs);
}

bool JourneyDriver::rowAction(int index, const QString &actionButton) const
{
    ComboboxItem *item = row(index);
    // The row is clicked first and its action button looked up only afterwards, as it is on screen
    // by then. The pop-up is searched for in all windows, since it need not be a child of the row.
    if (!item || !click(visibleIn(item, QStringLiteral("linkNameLabel"))))
        return false;
    QWidget *button = visibleIn(item, QStringLiteral("actionButton"));
    if (!click(button))
        return false;
    QWidget *popup = findVisible(QStringLiteral("actionWidget"));
    return usable(popup, QStringLiteral("row pop-up")) && click(visibleIn(popup, actionButton));
}

bool JourneyDriver::editGroup(int index, const Entry &changes, const DialogLook &beforeSave) const
{
    if (!rowAction(index, QStringLiteral("editButton")))
        return false;
    QWidget *dialog = nullptr;
    // The result of the wait can be ignored: on a timeout dialog is still null, and usable() then
    // reports it.
    waitFor([&dialog]() { return (dialog = visibleWindow(QStringLiteral("DeviceEditDialogIp"))) != nullptr; }, kShowMs);
    if (!usable(dialog, QStringLiteral("edit dialog")) || !fillFields(dialog, changes))
        return false;
    // The optional callback sees the dialog with the changes filled in but not yet saved.
    if (beforeSave)
        beforeSave(dialog);
    // Returns right after the click, unlike deleteGroup(), which waits for its dialog to close.
    // The caller has to wait for the effect of the save.
    return click(visibleIn(dialog, QStringLiteral("SaveButton")));
}

bool JourneyDriver::deleteGroup(int index, const DialogLook &beforeDelete) const
{
    if (!rowAction(index, QStringLiteral("deleteButton")))
        return false;
    QWidget *question = nullptr;
    waitFor([&question]() { return (question = visibleWindow(QStringLiteral("DeleteConfirmDialog"))) != nullptr; },
            kShowMs);
    if (!usable(question, QStringLiteral("delete question")))
        return false;
    // The last moment to inspect the question; after the click below it disappears.
    if (beforeDelete)
        beforeDelete(question);
    return click(visibleIn(question, QStringLiteral("DeleteButton")))
        && waitFor([question]() { return !question->isVisible(); }, kShowMs);
}

bool JourneyDriver::pairChannelRow(int pageRow, int preset) const
{
    // Row 2 with preset 5 picks the item "Preset 5" in "PresetComboBox2".
    return choose(QStringLiteral("PresetComboBox%1").arg(pageRow), QStringLiteral("Preset %1").arg(preset));
}

bool JourneyDriver::setTriggerTime(const QString &itemText, const DialogLook &beforeSave) const
{
    if (!click(QStringLiteral("changeTimePushBtn")))
        return false;
    QWidget *dialog = nullptr;
    waitFor([&dialog]() { return (dialog = visibleWindow(QStringLiteral("SettingTriggerTimeWidget"))) != nullptr; },
            kShowMs);
    if (!usable(dialog, QStringLiteral("trigger-time dialog"))
        || !choose(qobject_cast<QComboBox *>(visibleIn(dialog, QStringLiteral("triggerPresetTimeComboBox"))),
                   itemText))
        return false;
    if (beforeSave)
        beforeSave(dialog);
    // True only once the dialog has closed, so the next step does not find it still open.
    return click(visibleIn(dialog, QStringLiteral("SaveButton")))
        && waitFor([dialog]() { return !dialog->isVisible(); }, kShowMs);
}
