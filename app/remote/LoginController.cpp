/*
 * Checks the credentials of a remote-control request and then carries out the command in its path.
 * service() picks one of two credential forms; each compares digests, reports the outcome to the
 * throttle and, once authorised, calls Run(), which emits the command's signal or reads state and
 * writes the reply. A Basic request in which Run() finds no command goes on to the static file
 * controller. The digests are built once in the constructor and only read afterwards, so
 * connection threads share them without a lock.
 */
#include "remote/LoginController.h"

#include "foundation/DeviceListLock.h"
#include "foundation/PTZDevice.h"
#include "remote/HttpRequest.h"
#include "remote/HttpResponse.h"
#include "remote/StaticFileController.h"

#include <QCryptographicHash>

#include <openssl/crypto.h>

namespace {

// Command replies are plain text, not the "text/html" every other answer
// of the Basic form carries: a reply repeats the request's path and query
// as sent, so read as a page it would let a crafted link put its own markup
// and script before a browser that holds the remote-control password.
// Remote controllers read the text alone; nothing relies on the type.
const QByteArray kReplyType = "text/plain; charset=UTF-8";

// Keeps what stands before the first zero byte: "abc\0def" becomes "abc", and text without a zero
// byte comes back whole. serviceBasic() passes both name and password through it before comparing
// them.
QByteArray upToZero(const QByteArray &text)
{
    const int zero = text.indexOf('\0');
    return zero < 0 ? text : text.left(zero);
}

// Text that is not a whole number, empty text included, gives 0, so a command without a readable
// group acts on group 0. A negative number passes through; groupState() answers it with
// "ErrorIndex".
int groupNumber(const QString &group)
{
    bool ok = false;
    const int value = group.toInt(&ok);
    return ok ? value : 0;
}

// Only empty text, "0" and "false" in any letter case read as false; other text, such as "off" or
// "00", reads as true.
bool readsAsTrue(const QString &text)
{
    return !(text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

// Hashes the UTF-8 bytes of each password, because a request delivers its password as bytes and
// sameDigest() hashes those as they are.
QMap<QString, QByteArray> digestsOf(const QMap<QString, QString> &users)
{
    QMap<QString, QByteArray> digests;
    for (auto it = users.cbegin(); it != users.cend(); ++it)
        digests.insert(it.key(), QCryptographicHash::hash(it.value().toUtf8(), QCryptographicHash::Sha256));
    return digests;
}

} // namespace

LoginController::LoginController(const QMap<QString, QString> &users,
                                 tideweb::StaticFileController *staticFileController, QObject *parent)
    : tideweb::HttpRequestHandler(parent), users(users), digests(digestsOf(users)),
      staticFileController(staticFileController)
{
}

QByteArray LoginController::digestOf(const QByteArray &secret)
{
    return QCryptographicHash::hash(secret, QCryptographicHash::Sha256);
}

bool LoginController::sameDigest(const QByteArray &given, const QByteArray &storedDigest)
{
    const QByteArray a = digestOf(given);
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes must agree first.
    // Hashing makes both 32 bytes whatever the password's length.
    return storedDigest.size() == a.size()
           && CRYPTO_memcmp(a.constData(), storedDigest.constData(), size_t(a.size())) == 0;
}

bool LoginController::sameSecret(const QByteArray &given, const QByteArray &stored)
{
    return sameDigest(given, digestOf(stored));
}

// The key must be the same peer address that recordFailure() and throttle.succeeded() use, or
// failures would never hold back their sender.
qint64 LoginController::holdTime(tideweb::HttpRequest &request)
{
    return throttle.holdTime(request.getPeerAddress());
}

QString LoginController::shownName(const QString &name) const
{
    if (name.isEmpty())
        return name;
    const auto account = users.constFind(name);
    if (account == users.cend() || account.value() == name)
        return QStringLiteral("(unknown account)");
    return name;
}

// Counts one failure per call, so a refused request must come here once only. The failure is
// recorded before the delay is worked out, so the logged wait already includes it.
void LoginController::recordFailure(const tideweb::HttpRequest &request, const QString &diagnostic)
{
    const QString peer = request.getPeerAddress();
    const int failures = throttle.failed(peer);
    request.diagnostic(diagnostic);
    QString text = QStringLiteral("LoginController: %1, peer=%2, failures=%3 within %4 s")
                       .arg(diagnostic, peer)
                       .arg(failures)
                       .arg(throttle.figures().windowMs / 1000);
    const qint64 delay = throttle.delayFor(failures);
    if (delay > 0)
        text += QStringLiteral(", next check after %1 ms").arg(delay);
    request.logLine("service", text);
}

void LoginController::service(tideweb::HttpRequest &request, tideweb::HttpResponse &response)
{
    // A request with no authorization at all gets the challenge without being counted as a
    // failure, so a browser's first request, sent before it asks for a password, adds nothing to
    // its wait.
    if (request.getHeader("authorization").isNull()) {
        ResponseNotLogin(response);
        return;
    }
    if (!request.getHeader("brenaCommand").isNull())
        serviceCommandForm(request, response);
    else
        serviceBasic(request, response);
}

void LoginController::serviceCommandForm(tideweb::HttpRequest &request, tideweb::HttpResponse &response)
{
    const QByteArray given = request.getHeader("authorization");
    const QString userName = QString::fromUtf8(request.getHeader("username"));
    bool authorised = false;
    // Without a user name the password of any account is enough. In the loop sameDigest() stands
    // left of ||, so an earlier match cannot short-circuit the later comparisons.
    if (userName.isEmpty()) {
        request.diagnostic(QStringLiteral("Authorization brenaCommand request from %1").arg(userName));
        // Every stored password is compared, so the time taken does not
        // tell which one matched.
        for (auto it = digests.cbegin(); it != digests.cend(); ++it)
            authorised = sameDigest(given, it.value()) || authorised;
    } else {
        const auto account = digests.constFind(userName);
        authorised = account != digests.cend() && sameDigest(given, account.value());
        if (authorised)
            request.diagnostic(QStringLiteral("Authorization brenaCommand request from %1").arg(shownName(userName)));
    }
    if (!authorised) {
        recordFailure(request, QStringLiteral("Fail to login brenaCommand request from %1:").arg(shownName(userName)));
        refuseCommandForm(response);
        return;
    }
    // Forgets the address's earlier failures, so occasional typing errors do not add up across
    // successful log-ins.
    throttle.succeeded(request.getPeerAddress());
    bool confirm = false;
    if (Run(QString::fromUtf8(request.getPath()), QString::fromUtf8(request.getParameter("group")), response,
            &confirm)
        && confirm)
        emit emitVerify(true);
}

void LoginController::refuseCommandForm(tideweb::HttpResponse &response)
{
    // A refused raw line gets nothing and loses its connection; over HTTP
    // the refusal is the 401 with its challenge, never an empty success.
    if (response.isRaw())
        response.setDropConnection();
    else
        ResponseNotLogin(response);
}

void LoginController::serviceBasic(tideweb::HttpRequest &request, tideweb::HttpResponse &response)
{
    // Skips the six characters of "Basic " and decodes the rest: "Basic dTpw" gives "u:p", which
    // splits into name "u" and password "p".
    const QByteArray decoded = QByteArray::fromBase64(request.getHeader("authorization").mid(6));
    // Holds for the 401 page and as the preset for static files; Run() replaces it for command
    // replies. Headers leave with the first body part, so it must be set before any write.
    response.setHeader("Content-Type", "text/html; charset=UTF-8");
    const QList<QByteArray> pieces = decoded.split(':');
    const bool hasColon = pieces.size() >= 2;
    // Without a colon the decoded text may be a password alone: it is not
    // written anywhere.
    const QString name = hasColon ? QString::fromUtf8(upToZero(pieces.at(0))) : QString();
    bool authorised = false;
    if (hasColon) {
        const auto account = digests.constFind(name);
        authorised = account != digests.cend() && sameDigest(upToZero(pieces.at(1)), account.value());
    }
    if (!authorised) {
        recordFailure(request, QStringLiteral("Fail to login request from %1").arg(shownName(name)));
        ResponseNotLogin(response);
        return;
    }
    throttle.succeeded(request.getPeerAddress());
    request.diagnosticOf([this, &name]() { return QStringLiteral("Authorization request from %1").arg(shownName(name)); });
    // Run() gets the path with its query, since the command usually stands there. When it returns
    // false it has written nothing, so the static file controller can still answer with this
    // response.
    bool confirm = false;
    if (!Run(QString::fromUtf8(request.getPathWithParam()), QString::fromUtf8(request.getParameter("Group")), response,
             &confirm)) {
        if (staticFileController)
            staticFileController->service(request, response);
        return;
    }
    if (confirm)
        emit emitVerify(true);
}

// Matching uses a lower-case copy, while the reply repeats the path as sent. The reply is written
// as a part that is not the last, so the response is still open on return. `confirm` is left
// untouched unless a command of the table matches, so callers preset it to false.
bool LoginController::Run(const QString &path, QString group, tideweb::HttpResponse &response, bool *confirm)
{
    const QString lower = path.toLower();
    // The group named in the path, when the parameters named none; only the
    // commands that take a group look for it.
    const auto groupOfPath = [&lower, &group]() {
        if (!group.isEmpty())
            return group;
        // "/?request=enable&group=3" splits into "/?request=enable" and "group=3", which gives
        // "3". A piece counts only when it begins with "group=".
        const QStringList pieces = lower.split(QLatin1Char('&'));
        for (const QString &piece : pieces) {
            if (piece.startsWith(QLatin1String("group=")))
                return piece.mid(6);
        }
        return QString();
    };
    // The command runs from the first "request=" (or, without one, the
    // first "request?") to the next '&' or the next such marker.
    QLatin1String marker("request=");
    int at = lower.indexOf(marker);
    if (at < 0) {
        marker = QLatin1String("request?");
        at = lower.indexOf(marker);
    }
    if (at < 0)
        return false;
    // For "/?request=pause&group=2" the marker is at 2, so start is 10; no second marker follows,
    // the '&' at 15 becomes the end, and the command is "pause".
    const int start = at + marker.size();
    int end = lower.indexOf(marker, start);
    if (end < 0)
        end = lower.size();
    const int ampersand = lower.indexOf(QLatin1Char('&'), start);
    if (ampersand >= 0 && ampersand < end)
        end = ampersand;
    const QStringRef command = lower.midRef(start, end - start);

    struct Pair
    {
        const char *word;
        bool enable;
        int id; // INT_MIN: the group number
        bool confirm;
    };
    // Words are compared whole, so "disable" cannot catch "disableall" and the order of rows is
    // free. Pause and disableall both emit (true, -1), resume (false, -1), enableall (true, -2);
    // "enable" with group 3 emits (true, 3).
    static const Pair pairs[] = {
        {"pause", true, -1, true},       {"resume", false, -1, true},  {"disableall", true, -1, true},
        {"enableall", true, -2, false},  {"disable", false, INT_MIN, false}, {"enable", true, INT_MIN, false},
    };
    for (const Pair &pair : pairs) {
        if (command == QLatin1String(pair.word)) {
            emit emitHttpRequest(pair.enable, pair.id == INT_MIN ? groupNumber(groupOfPath()) : pair.id);
            if (confirm)
                *confirm = pair.confirm;
            response.setHeader("Content-Type", kReplyType);
            response.write("Function is executed: " + path.toUtf8() + "\r\n", false);
            return true;
        }
    }
    // The two queries match anywhere inside the command, unlike the table's words. Neither word
    // contains the other, so their order does not matter. They emit no signal.
    if (command.contains(QLatin1String("querypausestatus"))) {
        response.setHeader("Content-Type", kReplyType);
        response.write(path.toUtf8() + " isPaused=" + (pauseFlag.load() ? "1" : "0") + "\r\n", false);
        return true;
    }
    if (command.contains(QLatin1String("querystatus"))) {
        response.setHeader("Content-Type", kReplyType);
        response.write(path.toUtf8() + " isEnabled=" + groupState(groupNumber(groupOfPath())) + "\r\n", false);
        return true;
    }
    return false;
}

QByteArray LoginController::groupState(int index) const
{
    // Taken before the pointer is loaded and held until the element has been read, so the bounds
    // check and the access see the same list. With four devices, indexes 0 to 3 are valid.
    DeviceListLock::Reading lock;
    const QList<PTZDevice> *list = deviceList.load();
    if (index < 0 || !list || index >= list->size())
        return "ErrorIndex";
    return readsAsTrue(list->at(index).linkState) ? "1" : "0";
}

void LoginController::ResponseNotLogin(tideweb::HttpResponse &response)
{
    // Status and challenge must precede the first write, which sends the headers. The challenge
    // makes a browser ask for a password; the last part ends the response.
    response.setStatus(401, "Unauthorized");
    response.setHeader("WWW-Authenticate", "Basic realm=\"Please login with any name and correct password\"");
    response.write("<html><body>", false);
    response.write("Fail to login", false);
    response.write("</body></html>", true);
}
