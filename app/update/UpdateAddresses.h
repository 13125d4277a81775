#pragma once

#include <QString>

// Where the software updater looks, each default defined once here. In the
// group "Update" of the given settings file: "ServerAddress" (the update
// server's base address, http or https, ending in "/") and
// "ReleaseNoteAddress" (the release-note document). A key without text, or
// with an address that is not http or https, leaves the default. The server
// address follows the test seam (platform/OutsideAddressSeam.h) when it is
// set. Nothing here writes the keys. Stateless; any thread.
class UpdateAddresses
{
public:
    static constexpr const char *kDefaultServer = "http://update.brenacamvox.com/";
    static constexpr const char *kDefaultReleaseNote =
        "https://www.brenacamvox.com/DownloadFile.aspx?n=CamvoxMacReleaseNote&t=ServiceDownload";
    static constexpr const char *kServerKey = "ServerAddress";
    static constexpr const char *kReleaseNoteKey = "ReleaseNoteAddress";

    // The base address, always ending in "/".
    static QString server(const QString &settingsFile);
    // server() + "Camvox/check4Update/update.cfg".
    static QString descriptionAddress(const QString &settingsFile);
    static QString releaseNote(const QString &settingsFile);
};
