#pragma once

#include <QString>

// Text helpers of the Biamp handler: the publish tokens it gives out and
// the pieces it reads from Tesira reply and report lines. All tests are
// case-sensitive substring tests.
class BiampTokens
{
public:
    // Audio-source tokens per connection at most, and channels per token.
    static constexpr int kMaxAudioSources = 12;
    static constexpr int kChannelsPerAudioSource = 8;
    static constexpr int kMaxParleMics = 6;
    static constexpr int kMaxMeters = 8;

    static QString audioSourceToken(int number);
    static QString meterToken(int number);
    static QString parleMicTag(int number);
    static QString meterTag(int number);
    // The instance tag of the Parle block's active-mic logic meter.
    static QString activeMicTag() { return QStringLiteral("BrenaActiveMic"); }

    // N for the token "CamvoxAudioSource" followed by N (N = 1 to 12); 0 for
    // any other text.
    static int audioSourceNumber(const QString &token);

    // The first audio-source token (N = 1 to 12) quoted in the line, without
    // its quotes; empty when there is none. The quotes keep token 1 from
    // matching inside token 12.
    static QString quotedAudioSourceToken(const QString &line);

    // Whether the line holds the text enclosed in double-quote characters.
    static bool containsQuoted(const QString &line, const QString &text);

    // The first blank-separated word of the line that contains marker, or an
    // empty text.
    static QString firstWordContaining(const QString &line, const QString &marker);

    // The text after the first "[" with every "]" removed; empty when the
    // line has no "[".
    static QString valueListAfterBracket(const QString &line);

    // A decimal number; 0 for a text that is not a finite number.
    static double number(const QString &text);
};
