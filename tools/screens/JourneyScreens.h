#pragma once

class ScreenShooter;

// The real window on the screens a new user meets, each made by the
// program's own start path and the user's own input (JourneyDriver).
namespace JourneyScreens {

// The window a first start shows: the program's start over an empty data
// root of its own ("mainwindow_first_start").
void shootFirstStart(ScreenShooter &shooter);

// camvox-screens --journey: a first group linked to the fake camera and a
// fake Shure array on loopback, paired, a talker, the trigger time, edited
// and deleted, one or more PNGs per stage ("journey_<stage>_<what>").
void shootJourney(ScreenShooter &shooter);

} // namespace JourneyScreens
