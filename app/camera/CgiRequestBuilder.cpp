/*
 * Turns a dialect, a request kind and up to two numbers into a finished QNetworkRequest. build()
 * gets the text after the address from pathAndQuery(), sets it behind the base URL from
 * CameraEndpoint and adds the account header when the flag that comes back with the text says so.
 * An empty text means on this whole path that there is nothing to send. The methods only read what
 * the constructor stored, so they can be called in any order.
 */
#include "camera/CgiRequestBuilder.h"

#include "camera/CameraEndpoint.h"

#include <QNetworkRequest>
#include <QUrl>

namespace {

// The dialects are the model constants under other names, so a model type serves directly as the
// dialect argument.
constexpr int kStorks = HX_MODEL;
constexpr int kWebui = QV_MODEL;
constexpr int kCgiBin = JN_MODEL;

// Begins with "&" and so must follow a text that already has its "?" part: number 7 gives "&_=7".
QString cacheBreaker(quint32 number)
{
    return QStringLiteral("&_=") + QString::number(number);
}

const QString &deviceInfoQuery()
{
    // A function-local static: built at the first call and alive until the program ends, which is
    // why a reference can be returned.
    static const QString query =
        QStringLiteral("/cgi-bin?GetString=sys_name&real_ipv4&net_mac&sys_fw_version&ndi_camera_id");
    return query;
}

} // namespace

CgiRequestBuilder::CgiRequestBuilder(const QString &account, const QString &password, const QString &cameraIP)
    : account(account)
    , password(password)
    , cameraIP(cameraIP)
{
}

QByteArray CgiRequestBuilder::authorization() const
{
    // The two-argument arg() fills both places in one pass. With two chained calls, an account
    // that contains "%2" would have the password put into it.
    const QByteArray credentials = QStringLiteral("%1:%2").arg(account, password).toLocal8Bit();
    return QByteArrayLiteral("Basic ") + credentials.toBase64();
}

QString CgiRequestBuilder::pathAndQuery(int dialect, CGI_FUNCTION_TYPE kind, quint32 number, int first,
                                        int second, bool *withAuthorization) const
{
    // webui is the one dialect that starts without the header. The cases below can switch it on
    // but never off.
    bool auth = dialect != kWebui;
    QString text;
    switch (kind) {
    case CGI_GET_DEVICE_INFO:
        if (dialect == kStorks)
            text = QStringLiteral("/storks/?cmd=get_sys_stat");
        else if (dialect == kWebui)
            text = QStringLiteral("/webui?GetString=sys_cam_name,3,1&sys_serial,3,1&sys_fw_version,3,1&net_mac,3,1")
                   + cacheBreaker(number);
        else if (dialect == kCgiBin)
            text = deviceInfoQuery() + cacheBreaker(number);
        break;
    case CGI_AUTHENTICATION_QUERY:
        if (dialect == kStorks) {
            // The web root itself: the base URL alone. "/" stands for it here
            // so that an empty text keeps meaning "nothing to send".
            text = QStringLiteral("/");
        } else if (dialect == kWebui) {
            // The password travels in the query: percent-encoded, so that
            // "&", "#", "%", "+" or a blank neither end it nor add parameters.
            auth = true;
            // toPercentEncoding() encodes the UTF-8 bytes and returns plain ASCII, so fromLatin1()
            // loses nothing: "a&b" becomes "a%26b".
            text = QStringLiteral("/webui?Authenticate=")
                   + QString::fromLatin1(QUrl::toPercentEncoding(password)) + cacheBreaker(number);
        } else if (dialect == kCgiBin) {
            text = deviceInfoQuery() + QStringLiteral("&_=");
        }
        break;
    case CGI_SET_PRESET:
        if (dialect == kStorks)
            text = QStringLiteral("/storks/?cmd=load_preset:") + QString::number(first) + QStringLiteral("&_=");
        else if (dialect == kWebui)
            text = QStringLiteral("/webui?ActPreset=0,") + QString::number(first) + cacheBreaker(number);
        else if (dialect == kCgiBin)
            text = QStringLiteral("/cgi-bin?ActPreset=0,") + QString::number(first) + cacheBreaker(number);
        break;
    case CGI_GET_SMART_SHOT:
        // This kind does not test the dialect, so the flag has to be raised for webui, where it
        // starts as false.
        auth = true;
        text = QStringLiteral("/cgi-bin?Get=trk_smart_shot") + cacheBreaker(number);
        break;
    case CGI_SET_HUMAN_TRACKING:
    case CGI_SET_HUMAN_TRACKING_MODE:
    case CGI_GET_HUMAN_TRACKING_MAX_MODE:
    case CGI_GET_PTZ:
    case CGI_SET_UPDATE_DETECT:
    case CGI_GET_DETECT_NUM:
    case CGI_GET_TKD_ZONE:
    case CGI_SET_MOVE_TO_POSITION:
    case CGI_GET_PTZ_MOVING: {
        // Leaving the text empty makes build() return false. A dialect number other than the three
        // known ones passes this test and gets the cgi-bin form.
        if (dialect == kStorks || dialect == kWebui)
            break;
        auth = true;
        QString command;
        // Positive values are reduced to 1, while 0 and negative ones go out unchanged: 5 ends in
        // "trk_tracking_on,3,1".
        if (kind == CGI_SET_HUMAN_TRACKING)
            command = QStringLiteral("Set=trk_tracking_on,3,") + QString::number(first > 0 ? 1 : first);
        else if (kind == CGI_SET_HUMAN_TRACKING_MODE)
            command = QStringLiteral("Set=trk_mode,3,") + QString::number(first);
        else if (kind == CGI_GET_HUMAN_TRACKING_MAX_MODE)
            command = QStringLiteral("Get=trk_mode,0");
        else if (kind == CGI_GET_PTZ)
            command = QStringLiteral("Get=ptz_p,3&ptz_t,3&ptz_z,3");
        else if (kind == CGI_SET_UPDATE_DETECT)
            command = QStringLiteral("Set=trk_update_detect,3,1");
        else if (kind == CGI_GET_DETECT_NUM)
            command = QStringLiteral("Get=trk_detect_num,3");
        else if (kind == CGI_GET_TKD_ZONE)
            command = QStringLiteral("GetTrackingDetectZone=") + QString::number(first);
        else if (kind == CGI_SET_MOVE_TO_POSITION)
            command = QStringLiteral("SetString=MoveToClickPosition,[%1,%2]").arg(first).arg(second);
        else
            command = QStringLiteral("Get=ptz_moving");
        // A move to 120 and 45 with number 7 gives
        // "/cgi-bin?SetString=MoveToClickPosition,[120,45]&_=7".
        text = QStringLiteral("/cgi-bin?") + command + cacheBreaker(number);
        break;
    }
    default:
        break;
    }
    // The pointer may be null for a caller that wants only the text.
    if (withAuthorization)
        *withAuthorization = auth;
    return text;
}

bool CgiRequestBuilder::build(int dialect, CGI_FUNCTION_TYPE kind, bool https, quint32 number,
                              QNetworkRequest *request, int first, int second) const
{
    bool withAuthorization = false;
    QString path = pathAndQuery(dialect, kind, number, first, second, &withAuthorization);
    if (path.isEmpty() || !request)
        return false;
    const QString base = CameraEndpoint::baseUrl(cameraIP, https);
    if (base.isEmpty())
        return false;
    if (path == QLatin1String("/"))
        path.clear();
    const QUrl url(base + path, QUrl::TolerantMode);
    if (!url.isValid())
        return false;
    // Assembled in a local object and assigned last, so no failing return can leave the caller
    // with half a request.
    QNetworkRequest built(url);
    // Setting the header by hand sends the account with the first request, without waiting for the
    // server to answer 401 and ask for it.
    if (withAuthorization)
        built.setRawHeader(QByteArrayLiteral("Authorization"), authorization());
    *request = built;
    return true;
}
