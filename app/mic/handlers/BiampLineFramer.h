#pragma once

#include <QString>
#include <QStringList>

// Frames the text read from a Tesira shell into lines.
//
// A piece that does not end in CR LF is held whole, complete lines inside
// it included; the next piece that ends in CR LF (or completes a CR LF that
// the held text ends with) releases everything held and itself, split at
// every CR LF (empty pieces kept, in order).
//
// The held text is capped: when it grows over the cap, the complete lines
// in it are released at once and only the unfinished last line is kept; an
// unfinished line that alone is over the cap is dropped up to its line end.
class BiampLineFramer
{
public:
    static constexpr int kMaxPendingChars = 256 * 1024;

    // The lines a piece releases; overflowed is set when the cap was hit.
    QStringList take(const QString &piece, bool *overflowed = nullptr);
    void clear();
    QString pending() const { return pendingData; }

private:
    QStringList split(const QString &text);

    QString pendingData;
    // The start of an over-long line was dropped: its rest, up to the next
    // line end, is dropped too.
    bool discardingLine = false;
};
