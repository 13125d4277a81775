#pragma once

#include "JourneyDriver.h"

#include <QString>

#include <functional>

class QWidget;

// The steps after the first group, by input events on top of JourneyDriver:
// further groups (the add form opened through "Link more devices" once a
// group exists, Link and the pairing notice; the microphone account prompt
// that a system refusing the log-in brings up) and the settings dialog
// (its pages, remote control, the settings package's result message).
//
// A look, where given, is called with the dialog on show just before its
// last click (a screen shot of it). Each step returns false (with a
// warning) when it cannot be done. GUI thread only.
namespace MakerSteps {

using Look = std::function<void(QWidget *dialog)>;

// Fills the form with entry, presses Link and closes the pairing notice.
bool addGroup(const JourneyDriver &driver, const JourneyDriver::Entry &entry);
// The device list's row showing that group name; -1 when none does.
int rowOf(const JourneyDriver &driver, const QString &name);
// Waits for the microphone account prompt, types the account, presses
// Update and waits for the prompt to close.
bool answerMicAccount(const JourneyDriver &driver, const QString &user, const QString &password,
                      const Look &look = {});

// The settings dialog (opened with the window's settings button unless it
// is shown) on the page of that navigation button ("buttonHttpRequest",
// "buttonSystem", "buttonHelpCenter", ...).
bool openSettingsPage(const JourneyDriver &driver, const QString &pageButton);
// On the HTTP Request page: "Enable" from the open list, the password
// typed and saved, then Edit, the port typed and saved. look sees the
// password and then the port dialog.
bool enableRemoteControl(const JourneyDriver &driver, const QString &password, quint16 port, const Look &look = {});
// The settings package's result message: its text, after which its button
// is pressed; empty when none shows.
QString answerPackageResult(const Look &look = {});

} // namespace MakerSteps
