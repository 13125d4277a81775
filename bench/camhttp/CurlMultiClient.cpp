/*
 * Runs HTTP GETs by passing socket and timer events between curl and the Qt event loop. get()
 * registers a Transfer under its easy handle and calls act(), which lets curl work and then has
 * finishDone() deliver whatever has ended. While working, curl calls back into watch() and the
 * timer, and their later signals lead to act() again. The transfers map owns each Transfer until
 * it ends; the watches map holds the notifiers of the sockets curl has open.
 */
#include "CurlMultiClient.h"

#include <QSocketNotifier>
#include <QTimer>

namespace {

void initialiseOnce()
{
    // A static local is initialised once per process, even when several threads create clients.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    Q_UNUSED(done)
}

bool hasHeader(const QList<QByteArray> &lines, const QByteArray &name)
{
    for (const QByteArray &line : lines) {
        // The colon is part of the match: "accept: text/html" counts as Accept, "Accept-Language:
        // en" does not.
        if (line.toLower().startsWith(name.toLower() + ':'))
            return true;
    }
    return false;
}

} // namespace

CurlMultiClient::CurlMultiClient(QObject *parent)
    : QObject(parent)
{
    initialiseOnce();
    multi = curl_multi_init();
    curl_multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &CurlMultiClient::socketCallback);
    curl_multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &CurlMultiClient::timerCallback);
    curl_multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this]() { act(CURL_SOCKET_TIMEOUT, 0); });
}

CurlMultiClient::~CurlMultiClient()
{
    // Transfers still running are dropped without calling their done. Easy handles leave the multi
    // handle before it is cleaned up, and the watches go last because curl may still report
    // sockets while it closes connections.
    for (auto it = transfers.begin(); it != transfers.end(); ++it) {
        curl_multi_remove_handle(multi, it.key());
        curl_easy_cleanup(it.key());
        curl_slist_free_all(it.value()->headers);
        delete it.value();
    }
    transfers.clear();
    curl_multi_cleanup(multi);
    for (const Watch &w : qAsConst(watches)) {
        delete w.read;
        delete w.write;
    }
}

void CurlMultiClient::get(const QByteArray &url, const QList<QByteArray> &headerLines, Done done)
{
    CURL *easy = curl_easy_init();
    auto *transfer = new Transfer;
    transfer->done = std::move(done);
    for (const QByteArray &line : headerLines)
        transfer->headers = curl_slist_append(transfer->headers, line.constData());
    // curl's own Accept line goes unless the caller sends one.
    if (!hasHeader(headerLines, "Accept"))
        transfer->headers = curl_slist_append(transfer->headers, "Accept:");
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    // curl does not copy the header list, so the Transfer keeps it until the request has ended.
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlMultiClient::writeCallback);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http");
    // Registered before act() runs, since a request that fails at once is finished there. The
    // caller's done can therefore run before get() returns.
    transfers.insert(easy, transfer);
    curl_multi_add_handle(multi, easy);
    // Start at once: a kept-alive connection carries the request before
    // get() returns.
    act(CURL_SOCKET_TIMEOUT, 0);
}

size_t CurlMultiClient::writeCallback(char *data, size_t size, size_t count, void *transfer)
{
    // Returning any count other than the one received would make curl abort the transfer.
    static_cast<Transfer *>(transfer)->body.append(data, int(size * count));
    return size * count;
}

int CurlMultiClient::timerCallback(CURLM *, long timeoutMs, void *client)
{
    auto *self = static_cast<CurlMultiClient *>(client);
    // A negative timeout means no timer is wanted. A timeout of 0 also goes through the event
    // loop, because curl must not be re-entered from its own callback.
    if (timeoutMs < 0)
        self->timer->stop();
    else
        self->timer->start(int(timeoutMs));
    return 0;
}

int CurlMultiClient::socketCallback(CURL *, curl_socket_t socket, int what, void *client, void *)
{
    static_cast<CurlMultiClient *>(client)->watch(socket, what);
    return 0;
}

void CurlMultiClient::watch(curl_socket_t socket, int what)
{
    // Creates an empty entry for a new socket. The reference is valid only until the entry is
    // removed below.
    Watch &w = watches[socket];
    if (what == CURL_POLL_REMOVE) {
        // Possibly from within the notifier's own signal: later.
        for (QSocketNotifier *notifier : {w.read, w.write}) {
            if (notifier) {
                // Disabled at once, because the deletion waits for the event loop and curl may
                // close the socket before that.
                notifier->setEnabled(false);
                notifier->deleteLater();
            }
        }
        watches.remove(socket);
        return;
    }
    const bool wantRead = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool wantWrite = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (wantRead && !w.read) {
        w.read = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        connect(w.read, &QSocketNotifier::activated, this, [this, socket]() { act(socket, CURL_CSELECT_IN); });
    }
    if (wantWrite && !w.write) {
        w.write = new QSocketNotifier(socket, QSocketNotifier::Write, this);
        connect(w.write, &QSocketNotifier::activated, this, [this, socket]() { act(socket, CURL_CSELECT_OUT); });
    }
    // Notifiers are switched rather than recreated: going from INOUT to IN leaves the write one
    // disabled, which would otherwise keep firing while the socket is writable.
    if (w.read)
        w.read->setEnabled(wantRead);
    if (w.write)
        w.write->setEnabled(wantWrite);
}

void CurlMultiClient::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(multi, socket, events, &running);
    finishDone();
}

void CurlMultiClient::finishDone()
{
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        // Handle and result are copied out, as the message is no longer valid once the handle is
        // removed.
        CURL *easy = message->easy_handle;
        const CURLcode result = message->data.result;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        Transfer *transfer = transfers.take(easy);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        if (!transfer)
            continue;
        curl_slist_free_all(transfer->headers);
        // Everything done needs is moved to locals and the Transfer freed first, so done may call
        // get() again. It must not delete this client, since the loop goes on to read the multi
        // handle.
        const Done done = std::move(transfer->done);
        const QByteArray body = transfer->body;
        delete transfer;
        // An answer of 200 that breaks off midway is reported as status 0, with curl's error and
        // the part of the body received.
        if (done)
            done(result == CURLE_OK ? status : 0, result, body);
    }
}
