#pragma once

#include "JourneyDriver.h"

#include <QString>

// The steps of adding further groups, by input events on top of
// JourneyDriver: the add form (opened through "Link more devices" once a
// group exists), Link and the pairing notice, and the microphone account
// prompt that a system refusing the log-in brings up. GUI thread only.
namespace MakerSteps {

// Fills the form with entry, presses Link and closes the pairing notice;
// false (with a warning) when a step cannot be done.
bool addGroup(const JourneyDriver &driver, const JourneyDriver::Entry &entry);
// The device list's row showing that group name; -1 when none does.
int rowOf(const JourneyDriver &driver, const QString &name);
// Waits for the microphone account prompt, types the account, presses
// Update and waits for the prompt to close.
bool answerMicAccount(const JourneyDriver &driver, const QString &user, const QString &password);

} // namespace MakerSteps
