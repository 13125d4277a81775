#pragma once

#include <QString>

// One beamforming unit of a ClearOne system that answered its level-label
// query: the unit id and the label, both as received.
struct BnnItem
{
    QString unitId;
    QString label;
};
