/*
 * Runs a real main window and works it through QTest mouse and key events, with the event loop
 * turning in the waits. start() comes first because it makes the window the other steps work on;
 * stop(), also run by the destructor, closes it. The longer steps find widgets by object name
 * across the application's visible windows, act through click(), type() and choose(), and end at
 * the first failure, leaving the reason in problem. Row state is read from the window's
 * ComboboxItem children.
 */
#include "MakerDriver.h"

#include "devicelist/ComboboxItem.h"
#include "camera/CameraEndpoint.h"
#include "mainwindow/MainWindow.h"
#include "mic/LoopbackMicSeam.h"
#include "mic/SocketTcpConnect.h"
#include "platform/EntryEnvironment.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

constexpr int kWaitMs = 5000;

QList<ComboboxItem *> rows(const MainWindow *window)
{
    return window ? window->findChildren<ComboboxItem *>() : QList<ComboboxItem *>();
}

// The first row with this name wins, so groups need distinct names to be told apart.
ComboboxItem *row(const MainWindow *window, const QString &name)
{
    for (ComboboxItem *item : rows(window)) {
        if (item->getLinkName() == name)
            return item;
    }
    return nullptr;
}

} // namespace

MakerDriver::MakerDriver() = default;

MakerDriver::~MakerDriver()
{
    stop();
}

// On failure the reason goes to error, which must not be null, and the window is kept until
// stop().
bool MakerDriver::start(QString *error)
{
    mainWindow = std::make_unique<MainWindow>();
    const quint16 httpPort = EntryEnvironment::cameraHttpPort();
    // Port 0 means no override was asked for, and the camera endpoint is left as it is.
    if (httpPort != 0)
        CameraEndpoint::setPortOverride(httpPort, 0);
    const QHash<QString, quint16> micPorts = EntryEnvironment::micPorts();
    if (!micPorts.isEmpty()) {
        std::shared_ptr<const MicConnectionSeam> seam = std::make_shared<LoopbackMicSeam>(micPorts);
        // The lambda holds its own shared reference, so the seam lives as long as the window keeps
        // the function. It is installed before createMainWindow() runs.
        mainWindow->setSocketSeam([seam](SocketTcpConnect *socket) { socket->setConnectionSeam(seam); });
    }
    mainWindow->createMainWindow();
    mainWindow->show();
    if (!QTest::qWaitForWindowExposed(mainWindow.get())) {
        *error = QStringLiteral("the window is not shown");
        return false;
    }
    return true;
}

// May be called more than once: after the first call the pointer is empty and the destructor's
// call does nothing.
void MakerDriver::stop()
{
    if (!mainWindow)
        return;
    mainWindow->close();
    mainWindow.reset();
}

// Returns false so that a step can record its reason and end in one statement. A later success
// does not clear the text, so it is meaningful only right after a failure.
bool MakerDriver::fail(const QString &why)
{
    problem = why;
    return false;
}

// Checks each visible top-level window itself before its descendants, which lets the same call
// find a dialog or a field inside one. A hidden widget of the same name is passed over.
QWidget *MakerDriver::visibleWidget(const QString &objectName)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (top->objectName() == objectName)
            return top;
        for (QWidget *child : top->findChildren<QWidget *>(objectName)) {
            if (child->isVisible())
                return child;
        }
    }
    return nullptr;
}

// Null is accepted and gives false, so the result of visibleWidget() can be passed in unchecked.
bool MakerDriver::click(QWidget *widget)
{
    if (!widget || !widget->isVisible() || !widget->isEnabled())
        return false;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    return true;
}

bool MakerDriver::type(QWidget *lineEdit, const QString &text)
{
    if (!click(lineEdit))
        return false;
    // Select all and delete first, or the new text would be added to what the field already holds.
    // An empty text therefore clears the field.
    QTest::keyClick(lineEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(lineEdit, Qt::Key_Delete);
    QTest::keyClicks(lineEdit, text);
    auto *edit = qobject_cast<QLineEdit *>(lineEdit);
    // Reading the text back catches characters the field refused, for example through a validator
    // or a length limit. A widget that is not a QLineEdit cannot be checked this way and counts as
    // typed.
    return !edit || edit->text() == text;
}

bool MakerDriver::choose(QComboBox *box, const QString &itemText)
{
    // The item is looked up before the click, so an unknown text fails without leaving the list
    // open.
    const int target = box ? box->findText(itemText) : -1;
    if (target < 0 || !click(box))
        return false;
    QAbstractItemView *list = box->view();
    if (!QTest::qWaitFor([list]() { return list->isVisible(); }, kWaitMs))
        return false;
    // Down and up the open list to the item, then Return.
    for (int step = 0; step < box->count() && list->currentIndex().row() != target; ++step)
        QTest::keyClick(list, list->currentIndex().row() < target ? Qt::Key_Down : Qt::Key_Up);
    // The loop takes at most count() key presses, so a list that does not move cannot hang it.
    // From row 1 to target 3 it presses Down twice; from row 4 it presses Up once.
    if (list->currentIndex().row() != target)
        return false;
    QTest::keyClick(list, Qt::Key_Return);
    return box->currentIndex() == target;
}

bool MakerDriver::addGroup(const GroupForm &form)
{
    QWidget *link = visibleWidget(QStringLiteral("LinkToolButton"));
    // No visible Link button means the form is closed and has to be opened through "Link more
    // devices".
    if (!link) {
        if (!click(visibleWidget(QStringLiteral("btnLinkMore"))))
            return fail(QStringLiteral("neither the form nor \"Link more devices\" is shown"));
        if (!QTest::qWaitFor([]() { return visibleWidget(QStringLiteral("LinkToolButton")); }, kWaitMs))
            return fail(QStringLiteral("\"Link more devices\" does not open the form"));
    }
    const struct {
        const char *field;
        QString text;
    } fields[] = {{"CameraIpLineEdit", form.cameraAddress},   {"CameraAccountLineEdit", form.cameraAccount},
                  {"CameraPasswordLineEdit", form.cameraPassword}, {"MicIpLineEdit", form.micAddress},
                  {"DeviceNameLineEdit", form.name}};
    // Every field is typed, empty ones included, so nothing left over from an earlier group
    // remains in the form.
    for (const auto &f : fields) {
        if (!type(visibleWidget(QString::fromLatin1(f.field)), f.text))
            return fail(QStringLiteral("cannot type into %1").arg(QString::fromLatin1(f.field)));
    }
    if (!choose(qobject_cast<QComboBox *>(visibleWidget(QStringLiteral("MicBrandCombobox"))), form.brand))
        return fail(QStringLiteral("cannot choose the brand %1").arg(form.brand));
    if (!click(visibleWidget(QStringLiteral("LinkToolButton"))))
        return fail(QStringLiteral("Link is not enabled"));
    if (!QTest::qWaitFor([]() { return visibleWidget(QStringLiteral("OkButton")); }, kWaitMs))
        return fail(QStringLiteral("no pairing notice after Link"));
    if (!click(visibleWidget(QStringLiteral("OkButton"))))
        return fail(QStringLiteral("cannot close the pairing notice"));
    // The row may appear only after the notice is closed, so it is awaited rather than looked up
    // once.
    if (!QTest::qWaitFor([this, &form]() { return row(mainWindow.get(), form.name); }, kWaitMs))
        return fail(QStringLiteral("no row named %1").arg(form.name));
    return true;
}

bool MakerDriver::answerMicAccount(const QString &user, const QString &password)
{
    // Waits up to 20 seconds, four times as long as the other waits here.
    if (!QTest::qWaitFor([]() { return visibleWidget(QStringLiteral("MicAccountDialog")); }, 20000))
        return fail(QStringLiteral("no microphone account prompt"));
    if (!type(visibleWidget(QStringLiteral("MicUsernameLineEdit")), user)
        || !type(visibleWidget(QStringLiteral("MicPasswordLineEdit")), password))
        return fail(QStringLiteral("cannot type the microphone account"));
    if (!click(visibleWidget(QStringLiteral("UpdateButton"))))
        return fail(QStringLiteral("cannot press Update"));
    if (!QTest::qWaitFor([]() { return !visibleWidget(QStringLiteral("MicAccountDialog")); }, kWaitMs))
        return fail(QStringLiteral("the account prompt stays open"));
    return true;
}

bool MakerDriver::pairChannel(int channel, int preset)
{
    // Channel 3 is the box named PresetComboBox3, and preset 5 its item "Preset 5". A channel
    // whose box is not visible fails here.
    auto *box = qobject_cast<QComboBox *>(visibleWidget(QStringLiteral("PresetComboBox%1").arg(channel)));
    if (!box)
        return fail(QStringLiteral("no preset list for channel %1").arg(channel));
    if (!choose(box, QStringLiteral("Preset %1").arg(preset)))
        return fail(QStringLiteral("cannot choose preset %1 for channel %2").arg(preset).arg(channel));
    return true;
}

QStringList MakerDriver::rowNames() const
{
    QStringList names;
    for (ComboboxItem *item : rows(mainWindow.get()))
        names << item->getLinkName();
    return names;
}

// False also when no row has this name, so a caller cannot tell a missing row from an offline
// camera.
bool MakerDriver::cameraOnline(const QString &rowName) const
{
    ComboboxItem *item = row(mainWindow.get(), rowName);
    return item && item->getCamStatus() == ComboboxItem::CAMERA_ONLINE;
}

bool MakerDriver::micOnline(const QString &rowName) const
{
    ComboboxItem *item = row(mainWindow.get(), rowName);
    return item && item->getMicStatus() == ComboboxItem::MIC_ONLINE;
}
