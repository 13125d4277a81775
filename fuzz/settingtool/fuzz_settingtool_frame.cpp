// Arbitrary bytes from the camera setting tool's local socket through the
// link's frame decoder (FrameReader), cut into reads at byte 0x1e
// (FuzzRecords); every decoded text goes through the reply matching
// (SettingToolReply) and, as the window would, the camera-list reading
// (UsbCameraListReply) and the field splits of the reply slots. Nothing may
// crash or reach undefined behaviour, and:
// - a decoded text never exceeds the record bound (kMaxMessageBytes / 2);
// - after decoding, the reader holds less than one record's bound;
// - once corrupt, the reader decodes nothing more;
// - a match's argument is a piece of its text, and only a verb that occurs
//   in the text is matched;
// - the camera list lists no more cameras than selector rows, and no more
//   selector rows than complete triples.

#include "FuzzApplication.h"
#include "FuzzRecords.h"
#include "FuzzRequire.h"
#include "camera/SettingToolFrame.h"
#include "camera/SettingToolReply.h"
#include "camera/UsbCameraList.h"

#include <QByteArray>

namespace {
void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

void checkText(const QString &text, QList<UsbCameraItem> &previous)
{
    fuzzRequire(text.size() <= SettingToolFrame::kMaxMessageBytes / 2, "decoded text too long", text.size());
    const SettingToolReply::Match found = SettingToolReply::match(text);
    if (found.kind != SettingToolReply::None) {
        fuzzRequire(text.contains(SettingToolReply::verbs().at(found.kind)), "matched verb absent", found.kind);
        fuzzRequire(text.contains(found.argument), "argument not a piece of the text", found.argument.size());
    }
    if (found.kind == SettingToolReply::UpdateConnectList) {
        const UsbCameraListReply reply = UsbCameraListReply::parse(found.argument, previous);
        const int fields = found.argument.split(QStringLiteral("/p")).size();
        fuzzRequire(reply.cameras.size() <= reply.selectorModels.size(), "more cameras than rows", reply.cameras.size());
        fuzzRequire(reply.selectorModels.size() <= (fields - 1) / 3, "more rows than triples",
                    reply.selectorModels.size());
        previous = reply.cameras;
    }
    // The reply slots' splits.
    (void)found.argument.split(QStringLiteral("/ccBrena"), Qt::KeepEmptyParts);
    const QStringList fields = found.argument.split(QStringLiteral("/p"), Qt::KeepEmptyParts);
    for (const QString &field : fields)
        (void)field.toInt();
    const QString cleaned = SettingToolFrame::cleanField(text);
    fuzzRequire(!cleaned.contains(QStringLiteral("/p")) && !cleaned.contains(QStringLiteral("/ccBrena")),
                "separator left in a cleaned field", cleaned.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        fuzzApplication("fuzz_settingtool_frame");
        qInstallMessageHandler(quietMessages);
        ready = true;
    }
    FrameReader reader;
    QList<UsbCameraItem> previous;
    for (const QByteArray &read : FuzzRecords::split(FuzzRecords::bytes(data, size))) {
        const bool wasCorrupt = reader.isCorrupt();
        const bool taken = reader.append(read);
        fuzzRequire(!(wasCorrupt && taken), "append after corruption", 0);
        QString text;
        while (reader.next(&text)) {
            fuzzRequire(!wasCorrupt, "decoded after corruption", 0);
            checkText(text, previous);
        }
        fuzzRequire(reader.pendingBytes() < SettingToolFrame::kMaxMessageBytes + 4, "reader holds more than a record",
                    reader.pendingBytes());
    }
    return 0;
}
