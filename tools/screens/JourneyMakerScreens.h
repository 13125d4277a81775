#pragma once

class ScreenShooter;

// camvox-screens --journey, the stages after the first group: a group of
// each further maker added through the add form (the Biamp account in its
// prompt) and online, then the settings a new user reaches next: remote
// control switched on, the console with a talker's focus lines, a package
// exported and imported on a second data root ("journey_4_<what>",
// "journey_5_<what>"). The real window, started the program's way, driven
// by input events only (JourneyDriver, MakerSteps).
namespace JourneyMakerScreens {

void shoot(ScreenShooter &shooter);

} // namespace JourneyMakerScreens
