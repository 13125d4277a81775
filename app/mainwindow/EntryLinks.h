#pragma once

class MainWindow;

// Where the program's start points a new window's links when its
// environment asks for it (EntryEnvironment): every camera's HTTP and HTTPS
// port, and every microphone target dialled on loopback (LoopbackMicSeam).
// With none of those variables set nothing changes. Call before
// MainWindow::createMainWindow(); main does, and so do the tools and tests
// that start the window the program's way. GUI thread.
namespace EntryLinks {

void apply(MainWindow &window);

} // namespace EntryLinks
