#pragma once

#include "camera/CgiFunctionType.h"

#include <QByteArray>
#include <QString>

class QNetworkRequest;

// Builds the HTTP GET requests of one camera in its three URL dialects
// (1 storks, 2 webui, 3 cgi-bin).
//
// Where the dialect calls for it, the request carries the header
// "Authorization: Basic ..." of the camera account, and most queries end in a
// cache-breaker "&_=" and a number that the caller draws for each request.
// The cgi-bin-only kinds (8, 9, 11, 16, 36 to 40) are built for any dialect
// except storks and webui; the smart-shot query (35) for every dialect.
//
// The object holds the camera password; nothing here writes it anywhere.
class CgiRequestBuilder
{
public:
    CgiRequestBuilder(const QString &account, const QString &password, const QString &cameraIP);

    // "Basic " and the Base64 text of "account:password" in the local 8-bit
    // encoding.
    QByteArray authorization() const;

    // Path and query of one request (without scheme and address), or an
    // empty text when the dialect does not send that kind. first and second
    // are the kind's numbers: the preset, the tracking value or mode, the
    // zone count, or x and y. *withAuthorization tells whether the request
    // carries the "Authorization" header.
    QString pathAndQuery(int dialect, CGI_FUNCTION_TYPE kind, quint32 number, int first, int second,
                         bool *withAuthorization) const;

    // The whole request; false (and *request untouched) when nothing is to
    // be sent: the kind is not one of the dialect's, or the camera address is
    // not a valid address.
    bool build(int dialect, CGI_FUNCTION_TYPE kind, bool https, quint32 number, QNetworkRequest *request,
               int first = 0, int second = 0) const;

private:
    QString account;
    QString password;
    QString cameraIP;
};
