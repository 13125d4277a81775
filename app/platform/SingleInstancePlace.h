#pragma once

#include <QString>

// Where the single-instance server of one user account listens: the user's
// cache folder (QStandardPaths::CacheLocation), "/" and a fixed id. Only
// instances of the same account look there.
//
// Stateless; GUI thread (the application object names the cache folder).
class SingleInstancePlace
{
public:
    static constexpr const char *kServerId = "98485c24-bc94-11ec-8422-0242ac120002";

    static QString cacheFolder();
    static QString serverName();
    // Before listening, once no running instance answered: creates the
    // cache folder for its owner alone (0700) when it is missing, and
    // removes a server socket file left behind by an instance that ended
    // abnormally. False when the folder cannot be made.
    static bool prepare();
};
