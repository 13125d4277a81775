#pragma once

#include <QString>
#include <QStringList>

// Which reply of the camera setting tool a received text is, and its
// argument. The verbs are looked for in a fixed order and the first one that
// occurs anywhere in the text wins; the text is split at the verb followed
// by "/p" ("/ccBrena" for the set-up reply), empty parts kept, and the part
// between the first occurrence and the next one (or the end) is the
// argument. "SYSTEM_CLOSE" and the acknowledgement carry none.
// Pure; any thread.
class SettingToolReply
{
public:
    enum Kind {
        None = -1,
        UpdateConnectList = 0,
        TrackingMode,
        PtzValue,
        PtRange,
        SetupMicPos,
        CloseSetupMicPos,
        CamPidVid,
        HelpMaskState,
        PauseVirtualCam,
        AdjustTilt,
        ErrorCode,
        SystemClose,
        FocusMode,
        PtzMoving,
        AiFrontFace,
        Ack,
    };

    struct Match
    {
        Kind kind = None;
        QString argument;
    };

    // The verbs in matching order (index = Kind).
    static const QStringList &verbs();
    static Match match(const QString &text);
};
