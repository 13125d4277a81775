#pragma once

#include <QString>

// Where the usage reporters and the analytics helper send and fetch things,
// each default defined once here. Every address is, in this order: the test
// seam (platform/OutsideAddressSeam.h) when it is set, the key of the group
// "BigData" of the given settings file when it holds text, the default.
//
// Keys of the group "BigData": "CollectionHost", "GeolocationHost",
// "TrackingID", "GA4PageAddress". Nothing here writes them.
// Stateless; any thread (each call opens its own QSettings).
class AnalyticsAddresses
{
public:
    // Host (optionally ":port") of the measurement-protocol endpoint; hits
    // go to "http://" + host + "/collect".
    static constexpr const char *kDefaultCollectionHost = "www.google-analytics.com";
    // Host of the IP-geolocation service; asked at "https://" + host + "/json/".
    static constexpr const char *kDefaultGeolocationHost = "ipapi.co";
    // The maker's web-analytics property identifier.
    static constexpr const char *kDefaultTrackingId = "UA-000000000-1";
    // Scheme, host and port of the server of the analytics page that the
    // helper program keeps loaded; also the only Origin the web channel
    // accepts.
    static constexpr const char *kDefaultAnalyticsPage = "https://analytics.brenacamvox.com";
    // The local web channel's TCP port on 127.0.0.1.
    static constexpr quint16 kDefaultWebChannelPort = 15241;

    static constexpr const char *kCollectionHostKey = "CollectionHost";
    static constexpr const char *kGeolocationHostKey = "GeolocationHost";
    static constexpr const char *kTrackingIdKey = "TrackingID";
    static constexpr const char *kAnalyticsPageKey = "GA4PageAddress";

    static QString collectionHost(const QString &settingsFile);
    static QString geolocationHost(const QString &settingsFile);
    // Without trailing slash, e.g. "https://analytics.brenacamvox.com".
    static QString analyticsPage(const QString &settingsFile);
    // The seam's port (0 in tests: any free port) or the default.
    static quint16 webChannelPort();
};
