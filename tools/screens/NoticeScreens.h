#pragma once

class ScreenShooter;

// The notices of failures, for the screenshot tool: the HTTP Request page
// with a stored password whose port another program holds, the port dialog
// refusing a port in use, the update dialog when no update server answers,
// after a failed download and after a refused archive, the database notice
// in its three kinds and the main window started over an unreadable
// database with the notice open. Each setting or file it changes is put
// back. GUI thread only.
void shootNoticeScreens(ScreenShooter &shooter);
