#pragma once

#include "foundation/PTZDevice.h"

#include <QList>
#include <QString>
#include <QStringList>

// The widget-free rules of the Active Position set-up: the fields of the
// set-up request for the camera setting tool, the readings taken from its
// reply, and the size check of a kept result. Pure; any thread.
class ActivePositionSetup
{
public:
    // Fields of "CMVX_Setup_Mic_Pos" for group `group` with microphone kind
    // `kind` (0 square, 1 and 2 round): cameraID, did, "5" (round) or "1"
    // (square), the sixth calibration value, the eleven first set-up values
    // and, for the square microphone, the four image texts. False (nothing
    // composed) when calibrationPara has fewer than 6 values or
    // calibrationPos fewer than 11.
    static bool requestFields(const PTZDevice &group, int kind, QStringList *fields);
    // The fields a set-up reply needs: 18 for the square microphone, 14 for
    // a round one.
    static int requiredReplyFields(int kind);
    // The readings for Calibration::startCalculation from a reply's fields
    // (enough fields assumed): round: [3]..[7] integers, [8]..[11] doubles,
    // [12], [13] integers; square: [3], [4], [6]..[13] integers.
    static QList<double> readings(const QStringList &fields, int kind);
    // "User input : " text: fields [2] to [13], each followed by ", ".
    static QString userInputText(const QStringList &fields);
    // A kept result list has 23 (round) or 27 (square) entries.
    static bool isResultSizeValid(int size) { return size == 23 || size == 27; }
    // A computed value as a decimal integer text, truncated toward zero; a
    // value that is not a number, or beyond the int range, reads 0.
    static int truncated(double value);
};
