#pragma once

#include <QString>

// Test seam for the addresses outside this computer that the usage
// reporters and the software updater reach: the collection host, the
// geolocation host, the analytics page, the port of the local web channel
// and the update server. Each is read from one
// environment variable; production leaves them unset and the configured
// values hold. tests/isolated.sh points them at a closed port on 127.0.0.1
// (and the web channel at port 0), so no test reaches another host.
//
// A set but unusable value is ignored with one log line, and the configured
// value holds. Stateless; any thread.
class OutsideAddressSeam
{
public:
    static constexpr const char *kCollectionHostVariable = "CAMVOX_COLLECTION_HOST";
    static constexpr const char *kGeolocationHostVariable = "CAMVOX_GEOLOCATION_HOST";
    static constexpr const char *kAnalyticsPageVariable = "CAMVOX_ANALYTICS_PAGE";
    static constexpr const char *kWebChannelPortVariable = "CAMVOX_WEBCHANNEL_PORT";
    // The software updater's server (an http or https address, as
    // pageAddress reads it).
    static constexpr const char *kUpdateServerVariable = "CAMVOX_UPDATE_SERVER";

    // "host" or "host:port" (for example "127.0.0.1:8080") from the
    // variable; empty when it is unset or holds no such text.
    static QString host(const char *variable);
    // An absolute http or https address from the variable (scheme, host,
    // optional port; no path); empty when unset or not such an address.
    static QString pageAddress(const char *variable);
    // A port 0..65535 from the variable; -1 when unset or no such number.
    static int port(const char *variable);
};
