/*
 * Classifies a received text by searching it for each verb in turn, then cuts out the argument
 * behind the verb that matched. An index into verbs() is cast to Kind, so the list and the enum
 * must keep the same order. A text that holds no verb gives None and an empty argument.
 */
#include "camera/SettingToolReply.h"

const QStringList &SettingToolReply::verbs()
{
    static const QStringList list = {
        QStringLiteral("CMVX_Update_ConnectList"), QStringLiteral("CMVX_REP_Tracking_Mode"),
        QStringLiteral("CMVX_REP_PTZ_Value"),      QStringLiteral("CMVX_REP_PT_Range"),
        QStringLiteral("CMVX_REP_Setup_Mic_Pos"),  QStringLiteral("CMVX_REP_Close_Setup_Mic_Pos"),
        QStringLiteral("CMVX_REP_Cam_PID_VID"),    QStringLiteral("CMVX_Help_Mask_State"),
        QStringLiteral("CMVX_Pause_VirtualCam"),   QStringLiteral("CMVX_REP_Adjust_Tilt"),
        QStringLiteral("CMVX_ERROR_CODE"),         QStringLiteral("SYSTEM_CLOSE"),
        QStringLiteral("CMVX_REP_Focus_Mode"),     QStringLiteral("CMVX_REP_PTZ_MOVING"),
        QStringLiteral("CMVX_REP_AI_FRONTFACE"),   QStringLiteral("CMVX_REP_Ack Message : "),
    };
    return list;
}

SettingToolReply::Match SettingToolReply::match(const QString &text)
{
    Match found;
    const QStringList &list = verbs();
    for (int i = 0; i < list.size(); ++i) {
        if (!text.contains(list.at(i)))
            continue;
        found.kind = Kind(i);
        // These two return with an empty argument even when more text follows the verb.
        if (found.kind == SystemClose || found.kind == Ack)
            return found;
        const QString separator = found.kind == SetupMicPos ? QStringLiteral("/ccBrena") : QStringLiteral("/p");
        // The part between the first occurrence of verb + separator and the
        // next one (or the end); none when the verb never has a separator.
        const QString marker = list.at(i) + separator;
        // "CMVX_REP_PTZ_Value/p1/p2" gives "1/p2": only verb and separator together end the
        // argument, so later separators stay in it for the receiver to split.
        const int start = text.indexOf(marker);
        if (start < 0)
            return found;
        const int from = start + marker.size();
        const int end = text.indexOf(marker, from);
        found.argument = end < 0 ? text.mid(from) : text.mid(from, end - from);
        return found;
    }
    return found;
}
