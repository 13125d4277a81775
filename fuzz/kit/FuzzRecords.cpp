/*
 * Turns raw fuzz input into byte records and into the texts read from them, keeping no state
 * between calls.
 */
#include "FuzzRecords.h"

namespace FuzzRecords {

QByteArray bytes(const uint8_t *data, size_t size)
{
    // Capped at 65536 before the cast, so a huge size cannot become a negative int.
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(qMin<size_t>(size, 1 << 16)));
}

QList<QByteArray> split(const QByteArray &bytes)
{
    return bytes.split(kSeparator);
}

QString text(const QByteArray &bytes)
{
    const int nul = bytes.indexOf('\0');
    return QString::fromUtf8(nul >= 0 ? bytes.left(nul) : bytes);
}

QList<QString> linePieces(const QByteArray &record)
{
    QList<QString> pieces;
    int start = 0;
    while (start < record.size()) {
        int end = record.indexOf('\n', start);
        // "a\nb" gives "a\n" and "b"; a closing "\n" adds no empty piece.
        end = end < 0 ? record.size() : end + 1;
        pieces.append(text(record.mid(start, end - start)));
        start = end;
    }
    return pieces;
}

} // namespace FuzzRecords
