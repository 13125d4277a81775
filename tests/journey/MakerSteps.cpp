#include "MakerSteps.h"

#include "devicelist/ComboboxItem.h"

#include <QtDebug>

namespace {

constexpr int kShowMs = 5000;
// The prompt opens after the system has refused the log-in.
constexpr int kRefusalMs = 20000;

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
    if (!driver.fillAddForm(entry) || !driver.linkGroup())
        return false;
    if (!JourneyDriver::waitFor(
            []() { return JourneyDriver::visibleWindow(QStringLiteral("SuccessfullyPairedDialog")); }, kShowMs)) {
        qWarning() << "MakerSteps: no pairing notice after Link for" << entry.name;
        return false;
    }
    return driver.closePairingNotice()
        && JourneyDriver::waitFor([&driver, &entry]() { return rowOf(driver, entry.name) >= 0; }, kShowMs);
}

int MakerSteps::rowOf(const JourneyDriver &driver, const QString &name)
{
    for (int i = 0; i < driver.rowCount(); ++i) {
        if (ComboboxItem *item = driver.row(i); item && item->getLinkName() == name)
            return i;
    }
    return -1;
}

bool MakerSteps::answerMicAccount(const JourneyDriver &driver, const QString &user, const QString &password)
{
    const QString prompt = QStringLiteral("MicAccountDialog");
    if (!JourneyDriver::waitFor([&prompt]() { return JourneyDriver::visibleWindow(prompt); }, kRefusalMs)) {
        qWarning() << "MakerSteps: no microphone account prompt";
        return false;
    }
    return driver.type(QStringLiteral("MicUsernameLineEdit"), user)
        && driver.type(QStringLiteral("MicPasswordLineEdit"), password) && driver.click(QStringLiteral("UpdateButton"))
        && JourneyDriver::waitFor([&prompt]() { return !JourneyDriver::visibleWindow(prompt); }, kShowMs);
}
