#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

// The places where the program's start can be pointed elsewhere through its
// environment, for running it under test on loopback. Each read gives the
// production value when its variable is unset; a variable that is set but
// not usable (not a port, a folder where a file is expected) gives the
// production value too and writes one log line naming it.
//
//   CAMVOX_HELPER_PROGRAM     the analytics helper program (a file)
//   CAMVOX_HANDOVER_PORT      UDP port of the session hand-over (56730)
//   CAMVOX_CAMERA_HTTP_PORT   port for every camera's http requests (80)
//   CAMVOX_CAMERA_HTTPS_PORT  port for every camera's https requests (443)
//   CAMVOX_MIC_PORTS          "brand key=port" pairs joined by ",": every
//                             microphone target is dialled on 127.0.0.1, on
//                             the listed port or its own (unset: the
//                             microphone's address and the target's port)
//   CAMVOX_RESTART_RECORD     a file to which each start appends its process
//                             id and a line feed (unset: none)
//
// Reads are stateless and may run on any thread; call them after logging
// has started so that the log line of a bad value lands in the log file.
class EntryEnvironment
{
public:
    static constexpr quint16 kHandOverPort = 56730;

    // The helper program to start: "/Applications/CamvoxGA4HttpServer.app"
    // on macOS, "CamvoxGA4HttpServer" beside the running program elsewhere.
    static QString helperProgram();
    static quint16 handOverPort();
    // 0: no override (the scheme's own port).
    static quint16 cameraHttpPort();
    static quint16 cameraHttpsPort();
    // Brand key -> loopback port; empty: production dialling.
    static QHash<QString, quint16> micPorts();
    // Empty: no record.
    static QString restartRecordFile();

    // A decimal port 1..65535, else 0.
    static quint16 parsePort(const QString &text);
    // The pairs of a CAMVOX_MIC_PORTS value; false when any pair is not
    // "key=port" with a non-empty key.
    static bool parseMicPorts(const QString &text, QHash<QString, quint16> *ports);

private:
    static quint16 portVariable(const char *name, quint16 production);
    static void reportIgnored(const char *name, const QString &value, const QString &why);
};
