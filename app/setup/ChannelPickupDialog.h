#pragma once

#include "widgets/ClosingDialog.h"

#include <QString>
#include <QVariant>

#include <memory>

class BigDataGA4;
namespace Ui {
class ChannelPickupDialog;
}

// The channel pick-up dialog: the pick-up mode of the current group's
// microphone and the option that belongs to it (the Biamp "Parle Azimuth"
// intensity threshold, the Shure MXA920 "Channel Information" choice), and
// for a Nureva HDL410 in "Coverage" the way to its coverage map. The window
// configures it before each showing and stores what it emits; the dialog
// writes nothing itself. Save, Cancel and the close button only hide it: the
// controls keep their state until the window configures it again.
//
// The rules (brand table, hints, threshold text) are PickupDialogRules; the
// threshold is read and written in the C locale. The model text is shown as
// plain text. One instance for the program's life; GUI thread only; owns
// its form.
class ChannelPickupDialog : public ClosingDialog
{
    Q_OBJECT

public:
    explicit ChannelPickupDialog(QWidget *parent = nullptr);
    ~ChannelPickupDialog() override;

    // Keeps the model text and fills the mode list for it (empty: no rows).
    void setMicModel(QString model);
    // Selects mode row `index` and shows a stored threshold (hundredths).
    void setIndex(int index, int intensityThreshold);
    void configChannelMapBtnVisibility(bool visible);
    void configTalkerPositionOnlyVisibility(bool visible, bool talkerPositionOnly);
    // The hint of the model's brand for mode row `index`; the bool is unused.
    void configHintVisibility(bool visible, int index);
    void updateString();

    // The handlers of the form's controls (linked at construction).
    void on_SaveButton_clicked();
    void on_CancelButton_clicked();
    void on_MapButton_clicked();
    void on_labelCoverageMapInfo_clicked();
    void on_okBtn_clicked();
    void on_PickupComboBox_currentIndexChanged(int index);

    // What the dialog shows, for the window's tests.
    QString getMicModel() const { return micModel; }
    bool isChannelMapBtnVisible() const;
    bool isTalkerPositionOnlyVisible() const;
    bool isTalkerPositionOnlyTicked() const;
    int getPickupMode() const;
    // The threshold field read as hundredths (0 when it is not a number).
    int getIntensityThreshold() const;

signals:
    void emitSetChannelPickup(int idx);
    void emitSetTalkerPositionOnly(bool talkerPositionOnly);
    void emitSetIntensityThreshold(int intensityThreshold);
    void emitShowChannelMapDialog();
    void emitSendUsageData(int command, QVariant data1 = QVariant(), QVariant data2 = QVariant(),
                           QVariant data3 = QVariant(), QVariant data4 = QVariant(), QVariant data5 = QVariant(),
                           QVariant data6 = QVariant());

protected:
    void closeSteps() override;

private:
    void applyTexts();
    void setMapButtonShown(bool shown);

    std::unique_ptr<Ui::ChannelPickupDialog> ui;
    BigDataGA4 *bigDataGA4 = nullptr;
    QString micModel;
};
