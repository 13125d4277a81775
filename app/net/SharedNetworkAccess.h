#pragma once

class QNetworkAccessManager;

// The one HTTP client that every device link of a thread shares.
//
// Qt gives each QNetworkAccessManager its own HTTP thread and its own pool
// of keep-alive connections (up to six per scheme, host and port). Camera
// links and polled microphone handlers send through this shared manager, so
// the program runs one HTTP thread and reuses connections across requests
// instead of one thread and one pool per link. Links never use the manager
// directly: they go through HttpLinkAccess, which keeps what must stay per
// link (credentials, cookies, the pending replies, a reset after a network
// failure).
//
// Thread: a manager may only be used by the thread that created it, so the
// manager is made per thread on first use. In the program every camera link
// and microphone handler lives on the GUI thread and shares one manager; an
// object living on another thread gets that thread's own manager.
// Ownership: the GUI thread's manager is a child of the application object
// (deleted with it); another thread's manager is deleted when that thread
// ends. Callers never delete it.
class SharedNetworkAccess
{
public:
    SharedNetworkAccess() = delete;

    // The calling thread's shared manager, made on first use.
    static QNetworkAccessManager *manager();
    // A reply of manager ended with network error 99. Qt 5's manager turns
    // every request away with that error while it believes the system to
    // be offline, and may keep believing it after the network is back; a new
    // manager starts out believing the network reachable. The shared manager
    // is set back to that starting belief, so the next requests are tried on
    // the network again (a request to a host that cannot be reached then
    // fails with its own error).
    static void noteNetworkFailure(QNetworkAccessManager *manager);
};
