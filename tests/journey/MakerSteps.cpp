/*
 * Carries out whole tasks in the window, such as adding a group, answering the microphone account
 * prompt or turning on remote control, by chaining JourneyDriver calls so that the first failure
 * ends the task. Dialogs are awaited both when they open and when they close, which keeps the next
 * step from starting while one is still in the way. An optional look callback is handed a dialog
 * just before the button that closes it is pressed.
 */
#include "MakerSteps.h"

#include "devicelist/ComboboxItem.h"

#include <QLabel>
#include <QtDebug>

namespace {

constexpr int kShowMs = 5000;
// The prompt opens after the system has refused the log-in.
constexpr int kRefusalMs = 20000;

bool waitShown(const QString &window, int timeoutMs = kShowMs)
{
    if (JourneyDriver::waitFor([&window]() { return JourneyDriver::visibleWindow(window); }, timeoutMs))
        return true;
    qWarning() << "MakerSteps: no" << window << "shown";
    return false;
}

bool waitGone(const QString &window)
{
    if (JourneyDriver::waitFor([&window]() { return !JourneyDriver::visibleWindow(window); }, kShowMs))
        return true;
    qWarning() << "MakerSteps:" << window << "stays open";
    return false;
}

// An empty callback is skipped, since calling an empty std::function throws.
void lookAt(const MakerSteps::Look &look, const QString &window)
{
    if (look)
        look(JourneyDriver::visibleWindow(window));
}

// Types text into the dialog's field and presses its Save.
bool typeAndSave(const JourneyDriver &driver, const QString &dialog, const QString &field, const QString &text,
                 const MakerSteps::Look &look)
{
    if (!waitShown(dialog) || !driver.type(field, text))
        return false;
    lookAt(look, dialog);
    // Success means the dialog has closed, not merely that Save was clicked; a dialog that stays
    // open makes the step fail.
    return driver.click(QStringLiteral("SaveButton")) && waitGone(dialog);
}

} // namespace

bool MakerSteps::addGroup(const JourneyDriver &driver, const JourneyDriver::Entry &entry)
{
    if (!driver.visible(QStringLiteral("LinkToolButton"))) {
        if (!driver.click(QStringLiteral("btnLinkMore"))
            || !JourneyDriver::waitFor([&driver]() { return driver.visible(QStringLiteral("LinkToolButton")); },
                                       kShowMs)) {
            qWarning() << "MakerSteps: \"Link more devices\" does not open the add form";
            return false;
        }
    }
    return driver.fillAddForm(entry) && driver.linkGroup()
        && waitShown(QStringLiteral("SuccessfullyPairedDialog")) && driver.closePairingNotice()
        && JourneyDriver::waitFor([&driver, &entry]() { return rowOf(driver, entry.name) >= 0; }, kShowMs);
}

// Returns the index of the first row with this name, counted from 0 at the top, or -1 when there
// is none.
int MakerSteps::rowOf(const JourneyDriver &driver, const QString &name)
{
    for (int i = 0; i < driver.rowCount(); ++i) {
        if (ComboboxItem *item = driver.row(i); item && item->getLinkName() == name)
            return i;
    }
    return -1;
}

// Uses the longer wait for the prompt to open, but the usual one for it to close after Update.
bool MakerSteps::answerMicAccount(const JourneyDriver &driver, const QString &user, const QString &password,
                                  const Look &look)
{
    const QString prompt = QStringLiteral("MicAccountDialog");
    if (!waitShown(prompt, kRefusalMs) || !driver.type(QStringLiteral("MicUsernameLineEdit"), user)
        || !driver.type(QStringLiteral("MicPasswordLineEdit"), password))
        return false;
    lookAt(look, prompt);
    return driver.click(QStringLiteral("UpdateButton")) && waitGone(prompt);
}

bool MakerSteps::openSettingsPage(const JourneyDriver &driver, const QString &pageButton)
{
    const QString dialog = QStringLiteral("SettingDialog");
    // A settings dialog that is already open is reused, so several pages can be visited in turn
    // without closing it.
    if (!JourneyDriver::visibleWindow(dialog) && !driver.click(QStringLiteral("btnAbout")))
        return false;
    return waitShown(dialog) && driver.click(pageButton);
}

bool MakerSteps::enableRemoteControl(const JourneyDriver &driver, const QString &password, quint16 port,
                                     const Look &look)
{
    // "Enable" picked from the open list asks for the password; the port
    // row opens once one is saved.
    return driver.choose(QStringLiteral("HttpRequestComboBox"), QStringLiteral("Enable"))
        && typeAndSave(driver, QStringLiteral("HttpRequestPasswordDialog"), QStringLiteral("passwordLineEdit"),
                       password, look)
        && driver.click(QStringLiteral("EditButton"))
        && typeAndSave(driver, QStringLiteral("HttpRequestPortDialog"), QStringLiteral("portLineEdit"),
                       QString::number(port), look);
}

// Returns the message the dialog showed. An empty string means that the dialog did not open or
// close in time, that its button could not be clicked, or that it had no message text.
QString MakerSteps::answerPackageResult(const Look &look)
{
    const QString name = QStringLiteral("TransferDataDialog");
    if (!waitShown(name))
        return QString();
    QWidget *dialog = JourneyDriver::visibleWindow(name);
    auto *message = dialog->findChild<QLabel *>(QStringLiteral("message"));
    // Copied before the click below, because the label may be gone once the dialog has closed.
    const QString text = message ? message->text() : QString();
    lookAt(look, name);
    if (!JourneyDriver::click(dialog->findChild<QWidget *>(QStringLiteral("button"))) || !waitGone(name))
        return QString();
    return text;
}
