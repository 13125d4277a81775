#pragma once

#include <QString>

// One row of profileTb. The members are not declared in table order; the
// comment after each gives its column position in the table (1 = first),
// which is where the reads take it from.
class ProfileTb
{
public:
    ProfileTb();

    int pid;                            //  1, key, assigned by the database
    int profileOrder;                   //  2, NOT NULL UNIQUE
    int isCurrent;                      //  7
    QString profileName;                //  6
    int mode;                           //  3
    int layoutAuto;                     //  4
    int layoutManual;                   //  5
    int currentGroup;                   //  8
    int pauseVoiceTracking;             //  9
    int priorityDeviceId;               // 10
    int pinDeviceId;                    // 11
    QString layoutCustomData;           // 12
    QString layoutAutoAdvancedData1;    // 24
    QString layoutManualAdvancedData1;  // 26
    int mode2;                          // 13
    int layoutAuto2;                    // 14
    int layoutManual2;                  // 15
    int currentGroup2;                  // 16
    int pauseVoiceTracking2;            // 17
    int priorityDeviceId2;              // 18
    QString layoutCustomData2;          // 19
    QString layoutAutoAdvancedData2;    // 25
    QString layoutManualAdvancedData2;  // 27
    int currentOutput;                  // 20
    int outputSetting;                  // 21
    QString audioSetting1;              // 22
    QString audioSetting2;              // 23
};
