#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One talker-position sample of a Shure array:
//   < SAMPLE TALKER_POSITIONS lobe area x y z flags [lobe area x y z flags]... >
// Values come in groups of six: the lobe number (1..8), the coverage-area
// number (0..8, 0 = none), three coordinates and a flag word whose bits say
// whether the position is usable (0 means no flags and is accepted).
class ShureTalkerPositions
{
public:
    struct Group
    {
        int lobe = 0;
        int area = 0;
        // k - 1 (k = the area when not 0, else the lobe), then the area,
        // the three coordinates and the flag word, as written in the sample.
        QStringList coordinates;
    };

    static constexpr int kValuesPerGroup = 6;

    // Splits a sample (a piece that contains " TALKER_POSITIONS ") into its
    // groups and keeps the valid ones, in order. False when the number of
    // values is not a multiple of six (a missing value text counts as one
    // value), which makes the whole sample unusable.
    static bool parse(const QString &piece, QList<Group> *validGroups);

    // The flag word test: 0, or all four bit conditions of a usable position.
    static bool isAcceptedFlags(const QString &flagText);
};
