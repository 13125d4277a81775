/*
 * Builds and reads the messages of the link. compose() joins a verb and its cleaned fields into
 * one text, encode() wraps a text in a length-prefixed record, and a FrameReader takes such
 * records apart. The reader keeps received bytes in `buffer` and its read position in `offset`.
 * append() may bring part of a record or several, so a caller repeats next() until it returns
 * false.
 */
#include "camera/SettingToolFrame.h"

#include <QDataStream>
#include <QIODevice>

QString SettingToolFrame::cleanField(const QString &text)
{
    QString cleaned = text;
    // Remove the longer separator first: "/ccBrena" holds no "/p", but a
    // removal can join pieces into a new separator, so repeat until stable.
    for (;;) {
        // "/cc/pBrena" needs a second pass: the first takes out "/p" and leaves "/ccBrena" (10
        // characters down to 8), the second removes that.
        const int before = cleaned.size();
        cleaned.remove(QStringLiteral("/ccBrena"));
        cleaned.remove(QStringLiteral("/p"));
        if (cleaned.size() == before)
            return cleaned;
    }
}

QString SettingToolFrame::compose(const QString &verb, const QStringList &fields, const QString &separator)
{
    QString message = QStringLiteral("CMVX_") + verb;
    for (const QString &field : fields)
        message += separator + cleanField(field);
    return message;
}

QByteArray SettingToolFrame::encode(const QString &text)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(16);
    out << text;
    return bytes;
}

bool FrameReader::append(const QByteArray &bytes)
{
    if (corrupt)
        return false;
    // next() returns early for a null record, so one at the end of the buffer leaves `offset` at
    // its size; start afresh here.
    if (offset > 0 && offset == buffer.size()) {
        buffer.clear();
        offset = 0;
    }
    buffer.append(bytes);
    return true;
}

bool FrameReader::next(QString *message)
{
    if (corrupt)
        return false;
    const int available = buffer.size() - offset;
    if (available < 4)
        return false;
    const auto *head = reinterpret_cast<const uchar *>(buffer.constData() + offset);
    const quint32 count = (quint32(head[0]) << 24) | (quint32(head[1]) << 16) | (quint32(head[2]) << 8) | quint32(head[3]);
    // This test must come before the odd-count test, since 0xFFFFFFFF is odd and would mark the
    // stream corrupt.
    if (count == 0xFFFFFFFFu) {
        offset += 4;
        *message = QString();
        return true;
    }
    if ((count & 1u) || count > quint32(SettingToolFrame::kMaxMessageBytes)) {
        corrupt = true;
        buffer.clear();
        offset = 0;
        return false;
    }
    // `offset` stays put, so the same record is tried again after the next append(). A count of 6
    // needs 10 bytes and gives 3 characters.
    if (quint32(available - 4) < count)
        return false;
    const auto *units = head + 4;
    // `units` points into `buffer`, so the text is copied out before the buffer is cleared or
    // shifted below.
    QString text(int(count / 2), Qt::Uninitialized);
    QChar *out = text.data();
    for (quint32 i = 0; i < count / 2; ++i)
        out[i] = QChar(ushort((ushort(units[2 * i]) << 8) | ushort(units[2 * i + 1])));
    offset += 4 + int(count);
    if (offset == buffer.size()) {
        buffer.clear();
        offset = 0;
    } else if (offset > 64 * 1024) {
        buffer.remove(0, offset);
        offset = 0;
    }
    *message = text;
    return true;
}
