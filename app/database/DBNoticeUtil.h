#pragma once

#include <QObject>

// Change notifier of the device database. Its three flags are shared by all
// instances; noticeDBStatus turns the raised flags into signals.
class DBNoticeUtil : public QObject
{
    Q_OBJECT

public:
    enum NoitceDBChangeType {
        Insert = 0,
        Update = 1,
        Delete = 2
    };
    Q_ENUM(NoitceDBChangeType)

    explicit DBNoticeUtil(QObject *parent = nullptr);
    ~DBNoticeUtil() override;

    static bool insertDevice;
    static bool updateDevice;
    static bool deleteDevice;

    void setInsertDevice(bool on);
    void setUpdateDevice(bool on);
    void setDeleteDevice(bool on);
    void resetNoticeStatus();

    // Emits one signal per raised flag, then noticeChangeDevice when any was
    // raised; clears the flags in every case.
    void noticeDBStatus(bool notify);
    // Emits the signal of the given kind, then noticeChangeDevice; other
    // values emit nothing. The flags are untouched.
    void forceNoticeDBChange(NoitceDBChangeType type);

signals:
    void noticeInsertDevice();
    void noticeUpdateDevice();
    void noticeDeleteDevice();
    void noticeChangeDevice();
};
