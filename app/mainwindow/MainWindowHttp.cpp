// The main window's part of remote control: carrying out an action (enable,
// id) that the remote-control API sent through the settings dialog.

#include "mainwindow/MainWindow.h"

#include "foundation/Util.h"
#include "remote/RemoteControlNotice.h"

void MainWindow::handleHttpRequest(bool enable, int id, bool showMsg)
{
    // Each step is also reported to the call seam while the group switches
    // and the pause of tracking are still to come.
    auto switchGroup = [this, enable](const PTZDevice &group) {
        reportCall(QStringLiteral("handleLinkConnect"), {int(group.did), enable});
        handleLinkConnect(int(group.did), enable, false);
    };
    if (id == -1) {
        reportCall(QStringLiteral("updateRemoteControl"), {enable});
        updateRemoteControl(enable);
    } else if (id == -2) {
        const QList<PTZDevice> all = groups();
        for (const PTZDevice &group : all)
            switchGroup(group);
    } else if (id >= 0 && id < groups().size()) {
        switchGroup(groups().at(id));
    }
    // A position without a group changes nothing but the notice.
    const QString notice = RemoteControlNotice::text(enable, id);
    Util::writeLog(QStringLiteral("handleHttpRequest"), notice);
    if (showMsg)
        remoteControlNotice = notice;
}
