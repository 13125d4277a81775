#pragma once

#include <QString>

// One row of exportIni: a settings entry (group, key, value as text) carried
// inside an exported settings package.
class ExportIniData
{
public:
    ExportIniData();

    unsigned int eid;   // row id
    QString groupName;  // settings group
    QString keyName;    // key within the group
    QString keyValue;   // value as text
};
