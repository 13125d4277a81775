/*
 * Turns the text of one talker-position sample into checked groups of six values. The count is
 * tested for the whole sample first, then each group is judged alone, so a bad group is skipped
 * without losing the others.
 */
#include "mic/handlers/ShureTalkerPositions.h"

namespace {

int decimalOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

} // namespace

bool ShureTalkerPositions::parse(const QString &piece, QList<Group> *validGroups)
{
    const QStringList parts = piece.split(QStringLiteral(" TALKER_POSITIONS "));
    const QString valueText = parts.size() >= 2 ? parts.at(1).trimmed() : QString();
    const QStringList values = valueText.split(QLatin1Char(' '));
    if (values.size() % kValuesPerGroup != 0)
        return false;

    for (int i = 0; i + kValuesPerGroup <= values.size(); i += kValuesPerGroup) {
        const int lobe = decimalOrZero(values.at(i));
        const int area = decimalOrZero(values.at(i + 1));
        // An unreadable lobe reads as 0 and drops the group, while an unreadable area reads as 0
        // and means no area.
        if (lobe < 1 || lobe > 8 || area < 0 || area > 8)
            continue;
        if (!isAcceptedFlags(values.at(i + 5)))
            continue;
        Group group;
        group.lobe = lobe;
        group.area = area;
        // Area 3 with lobe 5 gives "2" as the first coordinate; area 0 with lobe 5 gives "4".
        const int k = area != 0 ? area : lobe;
        group.coordinates << QString::number(k - 1) << values.at(i + 1) << values.at(i + 2) << values.at(i + 3)
                          << values.at(i + 4) << values.at(i + 5);
        if (validGroups)
            validGroups->append(group);
    }
    return true;
}

bool ShureTalkerPositions::isAcceptedFlags(const QString &flagText)
{
    bool ok = false;
    const uint value = flagText.toUInt(&ok, 10);
    // Text that is no decimal number passes just like 0.
    if (!ok || value == 0)
        return true;
    // The masked fields move in steps of 0x400 and 4, so the smallest non-zero word that passes is
    // 0xC0D, decimal 3085. Bits outside the masks, such as bit 7, are not tested.
    return (value & 0x3C00u) > 0x800u && (value & 0x340u) == 0 && (value & 0x3Cu) >= 9 && (value & 3u) == 1;
}
