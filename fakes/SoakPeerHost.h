#pragma once

#include "SoakLatencyBook.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class FakeCamera;
class QTimer;
class SoakMicPeer;
class SoakTalkScheduler;
struct FakeCameraRequest;

// The soak peers in one object: per group the fake microphone system of the
// group's brand (or a black hole), one fake camera for every group, the
// talk schedule and the latency book; it runs the commands of the line
// protocol ("talk <periodMs>", "quiet", "report", "end <group> <way>",
// "back <group>", "quit").
//
// Group i has the device id firstDeviceId + i, the brand
// SoakBrandTable::brandOfGroup(i), and the camera account "group<id>"; the
// last blackHoled groups are black-holed, the first silent groups are live
// but never talk (a priority group that stays quiet). Channel k of a group is stored as
// "k+1#0" by the program side, so its talker should bring preset k to the
// camera (presetOfChannel).
//
// Everything listens on 127.0.0.1 (or the address of the options) with
// ephemeral ports.
class SoakPeerHost : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        int groups = 25;
        int blackHoled = 0;
        int silent = 0;
        int firstDeviceId = 201;
        QString cameraPassword = QStringLiteral("soak");
        // Where every fake listens: an address of 127.0.0.0/8.
        QHostAddress address = QHostAddress(QHostAddress::LocalHost);
    };

    // Bounds of the command line.
    static constexpr int kMaxGroups = 500;
    static constexpr int kMaxPeriodMs = 24 * 3600 * 1000;

    explicit SoakPeerHost(const Options &options, QObject *parent = nullptr);
    ~SoakPeerHost() override;

    // False (and the reason) for options out of range.
    static bool validate(const Options &options, QString *error);

    // Starts every fake; false (and the reason) on failure.
    bool start(QString *error);
    // The first output line's object ("ready", "camera", "groups").
    QJsonObject readyObject() const;

    // Runs one command; the answer object. *quit is set for "quit".
    QJsonObject execute(const QString &line, bool *quit = nullptr);

    static int presetOfChannel(int channel) { return channel; }

    int groupCount() const { return peers.size(); }
    int deviceId(int group) const { return opts.firstDeviceId + group; }
    SoakMicPeer *peer(int group) const { return peers.value(group); }
    FakeCamera *camera() const { return fakeCamera; }
    SoakTalkScheduler *scheduler() const { return talkSchedule; }
    SoakLatencyBook &book() { return latency; }

private:
    QJsonObject endOrReturn(const QStringList &words);
    void onTalkerChanged(int group, int from, int to);
    void onCameraRequest(const FakeCameraRequest &request);
    void trimRecords();

    Options opts;
    FakeCamera *fakeCamera = nullptr;
    QList<SoakMicPeer *> peers;
    SoakTalkScheduler *talkSchedule = nullptr;
    QTimer *housekeeping = nullptr;
    SoakLatencyBook latency;
};
