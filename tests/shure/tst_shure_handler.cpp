// The Shure handler driven directly: wire texts in, reports out.

#include "MicLogCapture.h"
#include "MicSignalTape.h"
#include "ShureFocusFollower.h"
#include "mic/handlers/ShureMicHandler.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Builds the 128 entries the handler expects, indexed from 0: a listed channel 7 becomes "8#0",
// and a channel without preset is "0#0".
QList<QString> channelList(const QList<int> &withPreset)
{
    QList<QString> list;
    for (int channel = 0; channel < 128; ++channel)
        list << (withPreset.contains(channel) ? QStringLiteral("%1#0").arg(channel + 1) : QStringLiteral("0#0"));
    return list;
}

// Skipping empty parts matters for empty text: it gives an empty list, where a kept empty part
// would convert to 0 and stand for channel 0.
QList<int> intList(const QString &text)
{
    QList<int> list;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        list << part.toInt();
    return list;
}

// An empty list gives empty text, which is how the rows write "no gate open".
QString joined(const QList<int> &list)
{
    QStringList parts;
    for (int value : list)
        parts << QString::number(value);
    return parts.join(QLatin1Char(','));
}

// What an option change sends when it takes effect. The text must match the handler's queries byte
// for byte.
const QByteArray kGateQueries = "< GET 0 AUTOMIX_GATE_OUT_EXT_SIG >< GET 00 AUTOMXR_GATE >< GET 0 SPEAK_LIST_STATUS >";

} // namespace

// Feeds text straight into the handler and reads the result as soon as the call returns, so no
// test here waits for a network or a timer. Each row and test builds its own handler, so no state
// carries over.
class TestShureHandler : public QObject
{
    Q_OBJECT

private slots:
    void wireText_data();
    void wireText();
    void modelReply_data();
    void modelReply();
    void startBurst();
    void stopKeepsTalkerPositionOnly();
    void optionChanges_data();
    void optionChanges();
    void muteControl();
    void carriedTextIsCapped();
    void consoleAndReceivedLog();
    void noLinkSendsNothing();
};

// Each row first feeds the setup texts, whose reports are thrown away, then sets the focused
// channel and feeds the texts under test. Presets, focused, expected and openAfter count channels
// from 0, while the wire texts count from 1, so report 05 is channel 4. A focused value of -1
// means no focus. A log fragment must be logged exactly once; an empty one means that no data
// error may be logged.
void TestShureHandler::wireText_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("pickup");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("positionOnly");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QString>("presets");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<int>("focused");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("openAfter");
    QTest::addColumn<QString>("logFragment");

    const QString m = QStringLiteral("MXA920");
    const QStringList none;
    const QString invalid = QStringLiteral("invalid data=");
    const QString positionError = QStringLiteral("Receive Active Position command error!!!");
    const QString rateAck = QStringLiteral("< REP TALKER_POSITION_RATE 200 >");
    const QString gate5 = QStringLiteral("< REP 05 AUTOMXR_GATE ON >");
    // Opens channels 4, 6 and 7, so that a closing gate leaves two candidates for the focus.
    const QString gates578 = QStringLiteral("< REP 05 AUTOMXR_GATE ON >< REP 07 AUTOMXR_GATE ON >< REP 08 AUTOMXR_GATE ON >");
    const QString sample = QStringLiteral("< SAMPLE TALKER_POSITIONS 3 0 100 200 300 0 >");
    const QString sampleArea2 = QStringLiteral("< SAMPLE TALKER_POSITIONS 3 2 100 200 300 0 >");

    // ---- Automixer gate reports -------------------------------------------
    QTest::newRow("gate on, nothing focused (lower case)")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< rep 05 automxr_gate on >"}
        << QStringList{"sig 4 on", "state 4 2"} << "4" << "";
    // The setup has opened channel 4, but the focus is reset to -1 before the text. The repeat is
    // therefore reported in full, and the channel is still listed only once.
    QTest::newRow("same gate on again")
        << m << 0 << 0 << false << false << "" << QStringList{gate5} << -1 << QStringList{gate5}
        << QStringList{"sig 4 on", "state 4 2"} << "4" << "";
    // A gate that opens during mute is not even listed as open, so it cannot take the focus later
    // when another gate closes.
    QTest::newRow("gate on while muted")
        << m << 0 << 0 << false << true << "" << none << -1 << QStringList{gate5} << QStringList{} << "" << "";
    // Channel 2 holds the focus and has a preset, so the newcomer is signalled and listed but gets
    // no state report.
    QTest::newRow("gate on, focused channel has a preset")
        << m << 0 << 0 << false << false << "2" << none << 2 << QStringList{gate5} << QStringList{"sig 4 on"} << "4"
        << "";
    // A focused channel without preset gives way. Its off report must come first, because the
    // follower accepts a new focus only when none is held.
    QTest::newRow("gate on, focused channel without preset")
        << m << 0 << 0 << false << false << "" << none << 2 << QStringList{gate5}
        << QStringList{"sig 4 on", "state 2 1", "state 4 2"} << "4" << "";
    // Closing channel 4 leaves 6 and 7 open. Channel 6 is passed over because it has no preset, so
    // 7 gets the focus.
    QTest::newRow("gate off: focus to first open gate with a preset")
        << m << 0 << 0 << false << false << "7" << QStringList{gates578} << 4
        << QStringList{"< REP 05 AUTOMXR_GATE OFF >"} << QStringList{"sig 4 off", "state 4 1", "state 7 2"} << "6,7"
        << "";
    // With no preset on either channel the choice falls back to the first open one, 6.
    QTest::newRow("gate off: focus to first open gate")
        << m << 0 << 0 << false << false << "" << QStringList{gates578} << 4
        << QStringList{"< REP 05 AUTOMXR_GATE OFF >"} << QStringList{"sig 4 off", "state 4 1", "state 6 2"} << "6,7"
        << "";
    // The focus is on channel 6, so closing channel 4 only removes it from the list.
    QTest::newRow("gate off of an unfocused channel")
        << m << 0 << 0 << false << false << "" << QStringList{"< REP 05 AUTOMXR_GATE ON >< REP 07 AUTOMXR_GATE ON >"}
        << 6 << QStringList{"< REP 05 AUTOMXR_GATE OFF >"} << QStringList{"sig 4 off"} << "6" << "";
    QTest::newRow("gate off of the last open gate")
        << m << 0 << 0 << false << false << "" << QStringList{gate5} << 4
        << QStringList{"< REP 05 AUTOMXR_GATE OFF >"} << QStringList{"sig 4 off", "state 4 1"} << "" << "";
    // Closing must get through during mute, or the focus would stay on a channel whose gate is
    // shut.
    QTest::newRow("gate off is reported while muted")
        << m << 0 << 0 << false << false << "" << QStringList{gate5, "< REP DEVICE_AUDIO_MUTE ON >"} << 4
        << QStringList{"< REP 05 AUTOMXR_GATE OFF >"} << QStringList{"sig 4 off", "state 4 1"} << "" << "";
    QTest::newRow("gate output external signal report")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP 03 AUTOMIX_GATE_OUT_EXT_SIG ON >"}
        << QStringList{"sig 2 on", "state 2 2"} << "2" << "";
    // Speaker list reports count even with pickup 1 and mode 1, where the rows below show other
    // gate reports being dropped.
    QTest::newRow("speaker list in every pickup and mode")
        << m << 1 << 1 << false << false << "" << none << -1 << QStringList{"< REP 3 SPEAK_LIST_STATUS IN_LIST >"}
        << QStringList{"sig 2 on", "state 2 2"} << "2" << "";
    QTest::newRow("speaker list: not in list")
        << m << 0 << 0 << false << false << "" << QStringList{"< REP 3 SPEAK_LIST_STATUS IN_LIST >"} << 2
        << QStringList{"< REP 3 SPEAK_LIST_STATUS NOT_IN_LIST >"} << QStringList{"sig 2 off", "state 2 1"} << ""
        << "";
    QTest::newRow("automixer gate dropped in coverage pickup")
        << m << 1 << 0 << false << false << "" << none << -1 << QStringList{"< REP 3 AUTOMXR_GATE ON >"}
        << QStringList{} << "" << "";
    QTest::newRow("automixer gate dropped in coordinates mode")
        << m << 0 << 1 << false << false << "" << none << -1 << QStringList{"< REP 3 AUTOMXR_GATE ON >"}
        << QStringList{} << "" << "";
    // Number 0 would become index -1, so the report is dropped and logged.
    QTest::newRow("invalid channel 0")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP 00 AUTOMXR_GATE ON >"}
        << QStringList{} << "" << invalid + "< REP 00 AUTOMXR_GATE ON ";
    // Number 129 would become index 128, one past the end of the 128 entries.
    QTest::newRow("invalid channel 129")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP 129 SPEAK_LIST_STATUS IN_LIST >"}
        << QStringList{} << "" << invalid + "< REP 129 SPEAK_LIST_STATUS IN_LIST ";
    QTest::newRow("channel 128 is the last one")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP 128 AUTOMXR_GATE ON >"}
        << QStringList{"sig 127 on", "state 127 2"} << "127" << "";
    QTest::newRow("gate report without a channel number")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP X AUTOMXR_GATE ON >"}
        << QStringList{} << "" << invalid;
    QTest::newRow("report split across two reads")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP 05 AUTOMXR_GA", "TE ON >"}
        << QStringList{"sig 4 on", "state 4 2"} << "4" << "";
    // The cut leaves "O", which could still become ON or OFF. Nothing may be reported until the
    // closing bracket arrives, otherwise an opening gate might first be taken for a closing one.
    QTest::newRow("split inside the state word: no close first")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP 05 AUTOMXR_GATE O", "N >"}
        << QStringList{"sig 4 on", "state 4 2"} << "4" << "";
    // The number must be read as 12, giving channel 11; reading the first piece alone would give
    // channel 0.
    QTest::newRow("split inside the channel number")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP 1", "2 AUTOMXR_GATE ON >"}
        << QStringList{"sig 11 on", "state 11 2"} << "11" << "";
    // The first read reports channel 4 and keeps "< R". The second only extends the kept text, and
    // the third completes report 07. Channel 4 has no preset, so it then hands the focus to 6.
    QTest::newRow("split over three reads")
        << m << 0 << 0 << false << false << "" << none << -1
        << QStringList{"< REP 05 AUTOMXR_GATE ON >< R", "EP 07 AUTOMXR", "_GATE ON >"}
        << QStringList{"sig 4 on", "state 4 2", "sig 6 on", "state 4 1", "state 6 2"} << "4,6" << "";
    // Here channel 4 has a preset and keeps the focus, so the second report adds only its signal.
    QTest::newRow("two reports glued in one read")
        << m << 0 << 0 << false << false << "4" << none << -1
        << QStringList{"< REP 05 AUTOMXR_GATE ON >< REP 07 AUTOMXR_GATE ON >"}
        << QStringList{"sig 4 on", "state 4 2", "sig 6 on"} << "4,6" << "";
    // Gate reports in one read are handled in wire order, so the gate ends closed; the other order
    // would leave it open.
    QTest::newRow("open and close glued")
        << m << 0 << 0 << false << false << "" << none << -1
        << QStringList{"< REP 05 AUTOMXR_GATE ON >< REP 05 AUTOMXR_GATE OFF >"}
        << QStringList{"sig 4 on", "state 4 2", "sig 4 off", "state 4 1"} << "" << "";
    // The option alone is not enough: the setup's rate acknowledgement tells the handler that the
    // array supports talker positions, and only then are gates ignored.
    QTest::newRow("talker positions only: gate reports dropped")
        << m << 0 << 0 << true << false << "" << QStringList{rateAck} << -1
        << QStringList{"< REP 3 SPEAK_LIST_STATUS IN_LIST >< REP 04 AUTOMXR_GATE ON >"} << QStringList{} << "" << "";
    // Without the acknowledgement no positions can be expected, so gate reports stay in use as the
    // fallback.
    QTest::newRow("talker positions only, not supported: gates kept")
        << m << 0 << 0 << true << false << "" << none << -1 << QStringList{"< REP 3 SPEAK_LIST_STATUS IN_LIST >"}
        << QStringList{"sig 2 on", "state 2 2"} << "2" << "";

    // ---- Coverage-area gates ----------------------------------------------
    QTest::newRow("coverage-area gate in coverage pickup")
        << m << 1 << 0 << false << false << "" << none << -1 << QStringList{"< REP 02 AUTOMIX_GATE_OUT_CA ON >"}
        << QStringList{"sig 1 on", "state 1 2"} << "1" << "";
    // Area gates share the open list and the focus rules with the other gates.
    QTest::newRow("coverage-area gate off")
        << m << 1 << 0 << false << false << "" << QStringList{"< REP 02 AUTOMIX_GATE_OUT_CA ON >"} << 1
        << QStringList{"< REP 02 AUTOMIX_GATE_OUT_CA OFF >"} << QStringList{"sig 1 off", "state 1 1"} << "" << "";
    // In lobe pickup the area number must not be mistaken for a channel, so the report has no
    // effect.
    QTest::newRow("coverage-area gate dropped in lobe pickup")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP 02 AUTOMIX_GATE_OUT_CA ON >"}
        << QStringList{} << "" << "";
    QTest::newRow("coverage-area gate dropped in coordinates mode")
        << m << 1 << 1 << false << false << "" << none << -1 << QStringList{"< REP 02 AUTOMIX_GATE_OUT_CA ON >"}
        << QStringList{} << "" << "";
    QTest::newRow("coverage-area gate dropped with talker positions only")
        << m << 1 << 0 << true << false << "" << QStringList{rateAck} << -1
        << QStringList{"< REP 02 AUTOMIX_GATE_OUT_CA ON >"} << QStringList{} << "" << "";

    // ---- Talker positions --------------------------------------------------
    QTest::newRow("talker sample: lobe")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{sample}
        << QStringList{"sig 2 on", "state 2 2", "clear"} << "" << "";
    // The sample names lobe 3, but this model uses the area. Area 0 means none, so nothing is
    // reported although the lobe is valid.
    QTest::newRow("talker sample: MXA901 goes by area, area 0 is none")
        << "MXA901" << 0 << 0 << false << false << "" << none << -1 << QStringList{sample} << QStringList{} << ""
        << "";
    // With a channel in focus, a sample without a usable area ends that focus instead of being
    // ignored.
    QTest::newRow("talker sample: MXA901 area 0 drops the focus")
        << "MXA901" << 0 << 0 << false << false << "" << none << 5 << QStringList{sample}
        << QStringList{"sig 5 off", "state 5 1"} << "" << "";
    // Lobe 3 and area 2 point to different channels, 2 and 1, so the result shows which of them
    // was used.
    QTest::newRow("talker sample: MXA901 area 2")
        << "MXA901" << 0 << 0 << false << false << "" << none << -1 << QStringList{sampleArea2}
        << QStringList{"sig 1 on", "state 1 2", "clear"} << "" << "";
    QTest::newRow("talker sample: coverage pickup goes by area")
        << m << 1 << 0 << false << false << "" << none << -1 << QStringList{sampleArea2}
        << QStringList{"sig 1 on", "state 1 2", "clear"} << "" << "";
    // A repeated talker gives no second on report, only the restart of the clear-focus timer,
    // which keeps a steady talker from losing the focus.
    QTest::newRow("talker sample: the focused channel again keeps the focus alive")
        << m << 0 << 0 << false << false << "" << none << 2 << QStringList{sample} << QStringList{"clear"} << ""
        << "";
    // The old channel is released completely before the new one is reported, as the follower needs
    // a free focus to accept channel 2.
    QTest::newRow("talker sample moves the focus")
        << m << 0 << 0 << false << false << "" << none << 5 << QStringList{sample}
        << QStringList{"sig 5 off", "state 5 1", "sig 2 on", "state 2 2", "clear"} << "" << "";
    // Flags 0 and 3085 are both accepted, while the next row shows that 1 makes the handler skip
    // the group.
    QTest::newRow("talker sample: flags 3085 valid")
        << m << 0 << 0 << false << false << "" << none << -1
        << QStringList{"< SAMPLE TALKER_POSITIONS 3 0 100 200 300 3085 >"}
        << QStringList{"sig 2 on", "state 2 2", "clear"} << "" << "";
    QTest::newRow("talker sample: flags 1 skipped")
        << m << 0 << 0 << false << false << "" << none << -1
        << QStringList{"< SAMPLE TALKER_POSITIONS 3 0 100 200 300 1 >"} << QStringList{} << "" << "";
    // Twelve values form two groups. The second has the valid lobe 1, yet its area 9 alone is
    // enough to skip it, even in lobe pickup.
    QTest::newRow("talker sample: lobe 9 and area 9 skipped")
        << m << 0 << 0 << false << false << "" << none << -1
        << QStringList{"< SAMPLE TALKER_POSITIONS 9 0 1 2 3 0 1 9 1 2 3 0 >"} << QStringList{} << "" << "";
    // A group has six values. Seven cannot be split into whole groups, so the entire sample is
    // refused, including its first six good values.
    QTest::newRow("talker sample: seven values")
        << m << 0 << 0 << false << false << "" << none << -1
        << QStringList{"< SAMPLE TALKER_POSITIONS 3 0 100 200 300 0 1 >"} << QStringList{} << "" << positionError;
    // An empty sample is treated as an error too, not as silence.
    QTest::newRow("talker sample: no values")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< SAMPLE TALKER_POSITIONS >"}
        << QStringList{} << "" << positionError;
    // Eighteen values make three groups. Lobe 3 takes the focus, lobe 5 takes it over, and lobe 6
    // is skipped because of its flags, so channel 4 remains. The open list stays empty, since
    // samples do not count as gates.
    QTest::newRow("talker sample: the last valid group decides")
        << m << 0 << 0 << false << false << "" << none << -1
        << QStringList{"< SAMPLE TALKER_POSITIONS 3 0 1 2 3 0 5 0 1 2 3 0 6 0 1 2 3 1 >"}
        << QStringList{"sig 2 on", "state 2 2", "clear", "sig 2 off", "state 2 1", "sig 4 on", "state 4 2", "clear"}
        << "" << "";
    // During mute the held focus is released but the talker in the sample is not reported, so no
    // new focus starts.
    QTest::newRow("talker sample while muted drops the focus only")
        << m << 0 << 0 << false << true << "" << none << 5 << QStringList{sample}
        << QStringList{"sig 5 off", "state 5 1"} << "" << "";
    // The cuts fall inside the numbers 200 and 3085. Reading a piece too early would give a wrong
    // coordinate or flags of 30.
    QTest::newRow("talker sample split across reads")
        << m << 0 << 0 << false << false << "" << none << -1
        << QStringList{"< SAMPLE TALKER_POSITIONS 3 0 100 2", "00 300 30", "85 >"}
        << QStringList{"sig 2 on", "state 2 2", "clear"} << "" << "";
    // In mode 1 the sample leaves the focus and its timer alone and is passed on as a list plus
    // its own text.
    QTest::newRow("coordinates mode: sample")
        << m << 0 << 1 << false << false << "" << none << -1 << QStringList{sample}
        << QStringList{"coord 2,0,100,200,300,0 | < SAMPLE TALKER_POSITIONS 3 0 100 200 300 0 >"} << "" << "";
    // The first list value is the channel index. With area 2 it is 1, taken from the area, whereas
    // area 0 in the row above leaves it to lobe 3 and gives 2. The text comes out in upper case.
    QTest::newRow("coordinates mode: area and flags as written")
        << m << 0 << 1 << false << false << "" << none << -1
        << QStringList{"< sample talker_positions 3 2 -10 20 300 3085 >"}
        << QStringList{"coord 1,2,-10,20,300,3085 | < SAMPLE TALKER_POSITIONS 3 2 -10 20 300 3085 >"} << "" << "";
    QTest::newRow("coordinates mode while muted")
        << m << 0 << 1 << false << true << "" << none << -1 << QStringList{sample} << QStringList{} << "" << "";

    // ---- Mute reports ------------------------------------------------------
    QTest::newRow("external switch off mutes")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP EXT_SWITCH_OUT_STATE OFF >"}
        << QStringList{"mute on"} << "" << "";
    // The switch works the other way round from the audio mute: ON means sound passes, so it lifts
    // the mute.
    QTest::newRow("external switch on unmutes")
        << m << 0 << 0 << false << true << "" << none << -1 << QStringList{"< REP EXT_SWITCH_OUT_STATE ON >"}
        << QStringList{"mute off"} << "" << "";
    QTest::newRow("LED input state ignored on other models")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP DEV_LED_IN_STATE OFF >"}
        << QStringList{} << "" << "";
    // For this model the LED input counts, and like the switch it mutes on OFF.
    QTest::newRow("MXA310: LED input off mutes")
        << "MXA310" << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP DEV_LED_IN_STATE OFF >"}
        << QStringList{"mute on"} << "" << "";
    QTest::newRow("MXA310: mute LED state ignored")
        << "MXA310" << 0 << 0 << false << false << "" << none << -1
        << QStringList{"< REP DEV_MUTE_STATUS_LED_STATE ON >"} << QStringList{} << "" << "";
    QTest::newRow("MXA310: device audio mute")
        << "MXA310" << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP DEVICE_AUDIO_MUTE ON >"}
        << QStringList{"mute on"} << "" << "";
    QTest::newRow("automixer mute")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP 21 AUTOMXR_MUTE ON >"}
        << QStringList{"mute on"} << "" << "";
    QTest::newRow("mute LED state")
        << m << 0 << 0 << false << true << "" << none << -1 << QStringList{"< REP DEV_MUTE_STATUS_LED_STATE OFF >"}
        << QStringList{"mute off"} << "" << "";
    // The ON report is examined first although it comes second on the wire. This text therefore
    // mutes and then unmutes, and the handler ends unmuted.
    QTest::newRow("mute ordering: ON before OFF whatever the wire order")
        << m << 0 << 0 << false << false << "" << none << -1
        << QStringList{"< REP DEVICE_AUDIO_MUTE OFF >< REP DEVICE_AUDIO_MUTE ON >"}
        << QStringList{"mute on", "mute off"} << "" << "";
    // Both mute reports are taken before the gate, so the gate between them is already dropped.
    // The second ON changes nothing and adds no entry.
    QTest::newRow("mute ordering: mute reports before the gate")
        << m << 0 << 0 << false << false << "" << none << -1
        << QStringList{"< REP DEVICE_AUDIO_MUTE ON >< REP 05 AUTOMXR_GATE ON >< REP DEVICE_AUDIO_MUTE ON >"}
        << QStringList{"mute on"} << "" << "";
    // The handler starts muted. The unmute is read first, so the gate standing before it on the
    // wire is accepted.
    QTest::newRow("mute ordering: unmute before the gate")
        << m << 0 << 0 << false << true << "" << none << -1
        << QStringList{"< REP 05 AUTOMXR_GATE ON >< REP DEVICE_AUDIO_MUTE OFF >"}
        << QStringList{"mute off", "sig 4 on", "state 4 2"} << "4" << "";
    // Only a change of the mute state is reported, so repeated answers cause no extra signals.
    QTest::newRow("same mute state again")
        << m << 0 << 0 << false << true << "" << none << -1 << QStringList{"< REP DEVICE_AUDIO_MUTE ON >"}
        << QStringList{} << "" << "";
    // The whole first text is thrown away, including its unfinished "< REP 0". The second text
    // then lacks its beginning and gives nothing either; had the piece been kept, channel 5 would
    // open.
    QTest::newRow("LOCAL: text with the switch on is dropped")
        << m << 0 << 0 << false << false << "" << QStringList{"< REP MUTE_CONTROL_FUNC LOCAL >"} << -1
        << QStringList{"< REP 05 AUTOMXR_GATE ON >< REP EXT_SWITCH_OUT_STATE ON >< REP 0", "6 AUTOMXR_GATE ON >"}
        << QStringList{} << "" << "";
    // The same switch report does not discard the text under LOGIC. ON matches the unmuted state,
    // so only the gate shows up.
    QTest::newRow("LOGIC: text with the switch on is read")
        << m << 0 << 0 << false << false << "" << QStringList{"< REP MUTE_CONTROL_FUNC LOGIC >"} << -1
        << QStringList{"< REP 05 AUTOMXR_GATE ON >< REP EXT_SWITCH_OUT_STATE ON >"}
        << QStringList{"sig 4 on", "state 4 2"} << "4" << "";

    // ---- Reports that are dropped --------------------------------------------
    QTest::newRow("talker-position rate acknowledgement")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{rateAck} << QStringList{"autofocus"}
        << "" << "";
    QTest::newRow("advanced talker-position state")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP TALKER_POSITION_ADVANCED ON >"}
        << QStringList{} << "" << "";
    // The name in braces contains the word ON, which must not be read as a gate or mute state.
    QTest::newRow("device id")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP DEVICE_ID {ROOM 1 ON } >"}
        << QStringList{} << "" << "";
    QTest::newRow("error reply")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP ERR >"} << QStringList{} << ""
        << "";
    QTest::newRow("unknown report")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"< REP 01 CHAN_NAME {Lobe 1} >"}
        << QStringList{} << "" << "";
    // Text that never opens a report is ignored even with a state word in it, and it causes no
    // error log.
    QTest::newRow("text without brackets")
        << m << 0 << 0 << false << false << "" << none << -1 << QStringList{"hello ON world"} << QStringList{} << ""
        << "";
}

void TestShureHandler::wireText()
{
    QFETCH(QString, model);
    QFETCH(int, pickup);
    QFETCH(int, mode);
    QFETCH(bool, positionOnly);
    QFETCH(bool, muted);
    QFETCH(QString, presets);
    QFETCH(QStringList, setup);
    QFETCH(int, focused);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, expected);
    QFETCH(QString, openAfter);
    QFETCH(QString, logFragment);

    MicLogCapture logs;
    ShureMicHandler handler;
    handler.setDeviceId(7);
    // The options are set before the tape exists, so an "init" caused by them is not in the
    // recorded entries.
    handler.setChList(channelList(intList(presets)));
    handler.setChannelPickup(pickup);
    handler.setCurrentMode(mode);
    handler.setTalkerPositionOnly(positionOnly);
    handler.setModelName(model);
    handler.setAllMuted(muted);
    MicSignalTape tape(&handler);
    // The follower stands in for the engine by moving the focused channel. Rows in which the focus
    // changes within one text depend on it.
    ShureFocusFollower follower(&handler);
    for (const QString &text : setup) {
        // Takes two calls: the first hands the text over and the second parses it together with
        // what was kept from earlier reads.
        handler.triggerToParserMicReplyData(text);
        handler.parserMicReplyData();
    }
    tape.clear();
    logs.clear();
    // Replaces whatever focus the setup left behind, so it has to come after the setup texts.
    handler.setFocusedChannel(focused);

    for (const QString &text : texts) {
        handler.triggerToParserMicReplyData(text);
        handler.parserMicReplyData();
    }
    QCOMPARE(tape.entries, expected);
    QCOMPARE(joined(handler.getOpenGateChannels()), openAfter);
    // A row without a fragment still checks the log: neither an invalid channel nor a position
    // error may have been written.
    if (!logFragment.isEmpty())
        QCOMPARE(logs.count(logFragment), 1);
    else
        QCOMPARE(logs.count(QStringLiteral("invalid data=")) + logs.count(QStringLiteral("Active Position")), 0);
}

void TestShureHandler::modelReply_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("reports");

    // The blanks that fill up the braces are not part of the name.
    QTest::newRow("padded") << QStringList{"< REP MODEL {MXA910                          } >"} << "MXA910" << 1;
    QTest::newRow("lower case") << QStringList{"< rep model {mxa920} >"} << "MXA920" << 1;
    QTest::newRow("split inside the braces") << QStringList{"< REP MODEL {MX", "A920} >"} << "MXA920" << 1;
    QTest::newRow("split before the end") << QStringList{"< REP MODEL {MXA920}", " >"} << "MXA920" << 1;
    // The first pair of braces belongs to another reply; taking it would give the model "Lobe 1".
    QTest::newRow("after another braced reply")
        << QStringList{"< REP 01 CHAN_NAME {Lobe 1} >< REP MODEL {MXA920} >"} << "MXA920" << 1;
    // Empty braces still count as an answer, so the model is announced once with an empty name.
    QTest::newRow("empty") << QStringList{"< REP MODEL {} >"} << "" << 1;
    // Without the closing brace the end of the name is unknown, so nothing is stored or announced.
    QTest::newRow("no closing brace") << QStringList{"< REP MODEL {MXA920 >"} << "" << 0;
}

void TestShureHandler::modelReply()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, model);
    QFETCH(int, reports);

    ShureMicHandler handler;
    MicSignalTape tape(&handler);
    ShureFocusFollower follower(&handler);
    for (const QString &text : texts) {
        handler.triggerToParserMicReplyData(text);
        handler.parserMicReplyData();
    }
    QCOMPARE(handler.getModelName(), model);
    QCOMPARE(tape.entries.count(QStringLiteral("model")), reports);
    // The brand prefix is there even without a model, which leaves "Shure " with its trailing
    // blank.
    QCOMPARE(handler.getMicData(), QStringLiteral("Shure ") + model);
}

void TestShureHandler::startBurst()
{
    ShureMicHandler handler;
    QBuffer link;
    link.open(QIODevice::WriteOnly);
    handler.setTcpSocket(&link);
    // State of an earlier connection is dropped.
    handler.triggerToParserMicReplyData(QStringLiteral("< REP MODEL {MXA310} >< REP TALKER_POSITION_RATE 200 >"
                                                       "< REP MUTE_CONTROL_FUNC LOGIC >< REP 05 AUTOMXR_GATE ON >< REP 0"));
    // Fills every field a start must reset: model, position support, mute control, an open gate
    // and the unfinished "< REP 0".
    handler.parserMicReplyData();
    QCOMPARE(handler.getModelName(), QStringLiteral("MXA310"));
    // The LOGIC report has made the handler write its LED query. Both steps are needed: clearing
    // removes those bytes, and seek(0) makes the burst start at the beginning, not at the old
    // write position.
    link.buffer().clear();
    link.seek(0);

    handler.startMicSignal();
    QCOMPARE(link.buffer(), QByteArray("< GET MODEL >"
                                       "< SET TALKER_POSITION_RATE 200 >"
                                       "< GET 0 AUTOMIX_GATE_OUT_EXT_SIG >"
                                       "< GET 00 AUTOMXR_GATE >"
                                       "< GET 0 SPEAK_LIST_STATUS >"
                                       "< GET MUTE_CONTROL_FUNC >"
                                       "< GET DEVICE_AUDIO_MUTE >"
                                       "< GET DEV_MUTE_STATUS_LED_STATE >"
                                       "< GET 21 AUTOMXR_MUTE >"
                                       "< GET EXT_SWITCH_OUT_STATE >"
                                       "< GET DEV_LED_IN_STATE >"));
    QCOMPARE(handler.getModelName(), QString());
    // NOT_READY is the value before the array has reported its function, so after a restart even a
    // LOGIC report counts as a change.
    QCOMPARE(handler.getMuteControlFunction(), QStringLiteral("NOT_READY"));
    QVERIFY(!handler.getSupportTalkerPosition());
    QVERIFY(handler.getOpenGateChannels().isEmpty());
    QVERIFY(handler.getPendingText().isEmpty());
    QCOMPARE(handler.getBrandName(), QStringLiteral("Shure"));
}

void TestShureHandler::stopKeepsTalkerPositionOnly()
{
    ShureMicHandler handler;
    handler.setTalkerPositionOnly(true);
    handler.triggerToParserMicReplyData(QStringLiteral("< REP MODEL {MXA920} >< REP TALKER_POSITION_RATE 200 >"
                                                       "< REP MUTE_CONTROL_FUNC LOCAL >< REP 3 SPEAK_LIST_STATUS"));
    handler.parserMicReplyData();
    QVERIFY(handler.getSupportTalkerPosition());
    // Makes sure there is an unfinished report to drop, so the same check after the stop proves
    // something.
    QVERIFY(!handler.getPendingText().isEmpty());

    handler.stopMicSignal();
    QCOMPARE(handler.getModelName(), QString());
    QCOMPARE(handler.getMuteControlFunction(), QStringLiteral("NOT_READY"));
    QVERIFY(!handler.getSupportTalkerPosition());
    QVERIFY(handler.getPendingText().isEmpty());
    // This is a setting of the group, not something learned from the array, so it must outlast the
    // connection.
    QVERIFY(handler.getTalkerPositionOnly());
}

// An option change takes effect only if the value differs and the mode is 0 afterwards. Then the
// focus is reset, the gates are asked for again and the open list is emptied, as its entries may
// not fit the new setting.
void TestShureHandler::optionChanges_data()
{
    QTest::addColumn<int>("pickup");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("gatesCleared");

    QTest::newRow("pickup changed in mode 0") << 0 << 0 << "pickup 1" << QStringList{"init"} << kGateQueries << true;
    QTest::newRow("same pickup") << 0 << 0 << "pickup 0" << QStringList{} << QByteArray() << false;
    QTest::newRow("mode 1 is stored only") << 0 << 0 << "mode 1" << QStringList{} << QByteArray() << false;
    QTest::newRow("back to mode 0") << 0 << 1 << "mode 0" << QStringList{"init"} << kGateQueries << true;
    QTest::newRow("same mode") << 0 << 1 << "mode 1" << QStringList{} << QByteArray() << false;
    // In mode 1 a new pickup is stored quietly; going back to mode 0 is what asks for the gates.
    QTest::newRow("pickup changed in mode 1") << 0 << 1 << "pickup 1" << QStringList{} << QByteArray() << false;
    QTest::newRow("talker positions only on") << 0 << 0 << "positionOnly 1" << QStringList{"init"} << kGateQueries
                                              << true;
    QTest::newRow("same talker positions only") << 0 << 0 << "positionOnly 0" << QStringList{} << QByteArray()
                                                << false;
}

void TestShureHandler::optionChanges()
{
    QFETCH(int, pickup);
    QFETCH(int, mode);
    QFETCH(QString, change);
    QFETCH(QStringList, expected);
    QFETCH(QByteArray, sent);
    QFETCH(bool, gatesCleared);

    ShureMicHandler handler;
    handler.setChannelPickup(pickup);
    handler.setCurrentMode(mode);
    // A speaker list report is used because it is accepted in every pickup and mode of the rows,
    // so each one starts with channel 2 open.
    handler.triggerToParserMicReplyData(QStringLiteral("< REP 3 SPEAK_LIST_STATUS IN_LIST >"));
    handler.parserMicReplyData();
    QCOMPARE(handler.getOpenGateChannels(), QList<int>{2});

    QBuffer link;
    link.open(QIODevice::WriteOnly);
    // The link is attached only now, so the queries caused by the two setters above are not in the
    // buffer.
    handler.setTcpSocket(&link);
    MicSignalTape tape(&handler);
    ShureFocusFollower follower(&handler);
    // The change is written as a name and a number, so "pickup 1" calls setChannelPickup(1).
    const QStringList words = change.split(QLatin1Char(' '));
    const int value = words.at(1).toInt();
    if (words.at(0) == QLatin1String("pickup"))
        handler.setChannelPickup(value);
    else if (words.at(0) == QLatin1String("mode"))
        handler.setCurrentMode(value);
    else
        handler.setTalkerPositionOnly(value != 0);

    QCOMPARE(tape.entries, expected);
    QCOMPARE(link.buffer(), sent);
    QCOMPARE(handler.getOpenGateChannels().isEmpty(), gatesCleared);
}

void TestShureHandler::muteControl()
{
    MicLogCapture logs;
    ShureMicHandler handler;
    QBuffer link;
    link.open(QIODevice::WriteOnly);
    handler.setTcpSocket(&link);
    auto feed = [&handler](const QString &text) {
        handler.triggerToParserMicReplyData(text);
        handler.parserMicReplyData();
    };

    feed(QStringLiteral("< REP MUTE_CONTROL_FUNC LOCAL >"));
    QCOMPARE(handler.getMuteControlFunction(), QStringLiteral("LOCAL"));
    // Only LOGIC needs the LED input, so LOCAL sends no query.
    QCOMPARE(link.buffer(), QByteArray());

    feed(QStringLiteral("< REP MUTE_CONTROL_FUNC LOGIC >"));
    QCOMPARE(handler.getMuteControlFunction(), QStringLiteral("LOGIC"));
    QCOMPARE(link.buffer(), QByteArray("< GET DEV_LED_IN_STATE >"));

    feed(QStringLiteral("< REP MUTE_CONTROL_FUNC LOGIC >"));
    // The buffer collects everything sent, so equal content means that the repeated report sent
    // nothing.
    QCOMPARE(link.buffer(), QByteArray("< GET DEV_LED_IN_STATE >"));

    feed(QStringLiteral("< REP MUTE_CONTROL_FUNC DISABLED >"));
    QCOMPARE(handler.getMuteControlFunction(), QStringLiteral("DISABLED"));

    // A word the handler does not know falls back to LOCAL and is logged. Leaving LOGIC this way
    // sends nothing either.
    feed(QStringLiteral("< REP MUTE_CONTROL_FUNC TOGGLE >"));
    QCOMPARE(handler.getMuteControlFunction(), QStringLiteral("LOCAL"));
    QCOMPARE(logs.count(QStringLiteral("Since muteControlFunction is empty, assign it to LOCAL")), 1);
    QCOMPARE(link.buffer(), QByteArray("< GET DEV_LED_IN_STATE >"));
}

void TestShureHandler::carriedTextIsCapped()
{
    MicLogCapture logs;
    ShureMicHandler handler;
    MicSignalTape tape(&handler);
    ShureFocusFollower follower(&handler);
    auto feed = [&handler](const QString &text) {
        handler.triggerToParserMicReplyData(text);
        handler.parserMicReplyData();
    };

    // A device that never closes its reply: the kept text stays bounded.
    const QString block(1000, QLatin1Char('A'));
    feed(QStringLiteral("< REP 05 AUTOMXR_GATE ON"));
    // Twenty blocks add 20,000 characters to a report that never closes. The size is checked after
    // every block, because the limit must hold all along and not just at the end.
    for (int i = 0; i < 20; ++i) {
        feed(block);
        QVERIFY(handler.getPendingText().size() <= ShureMicHandler::kMaxPendingText);
    }
    QVERIFY(logs.count(QStringLiteral("unfinished text dropped")) >= 1);
    // The start of the text already reads like an open gate, but without its closing bracket it
    // must never be reported.
    QVERIFY(tape.entries.isEmpty());

    // Just under the cap the text is kept and completed.
    handler.stopMicSignal();
    // 24 characters and 4000 blanks make 4024, which must still fit under the cap. The stop before
    // it has emptied what the blocks left behind.
    const QString longReport = QStringLiteral("< REP 05 AUTOMXR_GATE ON") + QString(4000, QLatin1Char(' '));
    feed(longReport);
    QCOMPARE(handler.getPendingText().size(), longReport.size());
    feed(QStringLiteral(" >"));
    QCOMPARE(tape.entries, (QStringList{"sig 4 on", "state 4 2"}));

    // After a drop the next whole report is read normally.
    tape.clear();
    // 5000 characters in one read are over the cap, so all of them go and none can spoil the
    // report that follows.
    feed(QString(5000, QLatin1Char('<')));
    QVERIFY(handler.getPendingText().isEmpty());
    feed(QStringLiteral("< REP 07 AUTOMXR_GATE ON >"));
    // Channel 4 still has the focus from the step before and has no preset, so it gives way to
    // channel 6.
    QCOMPARE(tape.entries, (QStringList{"sig 6 on", "state 4 1", "state 6 2"}));
}

void TestShureHandler::consoleAndReceivedLog()
{
    MicLogCapture logs;
    ShureMicHandler handler;
    handler.setDeviceId(12);
    MicSignalTape tape(&handler);
    ShureFocusFollower follower(&handler);
    handler.triggerToParserMicReplyData(QStringLiteral("< rep 05 automxr_gate off >"));
    handler.parserMicReplyData();
    // Closing a gate that was never open is still signalled, but without a focus there is no state
    // report.
    QCOMPARE(tape.entries, QStringList{"sig 4 off"});
    QCOMPARE(logs.count(QStringLiteral("response=")), 0);

    tape.clear();
    handler.setConsoleLogEnabled(true);
    handler.setKeepCommandSwitches(true, false, false, false, false, false, false, false, false);
    // The text contains "%2" on purpose. If the log line were built by filling placeholders one
    // after another, the device id would land inside the received text; the expected line has "%2"
    // untouched and 12 at its end.
    handler.triggerToParserMicReplyData(QStringLiteral("< rep device_audio_mute off >< rep device_audio_mute on %2>"));
    handler.parserMicReplyData();
    // Only the first entry is compared because the mute reports add their own. It comes before
    // them and shows the text already in upper case.
    QCOMPARE(tape.entries.first(),
             QStringLiteral("console Received mic data = < REP DEVICE_AUDIO_MUTE OFF >< REP DEVICE_AUDIO_MUTE ON %2>"));
    QCOMPARE(logs.count(QStringLiteral("parserMicReplyData .. Shure .. response=< REP DEVICE_AUDIO_MUTE OFF >"
                                       "< REP DEVICE_AUDIO_MUTE ON %2>, deviceID=12")),
             1);
}

void TestShureHandler::noLinkSendsNothing()
{
    ShureMicHandler handler;
    MicSignalTape tape(&handler);
    ShureFocusFollower follower(&handler);
    // No link yet: the option change still resets the engine's focus.
    handler.setChannelPickup(1);
    handler.queryAudioLocation();
    handler.startMicSignal();
    // The single entry comes from the pickup change. The query and the start add nothing and must
    // cope with having no link at all.
    QCOMPARE(tape.entries, QStringList{"init"});

    // This link exists but was never opened, which has to be treated like no link.
    QBuffer closed;
    handler.setTcpSocket(&closed);
    handler.startMicSignal();
    QCOMPARE(closed.buffer(), QByteArray());
}

QTEST_GUILESS_MAIN(TestShureHandler)
#include "tst_shure_handler.moc"
