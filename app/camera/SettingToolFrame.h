#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text frame and the byte framing of the camera setting tool's link.
//
// Text: "CMVX_" + verb, then each field preceded by a separator ("/p", or
// "/ccBrena" for the Active Position set-up pair). Text fields that come
// from outside (remarks typed by the user, ids reported by the tool) lose
// every "/p" and "/ccBrena" before they are composed, so no field can add or
// shift fields of a command.
//
// Bytes: one QDataStream (version 16) QString record per message: a 32-bit
// big-endian byte count (0xFFFFFFFF: null text), then UTF-16 big-endian code
// units. FrameReader decodes them without trusting the count: a count that
// is odd or above kMaxMessageBytes marks the stream corrupt.
//
// Pure; any thread; a FrameReader belongs to one link.
class SettingToolFrame
{
public:
    static constexpr int kMaxMessageBytes = 256 * 1024;

    // The field with every separator taken out.
    static QString cleanField(const QString &text);
    // "CMVX_" + verb and each field preceded by `separator`; text fields
    // are cleaned (numbers pass through QString::number before).
    static QString compose(const QString &verb, const QStringList &fields,
                           const QString &separator = QStringLiteral("/p"));
    // One record of `text` as QDataStream version 16 writes it.
    static QByteArray encode(const QString &text);
};

class FrameReader
{
public:
    // Appends received bytes; decoded messages are taken with next().
    // Returns false once the stream is corrupt (nothing more is decoded).
    bool append(const QByteArray &bytes);
    // The next complete message; false when none is complete yet.
    bool next(QString *message);
    bool isCorrupt() const { return corrupt; }
    // Bytes held that do not yet form a message (at most a record's size).
    int pendingBytes() const { return buffer.size() - offset; }

private:
    QByteArray buffer;
    int offset = 0;
    bool corrupt = false;
};
