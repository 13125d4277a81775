#pragma once

// One row of coverageData: the microphone icon (coverageIdx -1) or one of the
// eight coverage areas (0 to 7) that the user draws on the coverage map of a
// group, per profile. An area whose edges are all 0 is not drawn yet.
class CoverageData
{
public:
    CoverageData();

    int cvid;          // row id; real only in rows read from the table
    int profileId;     // profile the row belongs to
    unsigned int did;  // the group's DeviceV2 id
    int coverageIdx;   // -1 microphone icon, 0..7 coverage areas
    int left;          // edges in coverage-map pixels
    int right;
    int top;
    int bottom;
};
