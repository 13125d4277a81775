#pragma once

#include <QString>
#include <QtGlobal>

class QNetworkReply;

// The most of a device's HTTP answer the program holds. Camera and
// polled-microphone answers are a few KiB; a reply that announces or
// delivers more than the cap is aborted at once and ends as a failed reply
// (error OperationCanceledError), with one log line that names the source
// and the cap. The reply never buffers more than about twice the cap, so a
// device that sends hundreds of megabytes costs neither memory nor
// event-loop time.
//
// Thread: the reply's thread (the GUI thread). Ownership: nothing is kept;
// the connections end with the reply.
class ReplySizeCap
{
public:
    // 256 KiB.
    static constexpr qint64 kDefaultCapBytes = 256 * 1024;

    ReplySizeCap() = delete;

    // Watches `reply` (call right after sending it). `source` names the
    // caller in the log line.
    static void watch(QNetworkReply *reply, const QString &source, qint64 capBytes = kDefaultCapBytes);
    // True when `reply` was aborted for its size.
    static bool wasCut(const QNetworkReply *reply);
};
