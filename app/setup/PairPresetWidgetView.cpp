// The pairing page's tab bar, Active Position view, mute indicators,
// capability decision and Admin/User permission.
#include "setup/PairPresetWidget.h"

#include "ui_PairPresetWidget.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "foundation/Util.h"
#include "pairing/TalkerMarker.h"

#include <QMovie>

namespace {
const char *const kBlue = "#44b3ff";
const char *const kGrey = "#969696";

QString underline(const char *colour)
{
    return QStringLiteral("background-color: %1;").arg(QLatin1String(colour));
}
} // namespace

// The disabled colour is grey for both tabs, so a user without admin rights sees no blue label,
// whichever tab is active.
void PairPresetWidget::setTabLabelColour(QLabel *label, bool active)
{
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; font: 14px 'Arial'; } QLabel:disabled { color: %2; }")
                             .arg(QLatin1String(active ? kBlue : kGrey), QLatin1String(kGrey)));
}

// Marks one of the two tabs as current. The labels turn grey through their disabled state, but the
// two bars have no such rule, so their colour is chosen here from isAdmin. After isAdmin changes,
// this must therefore run again, as permissionChange does.
void PairPresetWidget::applyTabLook(bool channelTab)
{
    setTabLabelColour(ui->lbChannel, channelTab);
    setTabLabelColour(ui->lbAutoFocus, !channelTab);
    const QString current = underline(isAdmin ? kBlue : kGrey);
    const QString none = QStringLiteral("background-color: transparent;");
    ui->label_9->setStyleSheet(channelTab ? current : none);
    ui->label_6->setStyleSheet(channelTab ? none : current);
}

// The way in for code: it passes false, so channelClicked asks for no microphone status query,
// whereas a click on the tab passes true.
void PairPresetWidget::showChannelPage()
{
    ++channelPageShows;
    handleShowChannelPage(false);
}

void PairPresetWidget::tabChannelClicked()
{
    handleShowChannelPage(true);
}

// Usage is sent only when the tab really changes, which is why currentTab is compared before it is
// set. The signal goes out in either case, also for a click on the tab already shown.
void PairPresetWidget::handleShowChannelPage(bool isQueryMicStatus)
{
    applyTabLook(true);
    if (currentTab != 0)
        sendUsage(BigData::Event_CurrentTabMode, BigDataGA4::Event_CurrentTabMode, QStringLiteral("Channel Mode"));
    currentTab = 0;
    emit channelClicked(isQueryMicStatus);
}

void PairPresetWidget::enableAutoFocus()
{
    ++autoFocusEnabledCount;
    applyTabLook(false);
    if (currentTab != 1)
        sendUsage(BigData::Event_CurrentTabMode, BigDataGA4::Event_CurrentTabMode,
                  QStringLiteral("ActivePosition Mode"));
    currentTab = 1;
}

// Only announces the click. The look and currentTab stay as they are until enableAutoFocus is
// called, unlike the channel tab, which switches at once.
void PairPresetWidget::tabActivePositionClicked()
{
    emit activePositionClicked();
}

void PairPresetWidget::on_editSetupBtn_clicked()
{
    emit editSetupBtnClicked();
}

void PairPresetWidget::on_cbCoverage_currentIndexChanged(int index)
{
    emit updateCoverageIdx(index);
}

void PairPresetWidget::setCoverageComboIndex(int index)
{
    ui->cbCoverage->setCurrentIndex(index);
}

int PairPresetWidget::getCoverageComboIndex() const
{
    return ui->cbCoverage->currentIndex();
}

// Places the marker and writes the coordinates beside it. The list needs at least four entries, of
// which 1 to 3 are x, y and z. The state is handled before that check, so a list that is too short
// still switches the animation but moves nothing.
void PairPresetWidget::drawAutoFocusPoint(QStringList list, int state, bool adjusted)
{
    lastAutoFocusPoint = {list, state, adjusted};
    ++autoFocusDraws;
    if (state != lastCoordinate.state) {
        QMovie *movie = state != 0 ? movieGrey : movieNormal;
        if (QMovie *old = ui->lbHighLight->movie())
            old->stop();
        ui->lbHighLight->setMovie(movie);
        movie->start();
        // The movie must be started before it is paused, as QMovie ignores a pause while it is not
        // running. A hidden marker keeps it paused until the Show event reaches eventFilter.
        movie->setPaused(!ui->lbHighLight->isVisible());
        lastCoordinate.state = state;
    }
    if (list.size() < 4)
        return;
    const double x = TalkerMarker::readCoordinate(list.at(1));
    const double y = TalkerMarker::readCoordinate(list.at(2));
    const double z = TalkerMarker::readCoordinate(list.at(3));
    // Counts draws that repeat the previous point. The first draw of a point sets 0, the next two
    // give 1 and 2, and the fourth gives 3 and writes the log, as does each further repeat until
    // the point changes.
    if (x == lastCoordinate.x && y == lastCoordinate.y && z == lastCoordinate.z) {
        if (++lastCoordinate.repeatCount > 2)
            Util::writeLog(QStringLiteral("drawAutoFocusPoint"), QStringLiteral("continue received same coordinates"));
    } else {
        lastCoordinate.repeatCount = 0;
    }
    lastCoordinate.x = x;
    lastCoordinate.y = y;
    lastCoordinate.z = z;
    // A negative z is only logged; the point is drawn all the same.
    if (!adjusted && z < 0)
        Util::writeLog(QStringLiteral("drawAutoFocusPoint"), QStringLiteral("received z value < 0"));
    const QString colour = TalkerMarker::colour(adjusted, z, state);
    ui->lbPos->setStyleSheet(QStringLiteral("font: 13px 'Arial'; color: ") + colour +
                             QStringLiteral("; background-color:transparent;"));
    lastCoordinate.colour = colour;
    // The marker is moved before it is shown, so it does not appear at its old place first.
    // Showing it also lets eventFilter resume the animation.
    ui->lbHighLight->move(TalkerMarker::markerTopLeft(x, y));
    ui->lbHighLight->show();
    // Six significant digits without trailing zeros: 1.234567 reads 1.23457 and 2.0 reads 2.
    ui->lbPos->setText(tr("Coordinates") + QStringLiteral(" (") + QString::number(x, 'g', 6) +
                       QStringLiteral(", ") + QString::number(y, 'g', 6) + QStringLiteral(", ") +
                       QString::number(z, 'g', 6) + QStringLiteral(")"));
    ui->lbPos->show();
}

void PairPresetWidget::hideAutoFocusPoint()
{
    ++autoFocusHides;
    ui->lbHighLight->hide();
    ui->lbPos->hide();
    // Neither state 0 nor a positive state equals -1, so the next draw with one of these sets and
    // starts its movie anew.
    lastCoordinate.state = -1;
}

// Swaps the pictures between their normal and disabled forms, with micType choosing the device
// picture. Disabling also hides the marker; enabling does not bring it back, which is left to the
// next drawAutoFocusPoint.
void PairPresetWidget::setAutoFocusUI(bool enabled, int micType)
{
    autoFocusUi = {enabled, micType};
    auto put = [](QLabel *label, const QString &name) {
        label->setPixmap(QPixmap(QStringLiteral(":/resource/") + name));
    };
    const QString round = micType != 0 ? QStringLiteral("SHURE_R_rear") : QStringLiteral("SHURE_rear");
    if (enabled) {
        put(ui->widget_3, QStringLiteral("line_2.png"));
        put(ui->widget_4, QStringLiteral("line_1.png"));
        put(ui->label_8, round + QStringLiteral(".png"));
    } else {
        put(ui->widget_3, QStringLiteral("line_2_disabled.png"));
        put(ui->widget_4, QStringLiteral("line_1_disabled.png"));
        put(ui->label_8, round + QStringLiteral("_un.png"));
        ui->lbHighLight->hide();
    }
}

// Shows or hides both mute indicators. Muting also clears the signs of a signal from the visible
// rows; unmuting returns early and restores none of them.
void PairPresetWidget::configMuteAllVisibility(bool isVisible)
{
    muteAllVisible = isVisible;
    ++muteAllCalls;
    ui->muteAllPreset->setVisible(isVisible);
    ui->muteAllPosition->setVisible(isVisible);
    if (!isVisible)
        return;
    for (int r = 0; r < kRows; ++r) {
        if (rowWidget[r]->isHidden())
            continue;
        // The style text itself serves as the state, so the blue look must be set from this same
        // string to be recognised. Labels in another style are left alone.
        if (channelLabel[r]->styleSheet() == labelBlueStyle)
            channelLabel[r]->setStyleSheet(labelWhiteStyle);
        signalHint[r]->hide();
    }
}

// Stores the mute state of one page. Pages count from 1 here but from 0 in the combo box, so page
// 2 is kept under key 1, and an index below 1 is recorded in muteMarks only. The state is applied
// at once if its page is showing, otherwise when receivePageComboboxItemChanged reaches that page.
void PairPresetWidget::configMuteVisibility(bool isMute, int channelPageIndex, bool enableMutePage)
{
    muteMarks.append(QVariantList{isMute, channelPageIndex, enableMutePage});
    if (channelPageIndex < 1)
        return;
    perPageMuteEnabled = enableMutePage;
    pageMuteStates.insert(channelPageIndex - 1, isMute);
    const int page = ui->pageComboBox->currentIndex();
    if (perPageMuteEnabled && pageMuteStates.contains(page))
        configMuteAllVisibility(pageMuteStates.value(page));
}

void PairPresetWidget::setHumanTrackingMode(QString cameraName, int supportTracking, int supportTrackingMode,
                                            int maxModeValue, int mode)
{
    lastTrackingMode = {cameraName, supportTracking, supportTrackingMode, maxModeValue, mode};
    // All three conditions must hold: a tracking mode above 0 does not help if supportTracking is
    // 0 or the camera has no name.
    isHumanTrackingSupported = supportTrackingMode > 0 && supportTracking != 0 && !cameraName.isEmpty();
    Util::writeLog(QStringLiteral("setHumanTrackingMode"),
                   QStringLiteral("setHumanTrackingMode .. supportTracking=%1, supportTrackingMode=%2, "
                                  "maxModeValue=%3, isHumanTrackingSupported=%4, cameraName=%5")
                       .arg(supportTracking)
                       .arg(supportTrackingMode)
                       .arg(maxModeValue)
                       .arg(isHumanTrackingSupported ? 1 : 0)
                       .arg(cameraName));
    // Calls the overload with two parameters, which gets the decision and the highest mode; the
    // mode argument itself is only recorded above.
    setHumanTrackingMode(isHumanTrackingSupported, maxModeValue);
}

// Switches between admin and user. For a user the restricting widgets are shown and raised above
// their siblings. isAdmin is set first because applyTabLook reads it at the end.
void PairPresetWidget::permissionChange(bool admin)
{
    isAdmin = admin;
    if (admin) {
        for (QWidget *w : {ui->RestrictedAllChannelWidget, ui->RestrictedTimeWidget, ui->RestrictedChannelConfigWidget,
                           ui->RestrictedConvergeWidget, ui->RestrictedReconfigureWidget})
            w->hide();
    } else {
        for (QWidget *w : {ui->RestrictedAllChannelWidget, ui->RestrictedTimeWidget, ui->RestrictedConvergeWidget,
                           ui->RestrictedReconfigureWidget}) {
            w->show();
            w->raise();
        }
        // This widget follows its button: with the button hidden there is nothing to restrict.
        // configChannelConfigBtnVisibility keeps the same rule, so the two calls may come in
        // either order.
        ui->RestrictedChannelConfigWidget->setVisible(!ui->channelConfigBtn->isHidden());
        ui->RestrictedChannelConfigWidget->raise();
    }
    ui->lbChannel->setEnabled(admin);
    ui->lbAutoFocus->setEnabled(admin);
    applyTabLook(currentTab == 0);
}

void PairPresetWidget::configChannelConfigBtnVisibility(bool visible)
{
    ui->channelConfigBtn->setVisible(visible);
    ui->RestrictedChannelConfigWidget->setVisible(visible && !isAdmin);
    if (visible && !isAdmin)
        ui->RestrictedChannelConfigWidget->raise();
}

void PairPresetWidget::configBetaMicVisibility(bool visible)
{
    ui->betaIcon->setVisible(visible);
}

// Tells whether the button was hidden explicitly. isVisible would also give false whenever the
// page itself is not on screen.
bool PairPresetWidget::getChannelConfigBtnVisibility() const
{
    return !ui->channelConfigBtn->isHidden();
}

bool PairPresetWidget::getBetaMicVisibility() const
{
    return !ui->betaIcon->isHidden();
}
