#pragma once

#include "foundation/CoverageData.h"
#include "foundation/PTZDevice.h"

#include <QList>
#include <QString>

class DBManager;

// A handful of stored groups that the screen tests and the screenshot tool
// (tools/screens) share: network and USB cameras, mixed microphone brands,
// model texts and channel counts, presets and remarks, a name holding "<b>"
// and a non-Latin one, a 12-channel group with tracking modes and a remark
// too wide for its field, a Nureva group with a coverage map (an icon row and
// three areas). Every address is on loopback.
//
// store() writes them the way the program does: a settings file at the
// program version the window expects (else it starts over with a new
// database), then a fresh encrypted database in the data root, filled
// through DBManager. Call it only inside a temporary data root
// (CAMVOX_DATA_ROOT). GUI or main thread.
class FixtureGroups
{
public:
    // The version the window expects in BigData/appVersion.
    static const QString kAppVersion;

    // The records before storing (did 0), in the order they are added.
    static QList<PTZDevice> groups();
    // The coverage rows stored for the Nureva group `did`.
    static QList<CoverageData> coverage(unsigned int did);
    // Writes BigData/appVersion into the settings file.
    static void writeSettings();
    // Settings, a fresh database opened on `manager`, and every group added;
    // false (with a reason in *error when given) on any failure.
    static bool store(DBManager &manager, QString *error = nullptr);

    // Indexes into groups(), for readers that pick one.
    enum Index { BoardRoom, RichTextName, NonLatinUsb, TrainingUsb, LectureHall, Studio, SeminarRoom, Count };
};
