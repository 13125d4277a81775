#pragma once

#include "foundation/CoverageData.h"
#include "pairing/CoverageGeometry.h"

#include <QDialog>
#include <QList>
#include <QPointF>
#include <QString>
#include <QPoint>
#include <QRect>
#include <QVariant>

#include <memory>

class CoverageWidget;
class PictureWidget;
class QMovie;

namespace Ui {
class ChannelMapDialog;
}

// The coverage map of one group: the microphone icon and up to eight
// numbered coverage areas on a 540 x 536 map at (30, 84) in the dialog. The
// user adds, selects, moves, resizes and removes areas and drags the whole
// layout by the icon; every rectangle is reported (emitUpdateCoverageData)
// for the window to store, repeatedly while the map is shown because the
// widgets repaint continuously. A press, move or release point is the
// event's position in the dialog less (30, 84).
//
// GUI thread only. Owns its form, the icon and the eight area widgets; the
// window owns the dialog (one per group, made with the group).
class ChannelMapDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ChannelMapDialog(QWidget *parent = nullptr);
    ~ChannelMapDialog() override;

    // Shows a stored map: the first row is the icon, the next eight the
    // areas in order; an empty list changes nothing, further rows are ignored.
    void loadCoverageData(QList<CoverageData> list);
    void setChannelPickup(int channelPickup) { this->channelPickup = channelPickup; }
    void setDeviceId(int did) { deviceId = did; }
    int getDeviceId() const { return deviceId; }
    void setMicModelName(QString name);
    // The live talker marker, in pick-up mode 1 only.
    void setHighLightPosition(QPoint point, QPointF coordinate, bool unused = false);
    void updateString();

    // What the tests read.
    int getSelectedIndex() const { return selectedIndex; }
    CoverageGeometry::Box areaRecord(int index) const { return areas.value(index).box; }
    CoverageGeometry::Box iconRecord() const { return mic; }
    CoverageWidget *areaWidget(int index) const { return areas.value(index).widget; }
    PictureWidget *iconWidget() const { return icon; }
    QWidget *form(const char *objectName) const;
    // What the window's tests read: what the window handed the map last.
    int getChannelPickup() const { return channelPickup; }
    QString getMicModelName() const { return micModelName; }
    QList<CoverageData> getCoverageRows() const { return coverageRows; }
    QPoint getHighLightMarker() const { return highLightMarker; }
    QPointF getHighLightCoordinates() const { return highLightCoordinates; }
    bool getHighLightOn() const { return highLightOn; }
    int getHighLightCount() const { return highLightCount; }

    // Handlers.
    void on_AddButton_clicked();
    void on_RemoveButton_clicked();
    void updateCoverageArea(int coverageIdx, int left, int right, int top, int bottom);
    void updateEditableCorner(int coverageIdx, QRect r1, QRect r2, QRect r3, QRect r4);
    void updateMicDevicePosition(int left, int right, int top, int bottom);
    void configMicModelNameVisibility(bool isVisible);

signals:
    void emitUpdateCoverageData(int deviceId, int coverageIdx, int left, int right, int top, int bottom);
    void emitSendUsageData(int command, QVariant data1 = -1, QVariant data2 = -1, QVariant data3 = -1,
                           QVariant data4 = -1, QVariant data5 = -1, QVariant data6 = -1);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Item
    {
        CoverageWidget *widget = nullptr;
        int coverageIdx = 0;
        CoverageGeometry::Box box;
        QRect r[4];
    };

    void initCoverageWidget(int index);
    void configAddButtonAbility();
    void configRemoveButtonAbility();
    bool computeContain(int index, QPoint p) const;
    bool isVisibleArea(int index) const;
    void setButtonLook(QWidget *button, bool enabled);

    std::unique_ptr<Ui::ChannelMapDialog> ui;
    QList<Item> areas;
    PictureWidget *icon = nullptr;
    CoverageGeometry::Box mic;
    int selectedIndex = -1;
    QPoint pressPoint;
    int deviceId = -1;
    int channelPickup = 0;
    QList<CoverageData> coverageRows;
    QPoint highLightMarker;
    QPointF highLightCoordinates;
    bool highLightOn = false;
    int highLightCount = 0;
    QString micModelName;
    QString enabledStyle;
    QString disabledStyle;
    QMovie *marker = nullptr;
};
