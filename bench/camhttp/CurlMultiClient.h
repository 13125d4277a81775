#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>

#include <curl/curl.h>

#include <functional>

class QSocketNotifier;
class QTimer;

// A prototype of the device HTTP path on libcurl's multi interface, driven
// by the Qt event loop of its thread: curl tells which sockets to watch and
// when to call it back (socket and timer callbacks), QSocketNotifiers and a
// single-shot QTimer hand those events back to curl_multi_socket_action. No
// thread of its own, no hop: a request is written on the caller's thread
// from within get() as soon as curl can. Connections are kept alive in the
// multi handle's cache and reused per host and port.
//
// Plain http only in this prototype; over https the certificate would be
// pinned per host and port through CURLOPT_SSL_CTX_FUNCTION (an OpenSSL
// verify callback that compares the leaf's SHA-256 with the pin store).
//
// Thread: the thread it lives on; the callbacks run there.
class CurlMultiClient : public QObject
{
    Q_OBJECT

public:
    // HTTP status (0 when the transfer failed), curl's result, the body.
    using Done = std::function<void(long status, CURLcode result, const QByteArray &body)>;

    explicit CurlMultiClient(QObject *parent = nullptr);
    ~CurlMultiClient() override;

    // Sends a GET with exactly these header lines ("Name: value"; curl adds
    // only the Host line and the request line) and calls `done` once.
    void get(const QByteArray &url, const QList<QByteArray> &headerLines, Done done);
    int pending() const { return transfers.size(); }

private:
    struct Transfer
    {
        curl_slist *headers = nullptr;
        QByteArray body;
        Done done;
    };
    struct Watch
    {
        QSocketNotifier *read = nullptr;
        QSocketNotifier *write = nullptr;
    };

    static int socketCallback(CURL *easy, curl_socket_t socket, int what, void *client, void *socketData);
    static int timerCallback(CURLM *multi, long timeoutMs, void *client);
    static size_t writeCallback(char *data, size_t size, size_t count, void *transfer);

    void watch(curl_socket_t socket, int what);
    void act(curl_socket_t socket, int events);
    void finishDone();

    CURLM *multi = nullptr;
    QTimer *timer = nullptr;
    QHash<curl_socket_t, Watch> watches;
    QHash<CURL *, Transfer *> transfers;
};
