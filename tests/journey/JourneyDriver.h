#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class ComboboxItem;
class MainWindow;
class QComboBox;
class QWidget;

// Drives the program's main window as a person does. Every step is a mouse
// click, typed text or a key press (QTest input events) on a widget a person
// sees, found by its object name; every wait is for something on the screen
// or at a peer. Nothing here calls a slot of the window or emits one of its
// signals, so a link missing between a widget and the window stops the
// journey where a person would be stuck.
//
// Used by the journey tests and by camvox-screens --journey; it links
// QtTest for the input events, never the test kit. GUI thread only.
class JourneyDriver
{
public:
    // What a person types into the add-device form or the edit dialog.
    // brand is the name the brand box shows ("Shure", "Audio-Technica", ...).
    // In an edit, empty members leave their field as it is.
    struct Entry
    {
        QString cameraIp;
        QString account;
        QString password;
        QString brand;
        QString micIp;
        QString name;
    };

    // The window as the program's start makes it: the environment's link
    // seams (EntryLinks: CAMVOX_CAMERA_HTTP_PORT, CAMVOX_CAMERA_HTTPS_PORT,
    // CAMVOX_MIC_PORTS, set before this call), createMainWindow(), then
    // shown and active. Null when the window did not become active.
    static std::unique_ptr<MainWindow> startWindow();

    explicit JourneyDriver(MainWindow &window);

    MainWindow &window() const { return main; }

    // A visible widget by object name: first among the window's children,
    // then inside the visible top-level windows (dialogs, pop-ups). Visible
    // means a person can see some of it: shown, and not wholly clipped by
    // its parents or covered by an opaque sibling. Null when none is.
    template <typename T = QWidget>
    T *visible(const QString &objectName) const
    {
        return qobject_cast<T *>(findVisible(objectName));
    }
    // The visible top-level window (dialog) of that object name, or null.
    static QWidget *visibleWindow(const QString &objectName);

    // Input on one widget. click: a left click at its centre (the mark of a
    // radio button or check box), waiting up to a second for that point to
    // come into view (a form still unfolding);
    // type: a click into a line edit, select all, then the text key by key;
    // choose: opens a combo box by a click and picks the item of that text
    // with the arrow keys and Return, as a person does in its list. Each
    // returns false (with a warning naming the widget) when the widget is
    // missing, hidden, disabled, clipped or covered where it would be
    // clicked, or the item does not exist.
    static bool click(QWidget *widget);
    static bool type(QWidget *lineEdit, const QString &text);
    static bool choose(QComboBox *box, const QString &itemText);
    // The same by object name (see visible()).
    bool click(const QString &objectName) const;
    bool type(const QString &objectName, const QString &text) const;
    bool choose(const QString &objectName, const QString &itemText) const;

    // The add-device form (first start, or after "Link more devices"):
    // types every non-empty member of entry in the form's order and
    // chooses the brand; linkGroup then presses Link.
    bool fillAddForm(const Entry &entry) const;
    bool linkGroup() const;
    // The pairing notice's OK.
    bool closePairingNotice() const;

    // The device list's rows, top to bottom.
    int rowCount() const;
    ComboboxItem *row(int index) const;
    // Waits until the row shows a camera online (green network camera
    // icon) and a microphone online.
    bool waitForRowOnline(int index, int timeoutMs) const;
    // A click on the row (it becomes the selected group), then on its
    // action button; actionButton names the pop-up's entry: "editButton",
    // "deleteButton" or "priorityButton".
    bool rowAction(int index, const QString &actionButton) const;
    // A look at an open dialog before its last click (camvox-screens shoots
    // it there); may be empty.
    using DialogLook = std::function<void(QWidget *dialog)>;

    // Edit: opens the row's edit dialog, types the non-empty members of
    // changes, presses Save.
    bool editGroup(int index, const Entry &changes, const DialogLook &beforeSave = DialogLook()) const;
    // Delete: the row's Delete, then Delete in the question.
    bool deleteGroup(int index, const DialogLook &beforeDelete = DialogLook()) const;

    // The pairing page: the preset list of a shown row (1 to 8) set to
    // camera preset `preset` ("Preset N" in its list).
    bool pairChannelRow(int pageRow, int preset) const;
    // The trigger-time dialog opened from the pairing page, its trigger
    // list set to itemText ("2 sec"), then Save.
    bool setTriggerTime(const QString &itemText, const DialogLook &beforeSave = DialogLook()) const;

    // Waits (event loop running) until done holds; false after timeoutMs.
    static bool waitFor(const std::function<bool()> &done, int timeoutMs);

private:
    QWidget *findVisible(const QString &objectName) const;
    static bool usable(QWidget *widget, const QString &what);

    MainWindow &main;
};
