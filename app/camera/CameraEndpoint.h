#pragma once

#include <QString>
#include <QtGlobal>

// Where the camera links send their requests: "http://" or "https://" and the
// camera's address, nothing else. A camera is reached on the schemes' own
// ports (80 and 443).
//
// The address must be a dotted IPv4 address before a URL is built from it,
// so text such as "1.2.3.4/x?y#" can never change the path, the query or the
// host of a request.
//
// Tests point every camera link at a fake camera on 127.0.0.1 with ephemeral
// ports through setPortOverride(); production never calls it.
class CameraEndpoint
{
public:
    // True when the text is a dotted IPv4 address without leading zeros.
    static bool isValidAddress(const QString &address);
    // "https://" or "http://" followed by the address (and the overriding
    // port when one is set); empty when the address is not valid.
    static QString baseUrl(const QString &address, bool https);

    // Test seam: the ports used instead of 80 and 443; 0 keeps the default.
    static void setPortOverride(quint16 httpPort, quint16 httpsPort);
    static void clearPortOverride();
};
