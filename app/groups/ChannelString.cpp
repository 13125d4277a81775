/*
 * Converts between a channel field's text and its two numbers.
 */
#include "groups/ChannelString.h"

#include <QStringList>

ChannelString::Value ChannelString::read(const QString &text)
{
    Value value;
    const int hash = text.indexOf(QLatin1Char('#'));
    value.preset = (hash < 0 ? text : text.left(hash)).toInt();
    if (hash >= 0) {
        // Set for "5#" as well, where the mode is 0, so callers can tell it from "5".
        value.hasMode = true;
        const QString rest = text.mid(hash + 1);
        const int next = rest.indexOf(QLatin1Char('#'));
        // Further parts are dropped: "5#2#9" gives mode 2.
        value.mode = (next < 0 ? rest : rest.left(next)).toInt();
    }
    return value;
}

QString ChannelString::write(int preset, int mode)
{
    return QString::number(preset) + QLatin1Char('#') + QString::number(mode);
}
