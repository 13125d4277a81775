#pragma once

#include <QList>
#include <QString>

// The brands of the soak peers, one entry per connection target, and which
// brand each group gets.
//
// Group i takes entry i of the line-up while i < 12; later groups go round
// the line-up again without the EW-DX entry (only one group may use the
// EW-DX UDP target: every loopback datagram comes from 127.0.0.1, and the
// engine tells EW-DX groups apart by sender address).
class SoakBrandTable
{
public:
    enum Brand {
        Shure,
        AudioTechnica,
        ClearoneBeamformer, // BMA360D, TCP 3603 target
        Yamaha,
        Nureva,
        Biamp,
        BoschDicentis,
        BoschCcs,
        SennheiserTcc2,
        SennheiserTccm,
        ClearoneConverge, // telnet target
        SennheiserEwdx,
    };

    struct Entry
    {
        Brand brand = Shure;
        QString name;      // short name in reports ("Shure", "Bosch CCS", ...)
        QString brandText; // the group's stored microphone model text
        QString targetKey;
        int variant = -1;
        QString transport; // "tcp", "udp", "ws", "wss", "http", "https", "ssh", "telnet"
        int channels = 8;  // the group's channel count (chNum)
        bool polled = false;
        int pollMs = 0;    // the handler's poll period for polled brands
        // Channels (from 0) a talker may take on this brand's device.
        QList<int> talkChannels;
    };

    static constexpr int kBrandCount = 12;

    static Entry entry(Brand brand);
    // The brand of group `index` (0-based).
    static Brand brandOfGroup(int index);
    static QList<Entry> lineUp();
};
