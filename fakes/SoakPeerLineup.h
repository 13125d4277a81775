#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The line-up the soak peers announce in their first output line: the one
// fake camera and, per group, the microphone fake the group's link must
// reach. Read from the one-line JSON object
//   {"ready":true, "camera":{"host":..,"port":..},
//    "groups":[{"index":0,"deviceId":201,"brandText":"Shure MXA920",
//               "targetKey":"Shure","variant":-1,"host":"127.0.0.1",
//               "port":..,"channels":8,"blackHoled":false,
//               "cameraAccount":"group201","polled":false, ...}, ...]}
// Keys beyond these (accounts, an EW-DX or multicast detail) stay in the
// group's object for the rig to read.
class SoakPeerLineup
{
public:
    struct Group
    {
        int index = -1;
        int deviceId = 0;
        QString brandText;
        QString targetKey;
        int variant = -1;
        QString host;
        int port = 0;
        int channels = 0;
        bool blackHoled = false;
        QString cameraAccount;
        bool polled = false;
        QJsonObject object; // the whole group object, extra keys included
    };

    // False (and the reason) when the text is not a ready line that names a
    // camera and well-formed groups on loopback.
    bool parse(const QByteArray &line, QString *error);
    bool parse(const QJsonObject &object, QString *error);

    QString cameraHost() const { return camHost; }
    int cameraPort() const { return camPort; }
    QList<Group> groups() const { return groupList; }
    int groupCount() const { return groupList.size(); }
    int liveCount() const;
    // The group of a device id, or nullptr.
    const Group *group(int deviceId) const;

private:
    QString camHost;
    int camPort = 0;
    QList<Group> groupList;
};
