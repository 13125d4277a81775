/*
 * Photographs the pairing page, the trigger time dialog and the coverage map, filled from groups
 * in the given database. The groups are read once and found by name, and the positions in that
 * list are what the page and dialogs are loaded with. Each widget is put into the wanted state by
 * calling its own slots or by sending it events, then shot; several pictures reuse one widget, so
 * the order of the calls decides what each shows.
 */
#include "SetupScreens.h"

#include "FixtureGroups.h"
#include "ScreenShooter.h"

#include "database/DBManager.h"
#include "setup/ChannelMapDialog.h"
#include "setup/PairPresetWidget.h"
#include "setup/SettingTriggerTimeWidget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHoverEvent>
#include <QMouseEvent>

namespace {

// The first group of that name, or -1 when there is none.
int indexOf(const QList<PTZDevice> &groups, const QString &name)
{
    for (int i = 0; i < groups.size(); ++i) {
        if (groups.at(i).deviceName == name)
            return i;
    }
    return -1;
}

// Sends one mouse event at a point given in map coordinates. The map begins at (30, 84) in the
// dialog, so map point (400, 110) arrives as (430, 194).
void mapMouse(ChannelMapDialog &dialog, QEvent::Type type, QPoint map)
{
    const QPoint local = map + QPoint(30, 84);
    // Qt tells the button that caused the event from the buttons held after it: a move has no
    // cause but holds the left one, a release is caused by the left one and holds none.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, dialog.mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &event);
}

} // namespace

void shootSetupScreens(ScreenShooter &shooter, DBManager &manager)
{
    QList<PTZDevice> groups;
    manager.getDevice(groups);
    const int seminar = indexOf(groups, QStringLiteral("Seminar Room"));
    const int studio = indexOf(groups, QStringLiteral("Studio"));
    {
        // The first page of the 12-channel group: presets, a cut remark,
        // channel 2 talking (blue, with its indicator).
        PairPresetWidget page(&manager, false);
        page.handleDevicePresetUpdate(seminar);
        // Channels count from 0 here, so 1 is channel 2.
        page.configChannelLabelFocus(1, true);
        page.configAudioIndicatorVisibility(1, true);
        page.configChannelConfigBtnVisibility(true);
        shooter.shoot(QStringLiteral("pairing_page_admin"), &page, QSize(729, 675));
        page.permissionChange(false);
        shooter.shoot(QStringLiteral("pairing_page_user"), &page, QSize(729, 675));
        // The rights are given back first, so the tracking information is shown on the
        // administrator's page.
        page.permissionChange(true);
        page.on_labelHumanTrackingInfo_clicked();
        shooter.shoot(QStringLiteral("pairing_tracking_info"), &page, QSize(729, 675));
    }
    {
        // 647 px (a Sennheiser group): go-back enabled with both fields empty.
        SettingTriggerTimeWidget dialog(&manager);
        dialog.loadDeviceTriggerTime(indexOf(groups, QStringLiteral("R&D <b>2</b>")));
        dialog.triggerGoDefaultPresetTimeComboBox->setCurrentIndex(1);
        dialog.on_SaveButton_clicked();
        // The size is read after loading, as the dialog's height depends on the group; passing it
        // back keeps the shot from resizing it.
        shooter.shoot(QStringLiteral("triggertime_647"), &dialog, dialog.size());
    }
    {
        // 575 px: the three-times message.
        SettingTriggerTimeWidget dialog(&manager);
        dialog.loadDeviceTriggerTime(seminar);
        dialog.triggerPresetTimeComboBox->setCurrentIndex(5);
        dialog.multipleSpeakerComboBox->setCurrentIndex(1);
        dialog.on_SaveButton_clicked();
        shooter.shoot(QStringLiteral("triggertime_575"), &dialog, dialog.size());
        // Opened on the same dialog, so the message from the failed save is part of its state.
        dialog.on_labelMultipleSpeakerInfo_clicked();
        shooter.shoot(QStringLiteral("triggertime_info"), &dialog, dialog.size());
    }
    {
        // Three stored areas, the second selected with its handles, the
        // pointer resting on the icon.
        ChannelMapDialog dialog;
        // Without the group the dialog gets id 0, no model and no areas. The list is then never
        // indexed with -1, and a picture is still taken.
        dialog.setDeviceId(studio >= 0 ? int(groups.at(studio).did) : 0);
        dialog.setChannelPickup(1);
        dialog.setMicModelName(studio >= 0 ? groups.at(studio).port : QString());
        QList<CoverageData> rows;
        if (studio >= 0)
            manager.getCoverageData(rows, int(groups.at(studio).did));
        dialog.loadCoverageData(rows);
        // The events are sent from the callback because they need a dialog that is already on
        // screen.
        shooter.shootOpen(QStringLiteral("coverage_map"), &dialog, QSize(600, 645), [&dialog] {
            QApplication::setActiveWindow(&dialog);
            // Press and release at the same point make a click without a drag, so the area is
            // selected but not moved.
            mapMouse(dialog, QEvent::MouseButtonPress, QPoint(400, 110));
            mapMouse(dialog, QEvent::MouseButtonRelease, QPoint(400, 110));
            // Sent after the click so the pointer comes to rest here, at (295, 346) in the dialog,
            // with the same map offset as in mapMouse().
            QHoverEvent hover(QEvent::HoverMove, QPointF(30 + 265, 84 + 262), QPointF(0, 0));
            QApplication::sendEvent(&dialog, &hover);
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        });
    }
}
