// Re-translation of the whole window after a language change: the window's
// own texts, every page and dialog in a fixed order (a page not on screen
// is marked and re-translated when it is shown next), the tray menu and the
// camera setting tool's language.
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "devicelist/ConnectDeviceWidgetIp.h"
#include "devicelist/ConnectDeviceWidgetUsb.h"
#include "devicelist/DeviceListWidget.h"
#include "devicelist/HelpInfoWidget.h"
#include "devicelist/PermissionInfoWidget.h"
#include "mainwindow/CloseConfirmDialog.h"
#include "mainwindow/DatabaseNoticeDialog.h"
#include "mainwindow/GroupLimitDialog.h"
#include "mainwindow/NotSupportDialog.h"
#include "settings/SettingDialog.h"
#include "settings/TransferDataDialog.h"
#include "setup/ChannelMapDialog.h"
#include "setup/ChannelPickupDialog.h"
#include "setup/PairPresetWidget.h"
#include "setup/ScreenWidget.h"
#include "setup/WarningDialog.h"
#include "update/SwUpgradeDialog.h"
#include "widgets/ConnectTypeComboBox.h"
#include "widgets/ConnectTypeItem.h"

#include <QListWidget>
#include <QSettings>

namespace {

// Passed to the not-support dialog, whose updateString is the one in this sequence that takes an
// argument.
constexpr int kNotSupportRetranslate = -3;

} // namespace

void MainWindow::updateString()
{
    DispatchState &state = dispatch.state();
    QSettings *s = ensureSettings();
    // Settings groups left open would prefix the key: inside "A" the value would land under
    // "A/languageSelected". Closing them until none is left puts it at the top level.
    while (!s->group().isEmpty())
        s->endGroup();
    if (settingDialog)
        s->setValue(QStringLiteral("languageSelected"), settingDialog->getLanguageIndex());
    s->sync();

    // Both pages are marked first, and each mark is cleared again once its page has really been
    // translated below.
    deviceListPanel->retranslatePending = true;
    pairPresetPage->retranslatePending = true;

    if (databaseNotice)
        databaseNotice->updateString();
    ui->NotPairedStringLabel->setText(notPairedText());
    ui->permissionStatus->setText(isAdmin ? tr("Admin") : tr("User"));

    if (permissionInfoWidget)
        permissionInfoWidget->updateString();
    ui->connectDeviceWidgetIp->updateString();
    ui->connectDeviceWidgetUsb->updateString();
    deviceListPanel->updateString();
    deviceListPanel->retranslatePending = false;
    // Without groups the pairing page is not translated now and keeps its mark.
    if (!state.deviceList.isEmpty()) {
        pairPresetPage->updateString();
        pairPresetPage->retranslatePending = false;
    }

    ui->CancelButton->setText(tr("Cancel"));

    // Both rows are needed, since item(row) returns null past the end and is used below without a
    // check.
    if (connectTypeList && connectTypeList->count() >= 2) {
        const QString labels[2] = {tr("Connect Camera via IP"), tr("Connect Camera via USB")};
        for (int row = 0; row < 2; ++row) {
            QListWidgetItem *item = connectTypeList->item(row);
            // A row drawn by its own widget takes the text through that widget; otherwise the list
            // item carries it. Setting both would draw the text twice.
            if (auto *widget = qobject_cast<ConnectTypeItem *>(connectTypeList->itemWidget(item)))
                widget->setLabel(labels[row], QStringLiteral("#ffffff"));
            else
                item->setText(labels[row]);
        }
        // The selector shows a copy of the chosen row's text, so it has to be refreshed
        // separately. Row 0 gives the IP text; other values give the USB text, including the -1
        // that the list reports when no row is current.
        if (auto *selector = qobject_cast<ConnectTypeComboBox *>(ui->SelectCameraModelComboBox))
            selector->setCurrentTypeString(connectTypeList->currentRow() != 0 ? labels[1] : labels[0]);
    }

    if (HelpInfoWidget *help = pairPresetPage->getHelpInfoWidget())
        help->updateString();
    ui->ConnectDeviceLabel->setText(tr("Add your device"));

    if (upLimitDialog)
        upLimitDialog->updateString();
    if (warningDialog)
        warningDialog->updateString();
    if (closeConfirmDialog)
        closeConfirmDialog->updateString();

    reTranslateMenu();

    // Sent on each language change whatever isLanguageSent says, because a tool that already has a
    // language must hear the new one.
    sendSettingToolLanguage();

    miniWindow->updateString();
    if (transferDataDialog)
        transferDataDialog->updateString();
    if (notSupportDialog)
        notSupportDialog->updateString(kNotSupportRetranslate);
    pickupDialog->updateString();
    // Each group slot owns its own map dialog, and slots without one are passed over.
    for (ContainerItem &slot : state.containerItemList) {
        if (slot.channelMapDialog)
            slot.channelMapDialog->updateString();
    }
    if (swUpgradeDialog)
        swUpgradeDialog->updateString();
}
