#pragma once

#include "foundation/PTZDevice.h"

#include <QList>
#include <QStringList>
#include <QWidget>

// The pairing page, so far only what the tracking dispatch asks of it: the
// stored channel strings of a group. The page itself comes later.
//
// Until then it reads the window's group list through a pointer it does not
// own (setDeviceList); the list must outlive the page or be unset first.
// GUI thread only.
class PairPresetWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PairPresetWidget(QWidget *parent = nullptr);

    void setDeviceList(const QList<PTZDevice> *list) { groupList = list; }
    // ch1 .. ch128 of group `index`; empty when the index is outside the list.
    QStringList getChListByIndex(int index) const;

private:
    const QList<PTZDevice> *groupList = nullptr;
};
