/*
 * Builds the request field list from a group's comma-separated texts and reads numbers from a
 * reply, with separate layouts for kind 0 and the other kinds.
 */
#include "calibration/ActivePositionSetup.h"

#include <cmath>
#include <limits>

bool ActivePositionSetup::requestFields(const PTZDevice &group, int kind, QStringList *fields)
{
    const QStringList para = group.calibrationPara.split(QLatin1Char(','));
    const QStringList pos = group.calibrationPos.split(QLatin1Char(','));
    // Checked before at(5) and mid() below. Empty entries between commas count, and *fields stays
    // untouched on failure.
    if (para.size() < 6 || pos.size() < 11)
        return false;
    QStringList out{group.cameraID, QString::number(group.did), kind != 0 ? QStringLiteral("5") : QStringLiteral("1"),
                    para.at(5)};
    out += pos.mid(0, 11);
    // Four leading fields and eleven positions make 15 fields, or 19 with the images.
    if (kind == 0)
        out << group.img1 << group.img2 << group.img3 << group.imgLogo;
    *fields = out;
    return true;
}

int ActivePositionSetup::requiredReplyFields(int kind)
{
    return kind == 0 ? 18 : 14;
}

QList<double> ActivePositionSetup::readings(const QStringList &fields, int kind)
{
    QList<double> values;
    // An index past the end reads as an empty text and gives 0.
    auto integer = [&](int i) { values.append(double(fields.value(i).toInt())); };
    if (kind != 0) {
        for (int i = 3; i <= 7; ++i)
            integer(i);
        for (int i = 8; i <= 11; ++i)
            values.append(fields.value(i).toDouble());
        integer(12);
        integer(13);
    } else {
        // Field 5 is left out, so this layout gives 10 readings and the other 11.
        integer(3);
        integer(4);
        for (int i = 6; i <= 13; ++i)
            integer(i);
    }
    return values;
}

QString ActivePositionSetup::userInputText(const QStringList &fields)
{
    QString text;
    for (int i = 2; i <= 13 && i < fields.size(); ++i)
        text += fields.at(i) + QStringLiteral(", ");
    return text;
}

int ActivePositionSetup::truncated(double value)
{
    // The limits lie one past the int range because the fraction is dropped: 2147483647.9 still
    // gives 2147483647.
    if (!std::isfinite(value) || value >= 2147483648.0 || value <= -2147483649.0)
        return 0;
    return int(value);
}
