#pragma once

class DBManager;
class ScreenShooter;

// The set-up screens for the screenshot tool, on the stored fixture groups:
// the pairing page for an Admin and for a User, its information pop-up, the
// trigger-time dialog at both heights with a message and its pop-up, and
// the coverage map with three areas, one selected, and the model name shown
// on hover. GUI thread only.
void shootSetupScreens(ScreenShooter &shooter, DBManager &manager);
