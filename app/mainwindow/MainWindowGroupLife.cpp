// The group life cycle around the connect form and the connections: the
// link-more form opened and closed, a connection coming up or going down,
// the microphone model it reports, and an engine's preset prepared from the
// group record it holds.
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "database/DBManager.h"
#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/DeviceListWidget.h"
#include "mainwindow/GroupLimitDialog.h"
#include "mic/SocketTcpConnect.h"
#include "setup/PairPresetWidget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>

namespace {

constexpr int kAnimationMs = 200;
// With 24 groups the connect form still opens; with 25 the limit dialog is shown instead.
constexpr int kSlotCount = 25;
// Rows are counted from 0, so the indicators cleared on a lost connection are rows 0 to 7.
constexpr int kIndicatorRows = 8;

// Object names for findChild. Opening and cancelling the form walk the same array, so both clear
// the same fields, and a name without a matching field is skipped.
const char *const kIpFields[] = {"CameraIpLineEdit", "MicIpLineEdit", "DeviceNameLineEdit", "CameraAccountLineEdit",
                                 "CameraPasswordLineEdit"};

QString gradientLogoStyle()
{
    return QStringLiteral("QLabel {background-color: qlineargradient(spread:pad, x1:0, y1:1, x2:0, y2:0, "
                          "stop:0 #282828, stop:0.15 #282828, stop:0.79 #282828, stop:1 #1a1a1a);border:0px;"
                          "padding-bottom:17px;}");
}

} // namespace

// The engine's signal arrives queued, so the did is resolved again here and the slot may hold no
// engine by then.
void MainWindow::prepareSetPreset(int did)
{
    DispatchState &state = dispatch.state();
    const int i = state.getIdx(did);
    if (!state.isSlotIndex(i))
        return;
    if (SocketTcpConnect *socket = state.containerItemList[i].socket)
        socket->prepareSetPreset();
}

// A connection that came up is shown only for a linked group that is not held. One that went down
// is shown in every case, after the reported model has been cleared.
void MainWindow::handleMicSocketStateChanged(int did, bool connected)
{
    DispatchState &state = dispatch.state();
    const int i = state.getIdx(did);
    if (i < 0)
        return;
    if (connected) {
        const PTZDevice &group = state.deviceList.at(i);
        // Any remoteControl text other than "false" or empty counts as held: "true" returns below
        // without touching the panel, while "" and "false" go on.
        const bool held = !(group.remoteControl == QLatin1String("false") || group.remoteControl.isEmpty());
        if (group.linkState != QLatin1String("true") || held)
            return;
    } else {
        // Qt treats a null string as equal to an empty one, so a group whose stored model is
        // already empty causes neither a database write nor a reload.
        updateMicModel(did, QString());
        if (i == currentDeviceIndex) {
            for (int row = 0; row < kIndicatorRows; ++row) {
                pairPresetPage->configAudioIndicatorVisibility(row, false);
                pairPresetPage->configChannelLabelFocus(row, false);
            }
        }
    }
    deviceListPanel->updateMicState(i, connected);
    resetGetPtz(i);
}

// The model is kept in the record's port field. Writing only on a difference spares a database
// write and a full list reload each time the same model is reported.
void MainWindow::updateMicModel(int deviceId, QString micModel)
{
    DispatchState &state = dispatch.state();
    const int i = state.getIdx(deviceId);
    if (i >= 0 && dbManager && state.deviceList.at(i).port != micModel) {
        // Only did and port are filled in and the other fields keep their defaults, so this record
        // must not be used for a full edit of the group.
        PTZDevice record;
        record.did = quint32(deviceId);
        record.port = micModel;
        if (!dbManager->updateMicPort(record, deviceId)) {
            // After a failed write the list is not reloaded, so the group in memory keeps the
            // model it had, and the channel button is left alone.
            dbManager->rollback();
            return;
        }
        generateDeviceList();
    }
    // The index is looked up afresh because the reload may have moved the group. This step also
    // runs when the model was unchanged and nothing was written.
    if (state.getIdx(deviceId) >= 0 && state.getIdx(deviceId) == currentDeviceIndex)
        handleChannelConfigButton();
}

// The panel and the pairing page give way to the connect form; cancelLinkMoreDevices puts them
// back. At the group limit it returns before anything on the window is changed.
void MainWindow::startLinkMoreDevices()
{
    const int groups = dispatch.state().deviceList.size();
    if (groups >= kSlotCount) {
        if (upLimitDialog)
            upLimitDialog->show();
        return;
    }
    ConnectDeviceWidgetIp *form = ui->connectDeviceWidgetIp;
    for (const char *name : kIpFields) {
        if (auto *field = form->findChild<QLineEdit *>(QString::fromLatin1(name)))
            field->clear();
    }
    if (auto *field = form->findChild<QLineEdit *>(QStringLiteral("CameraIpLineEdit")))
        field->setFocus();
    ui->ConnectDeviceLabel->setText(tr("Add your device"));
    // The fields have just been emptied, so there is nothing to link yet.
    if (auto *link = form->findChild<QAbstractButton *>(QStringLiteral("LinkToolButton")))
        link->setEnabled(false);
    form->show();
    form->activateWindow();
    // The raises follow show() so that these two end up on top of the stacking order.
    ui->SelectCameraModelComboBox->raise();
    ui->ConnectDeviceLabel->raise();

    deviceListPanel->hideActionWidget();
    deviceListPanel->hide();
    // Cancelling leads back to the group list, so the button is offered only when there is at
    // least one group.
    if (groups > 0) {
        ui->CancelButton->show();
        ui->CancelButton->activateWindow();
        ui->CancelButton->raise();
    } else {
        ui->CancelButton->hide();
    }
    ui->NotPairedLabel->setStyleSheet(QStringLiteral("border-image:url(:/resource/image_2.png);"));
    ui->NotPairedLabel->show();
    ui->NotPairedStringLabel->hide();
    pairPresetPage->hide();
    logo->setStyleSheet(gradientLogoStyle());

    // The form unfolds downwards from 70 to 634 pixels at a constant width of 310. The animation
    // deletes itself when it stops; having the window as parent covers a window that closes
    // earlier.
    auto *animation = new QPropertyAnimation(form, "geometry", this);
    animation->setDuration(kAnimationMs);
    animation->setStartValue(QRect(0, 0, 310, 70));
    animation->setEndValue(QRect(0, 0, 310, 634));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MainWindow::cancelLinkMoreDevices()
{
    ui->NotPairedLabel->setStyleSheet(QStringLiteral("border-image:url(:/resource/image_1.png);"));
    ui->NotPairedLabel->hide();
    ConnectDeviceWidgetIp *form = ui->connectDeviceWidgetIp;
    form->hide();
    // Error labels of an earlier attempt are hidden so that the form does not open with them next
    // time.
    for (const char *name : {"CameraIpIncorrectLabel", "MicIpIncorrectLabel"}) {
        if (auto *label = form->findChild<QLabel *>(QString::fromLatin1(name)))
            label->hide();
    }
    for (const char *name : kIpFields) {
        if (auto *field = form->findChild<QLineEdit *>(QString::fromLatin1(name))) {
            field->clear();
            field->clearFocus();
        }
    }
    deviceListPanel->show();
    ui->NotPairedStringLabel->hide();
    pairPresetPage->show();
    logo->setStyleSheet(QStringLiteral("QLabel {background-color: #282828;border:0px;padding-bottom:17px;}"));
    // The page keeps its own pending flag, while the window's flag below stands for the panel.
    // Each is cleared after its texts are refreshed, so the next cancel does not repeat the work.
    if (pairPresetPage->retranslatePending) {
        pairPresetPage->updateString();
        pairPresetPage->retranslatePending = false;
    }
    if (retranslatePending) {
        deviceListPanel->updateString();
        retranslatePending = false;
    }
}
