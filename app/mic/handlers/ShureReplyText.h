#pragma once

#include <QString>

// Word tests on the upper-cased reply text of a Shure array.
//
// Replies are bracketed texts such as "< REP 05 AUTOMXR_GATE ON >"; each is
// recognised by the words it contains, not by its position. The functions
// here take one piece of text (a reply up to, not including, its ">") or the
// whole received text, and never keep state.
class ShureReplyText
{
public:
    // The model of a "< REP MODEL {...} >" reply within the text: the text
    // between the brace that follows "< REP MODEL " and the next "}",
    // trimmed. False when the text holds no complete model reply.
    static bool findModel(const QString &text, QString *model);

    // Repeated mute reports reduced to one copy each, moved to the front of
    // the text so that they are examined before every other report, the ON
    // report of a pair before its OFF report. The LED status pair is left
    // alone for the MXA310.
    static QString orderMuteReports(const QString &text, bool isMxa310);

    // The channel number of a gate report, counted from 1 as on the wire:
    // the first word after " REP " read as a decimal integer, 0 when it is
    // no number; -1 when the piece holds no " REP ".
    static int gateWireChannel(const QString &piece);

    // Whether a piece is a mute report, and whether it reports the
    // microphone system muted (the MXA310 reports through other words).
    static bool isMuteReport(const QString &piece, bool isMxa310);
    static bool reportsMuted(const QString &piece, bool isMxa310);

    // The mute control function a report names: "LOCAL", "LOGIC",
    // "DISABLED", or an empty text when it names none of them.
    static QString muteControlValue(const QString &piece);
};
