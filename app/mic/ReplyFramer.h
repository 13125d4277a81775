#pragma once

#include <QString>

// Joins the texts a TCP link delivers in pieces, for the handlers whose
// replies end with a fixed end marker (a line feed, for instance).
//
// Each received text is appended to the text held from earlier reads. When
// the joined text ends with the end marker, all of it is released as one
// text: several replies that arrived together stay together, and a marker
// split across two reads is found once its second half has arrived. A joined
// text that does not end with the marker is held for the next read, unless
// it is longer than the cap: then it is dropped whole and one warning line
// ("<dropMessage>" with %1 = its length in characters, %2 = the device id)
// is logged under the given function name at level MINOR_WARNING.
//
// Thread: used only on the thread of the handler that owns it.
// Ownership: a plain value held by its handler.
// Bounds: the held text never exceeds maxChars characters (UTF-16 units).
class ReplyFramer
{
public:
    // endMarker must not be empty; maxChars is the longest text held.
    ReplyFramer(const QString &endMarker, int maxChars, const QString &logFunction, const QString &dropMessage);

    // The held text joined with the received one when that ends with the end
    // marker (never empty then); an empty text while it is held, dropped, or
    // when both are empty.
    QString take(const QString &received, int deviceId);
    // Forgets the held text (a stopped link starts afresh).
    void clear();

    // The text held until its end marker arrives.
    QString pending() const { return held; }

private:
    QString marker;
    int cap;
    QString function;
    QString message;
    QString held;
};
