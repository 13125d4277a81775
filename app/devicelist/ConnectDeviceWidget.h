#pragma once

#include <QWidget>

// The common base of the two add-device forms (by IP and for USB cameras).
// It holds nothing; configMicChannelsCombobox prepares a form's
// channel-count row and is empty here. GUI thread only.
class ConnectDeviceWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ConnectDeviceWidget(QWidget *parent = nullptr);

    virtual void configMicChannelsCombobox();
};
