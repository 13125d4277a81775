/*
 * Gathers the pieces of a text stream in pendingData until one completes a line, then cuts
 * everything held into lines. Pieces must arrive in reading order, and discardingLine carries the
 * loss of an over-long line from one call to the next.
 */
#include "mic/handlers/BiampLineFramer.h"

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

QStringList BiampLineFramer::take(const QString &piece, bool *overflowed)
{
    if (overflowed)
        *overflowed = false;
    // The line end may itself be split across two reads.
    const bool endsLine = piece.endsWith(kLineEnd)
                          || (piece == QLatin1String("\n") && pendingData.endsWith(QLatin1Char('\r')));
    if (!endsLine) {
        pendingData += piece;
        if (pendingData.size() <= kMaxPendingChars)
            return {};
        if (overflowed)
            *overflowed = true;
        QStringList released;
        const int lastEnd = pendingData.lastIndexOf(kLineEnd);
        if (lastEnd >= 0) {
            released = split(pendingData.left(lastEnd));
            pendingData = pendingData.mid(lastEnd + kLineEnd.size());
        }
        // Tested after the split above, which would otherwise use up the flag on a line that is
        // already complete.
        if (pendingData.size() > kMaxPendingChars) {
            pendingData.clear();
            discardingLine = true;
        }
        return released;
    }
    const QString text = pendingData + piece;
    pendingData.clear();
    return split(text);
}

void BiampLineFramer::clear()
{
    pendingData.clear();
    discardingLine = false;
}

QStringList BiampLineFramer::split(const QString &text)
{
    // Text that ends in CR LF yields an empty last entry: one complete line gives two entries.
    QStringList lines = text.split(kLineEnd, Qt::KeepEmptyParts);
    if (discardingLine && !lines.isEmpty()) {
        lines.removeFirst();
        discardingLine = false;
    }
    return lines;
}
