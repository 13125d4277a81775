/*
 * Carries the stored state of one group as a flat record: channel bindings, remarks, camera and
 * microphone access data, calibration, pictures and speaker settings. Code that works by channel
 * number goes through the accessors, and channelMember() and remarksMember() turn such a number
 * into a pointer to member; other code can use the public members directly. Identity rests on did
 * alone, so two records with the same did and different contents compare equal. The starting
 * values come from the member initialisers, and the metatype declaration at the end lets a record
 * travel in a QVariant.
 */
#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

// One group: a network PTZ camera linked to one microphone system, with
// everything the device database stores for it (its DeviceV2 row, its
// additionalData remarks row and its calibrationData row).
//
// A plain value: copied freely, no base class, no pointers. Every member is
// named after the column it mirrors (MicIP and venderId included) and every
// member is stored. The declaration order below is NOT the column order of
// DeviceV2: the database layer maps members to columns through DeviceColumns.
//
// Text members start as empty, non-null strings: a null QString binds as SQL
// NULL, which the NOT NULL columns refuse.
class PTZDevice
{
public:
    // Highest channel number. Channels count from 1, so a loop over all of them runs from n = 1
    // while n <= kChannelCount. Each chN and remarksN is declared by hand, so raising this value
    // calls for matching new members.
    static constexpr int kChannelCount = 128;

    // Defaulted, so a new record takes its values from the initialisers below. A member added
    // without one could leave an integer undefined, and would leave a text null.
    PTZDevice() = default;

    // Records are equal when their did is equal; nothing else is compared.
    bool operator==(const PTZDevice &other) const { return did == other.did; }
    // Lets a list be searched by group id without building a record. The type of the right-hand
    // side decides what is compared: a number is matched against did, a text against cameraIP.
    // Records that are not yet inserted share did 0, so a search for 0 matches whichever of them
    // comes first.
    bool operator==(unsigned int groupId) const { return did == groupId; }
    // Exact, case-sensitive comparison of cameraIP, without normalisation.
    bool operator==(const QString &ip) const { return cameraIP == ip; }
    // Orders by did, unsigned.
    bool operator<(const PTZDevice &other) const { return did < other.did; }

    // Channel binding N (1..128), i.e. chN; an empty text outside that range.
    QString channel(int n) const;
    // Sets chN; does nothing outside 1..128.
    void setChannel(int n, const QString &value);
    // Remark of channel N (1..128), i.e. remarksN; empty outside that range.
    QString remark(int n) const;
    // Sets remarksN; does nothing outside 1..128.
    void setRemark(int n, const QString &value);

    // The member chN / remarksN (1..128); nullptr outside that range.
    static QString PTZDevice::*channelMember(int n);
    // Gives a pointer to member, not a value: used as record.*p, it reaches the text inside that
    // record. For example, n = 3 gives &PTZDevice::remarks3, while n = 0 and n = 129 give nullptr.
    // Test for nullptr before use, as applying a null member pointer is undefined behaviour.
    static QString PTZDevice::*remarksMember(int n);

    // Identity of the group: 0 until the DeviceV2 row is inserted.
    quint32 did = 0;
    QString deviceName = QLatin1String("");
    QString cameraName = QLatin1String("");
    QString cameraAccount = QLatin1String("");
    // Travels with every copy of the record, as micPassword does, so a log line about a group has
    // to pick single members instead of dumping the record.
    QString cameraPassword = QLatin1String("");
    QString cameraIP = QLatin1String("");
    QString cameraMAC = QLatin1String("");
    // The microphone model as the microphone system reports it.
    QString port = QStringLiteral("2202");
    QString MicIP = QLatin1String("");
    QString linkState = QLatin1String("");
    // Channel N: camera preset, "#", human-tracking mode.
    QString ch1 = QLatin1String("");
    // The numbered members take the place of an array because each mirrors a column of its own.
    // With the form given above, a ch2 of "3#1" stands for preset 3 and human-tracking mode 1 on
    // channel 2.
    QString ch2 = QLatin1String("");
    QString ch3 = QLatin1String("");
    QString ch4 = QLatin1String("");
    QString ch5 = QLatin1String("");
    QString ch6 = QLatin1String("");
    QString ch7 = QLatin1String("");
    QString ch8 = QLatin1String("");
    QString ch9 = QLatin1String("");
    QString ch10 = QLatin1String("");
    QString ch11 = QLatin1String("");
    QString ch12 = QLatin1String("");
    QString ch13 = QLatin1String("");
    QString ch14 = QLatin1String("");
    QString ch15 = QLatin1String("");
    QString ch16 = QLatin1String("");
    QString ch17 = QLatin1String("");
    QString ch18 = QLatin1String("");
    QString ch19 = QLatin1String("");
    QString ch20 = QLatin1String("");
    QString ch21 = QLatin1String("");
    QString ch22 = QLatin1String("");
    QString ch23 = QLatin1String("");
    QString ch24 = QLatin1String("");
    QString ch25 = QLatin1String("");
    QString ch26 = QLatin1String("");
    QString ch27 = QLatin1String("");
    QString ch28 = QLatin1String("");
    QString ch29 = QLatin1String("");
    QString ch30 = QLatin1String("");
    QString ch31 = QLatin1String("");
    QString ch32 = QLatin1String("");
    QString ch33 = QLatin1String("");
    QString ch34 = QLatin1String("");
    QString ch35 = QLatin1String("");
    QString ch36 = QLatin1String("");
    QString ch37 = QLatin1String("");
    QString ch38 = QLatin1String("");
    QString ch39 = QLatin1String("");
    QString ch40 = QLatin1String("");
    QString ch41 = QLatin1String("");
    QString ch42 = QLatin1String("");
    QString ch43 = QLatin1String("");
    QString ch44 = QLatin1String("");
    QString ch45 = QLatin1String("");
    QString ch46 = QLatin1String("");
    QString ch47 = QLatin1String("");
    QString ch48 = QLatin1String("");
    QString ch49 = QLatin1String("");
    QString ch50 = QLatin1String("");
    QString ch51 = QLatin1String("");
    QString ch52 = QLatin1String("");
    QString ch53 = QLatin1String("");
    QString ch54 = QLatin1String("");
    QString ch55 = QLatin1String("");
    QString ch56 = QLatin1String("");
    QString ch57 = QLatin1String("");
    QString ch58 = QLatin1String("");
    QString ch59 = QLatin1String("");
    QString ch60 = QLatin1String("");
    QString ch61 = QLatin1String("");
    QString ch62 = QLatin1String("");
    QString ch63 = QLatin1String("");
    QString ch64 = QLatin1String("");
    QString ch65 = QLatin1String("");
    QString ch66 = QLatin1String("");
    QString ch67 = QLatin1String("");
    QString ch68 = QLatin1String("");
    QString ch69 = QLatin1String("");
    QString ch70 = QLatin1String("");
    QString ch71 = QLatin1String("");
    QString ch72 = QLatin1String("");
    QString ch73 = QLatin1String("");
    QString ch74 = QLatin1String("");
    QString ch75 = QLatin1String("");
    QString ch76 = QLatin1String("");
    QString ch77 = QLatin1String("");
    QString ch78 = QLatin1String("");
    QString ch79 = QLatin1String("");
    QString ch80 = QLatin1String("");
    QString ch81 = QLatin1String("");
    QString ch82 = QLatin1String("");
    QString ch83 = QLatin1String("");
    QString ch84 = QLatin1String("");
    QString ch85 = QLatin1String("");
    QString ch86 = QLatin1String("");
    QString ch87 = QLatin1String("");
    QString ch88 = QLatin1String("");
    QString ch89 = QLatin1String("");
    QString ch90 = QLatin1String("");
    QString ch91 = QLatin1String("");
    QString ch92 = QLatin1String("");
    QString ch93 = QLatin1String("");
    QString ch94 = QLatin1String("");
    QString ch95 = QLatin1String("");
    QString ch96 = QLatin1String("");
    QString ch97 = QLatin1String("");
    QString ch98 = QLatin1String("");
    QString ch99 = QLatin1String("");
    QString ch100 = QLatin1String("");
    QString ch101 = QLatin1String("");
    QString ch102 = QLatin1String("");
    QString ch103 = QLatin1String("");
    QString ch104 = QLatin1String("");
    QString ch105 = QLatin1String("");
    QString ch106 = QLatin1String("");
    QString ch107 = QLatin1String("");
    QString ch108 = QLatin1String("");
    QString ch109 = QLatin1String("");
    QString ch110 = QLatin1String("");
    QString ch111 = QLatin1String("");
    QString ch112 = QLatin1String("");
    QString ch113 = QLatin1String("");
    QString ch114 = QLatin1String("");
    QString ch115 = QLatin1String("");
    QString ch116 = QLatin1String("");
    QString ch117 = QLatin1String("");
    QString ch118 = QLatin1String("");
    QString ch119 = QLatin1String("");
    QString ch120 = QLatin1String("");
    QString ch121 = QLatin1String("");
    QString ch122 = QLatin1String("");
    QString ch123 = QLatin1String("");
    QString ch124 = QLatin1String("");
    QString ch125 = QLatin1String("");
    QString ch126 = QLatin1String("");
    QString ch127 = QLatin1String("");
    // Last binding, with the number kChannelCount. channel(129) returns an empty text and does not
    // run on into chNum.
    QString ch128 = QLatin1String("");
    // Held as text, so code that counts with it has to convert it first. The empty starting value
    // is no number: toInt() returns 0 for it and sets its ok flag to false.
    QString chNum = QLatin1String("");
    // A time kept as text, like goBackDefaultTime. After toInt(), only the ok flag tells an empty
    // value from a stored "0", as both give 0.
    QString goPresetTime = QLatin1String("");
    QString goBackDefaultTime = QLatin1String("");
    // A text here but an int in DeviceTb, where it starts at -1. Moving a value between the two
    // needs a conversion, and the empty text needs a rule of its own, since toInt() would make it
    // 0 and not -1.
    QString connectType = QLatin1String("");
    QString uniqueID = QLatin1String("");
    QString cameraID = QLatin1String("");
    // Starts empty, unlike supportAutoFocus, which starts as "0". A comparison with "0" therefore
    // fails on a new record here but holds there.
    QString supportTracking = QLatin1String("");
    QString supportTrackingMode = QLatin1String("");
    QString maxModeValue = QLatin1String("");
    QString remoteControl = QLatin1String("");
    QString modePage = QLatin1String("");
    QString productId = QLatin1String("");
    QString venderId = QLatin1String("");
    // Key of the additionalData row; equals did once that row was read or created.
    quint32 aid = 0;
    // remarksN belongs to the same channel as chN but is stored in the additionalData row, not
    // with the DeviceV2 columns. A change to both the binding and the remark of channel 5 thus
    // touches ch5 and remarks5 in two different rows.
    QString remarks1 = QLatin1String("");
    QString remarks2 = QLatin1String("");
    QString remarks3 = QLatin1String("");
    QString remarks4 = QLatin1String("");
    QString remarks5 = QLatin1String("");
    QString remarks6 = QLatin1String("");
    QString remarks7 = QLatin1String("");
    QString remarks8 = QLatin1String("");
    QString remarks9 = QLatin1String("");
    QString remarks10 = QLatin1String("");
    QString remarks11 = QLatin1String("");
    QString remarks12 = QLatin1String("");
    QString remarks13 = QLatin1String("");
    QString remarks14 = QLatin1String("");
    QString remarks15 = QLatin1String("");
    QString remarks16 = QLatin1String("");
    QString remarks17 = QLatin1String("");
    QString remarks18 = QLatin1String("");
    QString remarks19 = QLatin1String("");
    QString remarks20 = QLatin1String("");
    QString remarks21 = QLatin1String("");
    QString remarks22 = QLatin1String("");
    QString remarks23 = QLatin1String("");
    QString remarks24 = QLatin1String("");
    QString remarks25 = QLatin1String("");
    QString remarks26 = QLatin1String("");
    QString remarks27 = QLatin1String("");
    QString remarks28 = QLatin1String("");
    QString remarks29 = QLatin1String("");
    QString remarks30 = QLatin1String("");
    QString remarks31 = QLatin1String("");
    QString remarks32 = QLatin1String("");
    QString remarks33 = QLatin1String("");
    QString remarks34 = QLatin1String("");
    QString remarks35 = QLatin1String("");
    QString remarks36 = QLatin1String("");
    QString remarks37 = QLatin1String("");
    QString remarks38 = QLatin1String("");
    QString remarks39 = QLatin1String("");
    QString remarks40 = QLatin1String("");
    QString remarks41 = QLatin1String("");
    QString remarks42 = QLatin1String("");
    QString remarks43 = QLatin1String("");
    QString remarks44 = QLatin1String("");
    QString remarks45 = QLatin1String("");
    QString remarks46 = QLatin1String("");
    QString remarks47 = QLatin1String("");
    QString remarks48 = QLatin1String("");
    QString remarks49 = QLatin1String("");
    QString remarks50 = QLatin1String("");
    QString remarks51 = QLatin1String("");
    QString remarks52 = QLatin1String("");
    QString remarks53 = QLatin1String("");
    QString remarks54 = QLatin1String("");
    QString remarks55 = QLatin1String("");
    QString remarks56 = QLatin1String("");
    QString remarks57 = QLatin1String("");
    QString remarks58 = QLatin1String("");
    QString remarks59 = QLatin1String("");
    QString remarks60 = QLatin1String("");
    QString remarks61 = QLatin1String("");
    QString remarks62 = QLatin1String("");
    QString remarks63 = QLatin1String("");
    QString remarks64 = QLatin1String("");
    QString remarks65 = QLatin1String("");
    QString remarks66 = QLatin1String("");
    QString remarks67 = QLatin1String("");
    QString remarks68 = QLatin1String("");
    QString remarks69 = QLatin1String("");
    QString remarks70 = QLatin1String("");
    QString remarks71 = QLatin1String("");
    QString remarks72 = QLatin1String("");
    QString remarks73 = QLatin1String("");
    QString remarks74 = QLatin1String("");
    QString remarks75 = QLatin1String("");
    QString remarks76 = QLatin1String("");
    QString remarks77 = QLatin1String("");
    QString remarks78 = QLatin1String("");
    QString remarks79 = QLatin1String("");
    QString remarks80 = QLatin1String("");
    QString remarks81 = QLatin1String("");
    QString remarks82 = QLatin1String("");
    QString remarks83 = QLatin1String("");
    QString remarks84 = QLatin1String("");
    QString remarks85 = QLatin1String("");
    QString remarks86 = QLatin1String("");
    QString remarks87 = QLatin1String("");
    QString remarks88 = QLatin1String("");
    QString remarks89 = QLatin1String("");
    QString remarks90 = QLatin1String("");
    QString remarks91 = QLatin1String("");
    QString remarks92 = QLatin1String("");
    QString remarks93 = QLatin1String("");
    QString remarks94 = QLatin1String("");
    QString remarks95 = QLatin1String("");
    QString remarks96 = QLatin1String("");
    QString remarks97 = QLatin1String("");
    QString remarks98 = QLatin1String("");
    QString remarks99 = QLatin1String("");
    QString remarks100 = QLatin1String("");
    QString remarks101 = QLatin1String("");
    QString remarks102 = QLatin1String("");
    QString remarks103 = QLatin1String("");
    QString remarks104 = QLatin1String("");
    QString remarks105 = QLatin1String("");
    QString remarks106 = QLatin1String("");
    QString remarks107 = QLatin1String("");
    QString remarks108 = QLatin1String("");
    QString remarks109 = QLatin1String("");
    QString remarks110 = QLatin1String("");
    QString remarks111 = QLatin1String("");
    QString remarks112 = QLatin1String("");
    QString remarks113 = QLatin1String("");
    QString remarks114 = QLatin1String("");
    QString remarks115 = QLatin1String("");
    QString remarks116 = QLatin1String("");
    QString remarks117 = QLatin1String("");
    QString remarks118 = QLatin1String("");
    QString remarks119 = QLatin1String("");
    QString remarks120 = QLatin1String("");
    QString remarks121 = QLatin1String("");
    QString remarks122 = QLatin1String("");
    QString remarks123 = QLatin1String("");
    QString remarks124 = QLatin1String("");
    QString remarks125 = QLatin1String("");
    QString remarks126 = QLatin1String("");
    QString remarks127 = QLatin1String("");
    // Last remark, paired with ch128. remark(128) reads it, while setRemark(129, value) changes
    // nothing.
    QString remarks128 = QLatin1String("");
    // Starts as the text "0" and not empty, as selectCoverage does, so both convert to a number
    // even in a record that was never read from the database.
    QString supportAutoFocus = QStringLiteral("0");
    QString selectCoverage = QStringLiteral("0");
    // Key of the calibrationData row; equals did once that row was read.
    quint32 cid = 0;
    // The calibration texts come from the calibrationData row. While cid is still 0 that row has
    // not been read, so empty texts here do not prove that nothing is stored.
    QString calibrationState = QLatin1String("");
    QString calibrationPara = QLatin1String("");
    QString calibrationPos = QLatin1String("");
    // Pictures, stored in BLOB columns but held and bound as text.
    QString img1 = QLatin1String("");
    // A picture held in a QString has to be in a textual form, since raw image bytes would not
    // survive the conversion to UTF-16 and back. QString shares its data until one copy is
    // changed, so copying a record does not duplicate the pictures.
    QString img2 = QLatin1String("");
    QString img3 = QLatin1String("");
    QString imgLogo = QLatin1String("");
    QString centerPos = QLatin1String("");
    QString micUsername = QLatin1String("");
    // Empty when the group has no password of its own; for that case ConfiguredSecrets keeps one
    // default for Bosch and one for ClearOne.
    QString micPassword = QLatin1String("");
    // From here on the settings are signed integers, except channelPickupMicModel, and need no
    // conversion, unlike the number-like texts above.
    qint32 profileId = 0;
    // Refers to deviceTb.did, as the member of this name does in ManualSourceTb and
    // LiveModeSourceTb. It is a different key from this record's own did, which belongs to
    // DeviceV2. Passing it to operator==(unsigned int) would compile, yet compare it with the
    // wrong kind of id.
    qint32 deviceTbCamDid = 0;
    qint32 deviceTbMicDid = 0;
    qint32 channelPickup = 0;
    // Not every number starts at 0: this one, both multiple-speaker times and outputId have other
    // defaults. To reset a record, assign PTZDevice(), which restores them; setting the numbers to
    // 0 would not.
    qint32 intensityThreshold = 80;
    qint32 multipleSpeaker = 0;
    // Starts at 5000, as the quit time does, whereas farEndSpeakerTriggerTime starts at 0.
    qint32 multipleSpeakerTriggerTime = 5000;
    qint32 multipleSpeakerQuitTime = 5000;
    qint32 farEndSpeakerTriggerTime = 0;
    // Camera output, 1 or 2.
    qint32 outputId = 1;
    QString channelPickupMicModel = QLatin1String("");
    // Second camera reference, apart from deviceTbCamDid; code that looks for groups using a given
    // deviceTb row has to check both.
    qint32 deviceTbCamDid2 = 0;
    qint32 prioritization = 0;
    qint32 talkerPositionOnly = 0;
};

// Makes the type known to QVariant. It has to stand outside any namespace and after the complete
// class, and it relies on the public default constructor, copy constructor and destructor. Under
// Qt 5, queued signals that carry a record also need qRegisterMetaType().
Q_DECLARE_METATYPE(PTZDevice)
