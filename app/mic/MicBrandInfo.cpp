/*
 * Maps brand keys and variants to ports and steps from one connection target to the next.
 * setTarget() holds the key-to-port table, and of() and next() go through it. next() recognises
 * the current target with the is...() tests of the header, so a port changed here must change
 * there too, or the cycle loses its place. fromBrandText() only picks a key and variant, in the
 * form setTarget() takes.
 */
#include "mic/MicBrandInfo.h"

void MicBrandInfo::setTarget(const QString &brandKey, int targetVariant)
{
    // Stored before the key is checked: an unknown key with variant 3 turns Shure/2202/-1 into
    // Shure/2202/3.
    variant = targetVariant;
    int newPort = -1;
    if (brandKey == QLatin1String(kShure))
        newPort = 2202;
    else if (brandKey == QLatin1String(kAudioTechnica))
        newPort = 17300;
    else if (brandKey == QLatin1String(kNureva))
        newPort = 8931;
    else if (brandKey == QLatin1String(kClearone))
        newPort = targetVariant == 0 ? 3603 : 23;
    else if (brandKey == QLatin1String(kBiamp))
        newPort = 22;
    else if (brandKey == QLatin1String(kYamaha))
        newPort = 49280;
    else if (brandKey == QLatin1String(kSennheiser))
        newPort = 45;
    else if (brandKey == QLatin1String(kSennheiserTccm))
        newPort = 443;
    else if (brandKey == QLatin1String(kBosch))
        newPort = targetVariant == 3 ? 80 : 31416;
    // -1 still stands when no key matched; port and key then keep their old, matching values.
    if (newPort < 0)
        return;
    port = newPort;
    micBrandName = brandKey;
}

bool MicBrandInfo::is(const char *brandKey, int targetPort) const
{
    return port == targetPort && micBrandName == QLatin1String(brandKey);
}

MicBrandInfo MicBrandInfo::of(const QString &brandKey, int targetVariant)
{
    // Starts from the default Shure target, so an unknown key yields Shure on port 2202 with the
    // given variant.
    MicBrandInfo info;
    info.setTarget(brandKey, targetVariant);
    return info;
}

MicBrandInfo MicBrandInfo::next(bool autoDetect) const
{
    MicBrandInfo result = *this;
    // Detection runs Shure, AudioTechnica, Nureva, Clearone telnet, Clearone TCP, Yamaha,
    // Sennheiser TCCM, Sennheiser TCP, Sennheiser UDP, Biamp, Bosch DICENTIS, Bosch HTTP and back
    // to Shure. The final else also catches a target that no test recognises, so the cycle
    // restarts instead of stalling.
    if (autoDetect) {
        if (isShure())
            result.setTarget(QString::fromLatin1(kAudioTechnica), -1);
        else if (isAudioTechnica())
            result.setTarget(QString::fromLatin1(kNureva), -1);
        else if (isNureva())
            result.setTarget(QString::fromLatin1(kClearone), 2);
        else if (isClearoneTelnet())
            result.setTarget(QString::fromLatin1(kClearone), 0);
        else if (isClearoneTcp())
            result.setTarget(QString::fromLatin1(kYamaha), -1);
        else if (isYamaha())
            result.setTarget(QString::fromLatin1(kSennheiserTccm), -1);
        else if (isSennheiserTccm())
            result.setTarget(QString::fromLatin1(kSennheiser), 0);
        else if (isSennheiserTcp())
            result.setTarget(QString::fromLatin1(kSennheiser), 1);
        else if (isSennheiserUdp())
            result.setTarget(QString::fromLatin1(kBiamp), -1);
        else if (isBiamp())
            result.setTarget(QString::fromLatin1(kBosch), 6);
        else if (isBoschDicentis())
            result.setTarget(QString::fromLatin1(kBosch), 3);
        else
            result.setTarget(QString::fromLatin1(kShure), -1);
        return result;
    }
    // With a set brand, Sennheiser rotates through three targets, TCCM to UDP to TCP and back to
    // TCCM, while Clearone and Bosch alternate between two.
    if (isSennheiserTccm())
        result.setTarget(QString::fromLatin1(kSennheiser), 1);
    else if (isSennheiserTcp())
        result.setTarget(QString::fromLatin1(kSennheiserTccm), -1);
    else if (isSennheiserUdp())
        result.setTarget(QString::fromLatin1(kSennheiser), 0);
    else if (isClearoneTelnet())
        result.setTarget(QString::fromLatin1(kClearone), 0);
    else if (isClearoneTcp())
        result.setTarget(QString::fromLatin1(kClearone), 2);
    else if (isBoschDicentis())
        result.setTarget(QString::fromLatin1(kBosch), 3);
    else if (isBoschHttp())
        result.setTarget(QString::fromLatin1(kBosch), 6);
    // Brands with a single target, such as Shure, come back unchanged.
    return result;
}

bool MicBrandInfo::fromBrandText(const QString &text, QString *brandKey, int *targetVariant)
{
    const auto has = [&text](const char *word) {
        return text.contains(QLatin1String(word), Qt::CaseInsensitive);
    };
    QString key;
    int v = -1;
    if (has(kShure)) {
        key = QString::fromLatin1(kShure);
    } else if (has(kAudioTechnica)) {
        key = QString::fromLatin1(kAudioTechnica);
    } else if (has(kYamaha)) {
        key = QString::fromLatin1(kYamaha);
    } else if (has(kNureva)) {
        key = QString::fromLatin1(kNureva);
    } else if (has(kClearone)) {
        key = QString::fromLatin1(kClearone);
        // "Clearone BMA360D" gives variant 0 and so port 3603; other Clearone texts give 2, the
        // telnet target.
        v = has("BMA360D") ? 0 : 2;
    } else if (has(kSennheiser)) {
        // TCCM is tested inside the Sennheiser branch because its key contains the word
        // "Sennheiser" as well.
        if (has("TCCM")) {
            key = QString::fromLatin1(kSennheiserTccm);
        } else {
            key = QString::fromLatin1(kSennheiser);
            v = has("EWDXEM") ? 1 : 0;
        }
    } else if (has(kBiamp)) {
        key = QString::fromLatin1(kBiamp);
    } else if (has(kBosch)) {
        key = QString::fromLatin1(kBosch);
        // "Bosch CCS" gives variant 3, which setTarget() maps to port 80; other Bosch texts give 6
        // and port 31416.
        v = has("CCS") ? 3 : 6;
    } else {
        return false;
    }
    // Either output may be null when the caller needs only the other one or just the result.
    if (brandKey)
        *brandKey = key;
    if (targetVariant)
        *targetVariant = v;
    return true;
}

QString MicBrandInfo::describe() const
{
    // The Bosch HTTP target reads "Bosch/80/3".
    return QStringLiteral("%1/%2/%3").arg(micBrandName).arg(port).arg(variant);
}
