/*
 * Maps a connection target to a handler kind, and a kind to a class name or a new handler object.
 * kindFor() makes the choice from the target's brand tests, and create() then builds the handler,
 * through the replacement creator when one is set and otherwise through the built-in switch. The
 * replacement creator is the one piece of shared state here. The two switches must agree with each
 * other, so a new kind needs a case in both and a test in kindFor().
 */
#include "mic/MicHandlerFactory.h"

#include "mic/GetMicObjectHandler.h"
#include "mic/MicBrandInfo.h"
#include "mic/handlers/AtHandler.h"
#include "mic/handlers/BiampHandler.h"
#include "mic/handlers/BoschHandler.h"
#include "mic/handlers/BoschWSSHandler.h"
#include "mic/handlers/ClearoneHandler.h"
#include "mic/handlers/ClearoneTcpHandler.h"
#include "mic/handlers/NurevaHandler.h"
#include "mic/handlers/SennheiserTCC2Handler.h"
#include "mic/handlers/SennheiserTCCMHandler.h"
#include "mic/handlers/ShureMicHandler.h"
#include "mic/handlers/YamahaHandler.h"

namespace {

// A function-local static is constructed on first use, so setting a creator during static
// initialisation works whatever the order of the translation units. It starts out empty, which
// selects the built-in handlers.
MicHandlerFactory::Creator &overrideCreator()
{
    static MicHandlerFactory::Creator creator;
    return creator;
}

} // namespace

// The cast checks nothing, so the caller keeps index within 0 to kKindCount - 1. For example, 4
// gives ClearoneTelnet.
MicHandlerKind MicHandlerFactory::kindAt(int index)
{
    return static_cast<MicHandlerKind>(index);
}

QString MicHandlerFactory::className(MicHandlerKind kind)
{
    switch (kind) {
    case MicHandlerKind::Shure: return QStringLiteral("ShureMicHandler");
    case MicHandlerKind::SennheiserTCCM: return QStringLiteral("SennheiserTCCMHandler");
    case MicHandlerKind::SennheiserTCC2: return QStringLiteral("SennheiserTCC2Handler");
    case MicHandlerKind::Yamaha: return QStringLiteral("YamahaHandler");
    case MicHandlerKind::ClearoneTelnet: return QStringLiteral("ClearoneHandler");
    case MicHandlerKind::ClearoneTcp: return QStringLiteral("ClearoneTcpHandler");
    case MicHandlerKind::Nureva: return QStringLiteral("NurevaHandler");
    case MicHandlerKind::AudioTechnica: return QStringLiteral("AtHandler");
    case MicHandlerKind::Biamp: return QStringLiteral("BiampHandler");
    case MicHandlerKind::Bosch: return QStringLiteral("BoschHandler");
    case MicHandlerKind::BoschWSS: return QStringLiteral("BoschWSSHandler");
    }
    // Reached for a value outside the enumerators, such as kindAt(11); the result is then a null
    // string.
    return QString();
}

// The tests run from top to bottom and the first match wins, so the order decides if a target
// satisfies more than one.
std::optional<MicHandlerKind> MicHandlerFactory::kindFor(const MicBrandInfo &target)
{
    if (target.isShure())
        return MicHandlerKind::Shure;
    if (target.isSennheiserTccm())
        return MicHandlerKind::SennheiserTCCM;
    // Both transports share one handler class, so they yield the same kind.
    if (target.isSennheiserTcp() || target.isSennheiserUdp())
        return MicHandlerKind::SennheiserTCC2;
    if (target.isYamaha())
        return MicHandlerKind::Yamaha;
    if (target.isClearoneTelnet())
        return MicHandlerKind::ClearoneTelnet;
    if (target.isClearoneTcp())
        return MicHandlerKind::ClearoneTcp;
    if (target.isNureva())
        return MicHandlerKind::Nureva;
    if (target.isAudioTechnica())
        return MicHandlerKind::AudioTechnica;
    if (target.isBiamp())
        return MicHandlerKind::Biamp;
    if (target.isBoschHttp())
        return MicHandlerKind::Bosch;
    if (target.isBoschDicentis())
        return MicHandlerKind::BoschWSS;
    return std::nullopt;
}

GetMicObjectHandler *MicHandlerFactory::create(MicHandlerKind kind, QObject *parent)
{
    if (overrideCreator())
        return overrideCreator()(kind, parent);
    return createBuiltIn(kind, parent);
}

void MicHandlerFactory::setCreator(Creator creator)
{
    overrideCreator() = std::move(creator);
}

// Ignores the replacement creator. Each object is allocated with new and handed its parent; with a
// null parent the caller has to delete it.
GetMicObjectHandler *MicHandlerFactory::createBuiltIn(MicHandlerKind kind, QObject *parent)
{
    switch (kind) {
    case MicHandlerKind::Shure: return new ShureMicHandler(parent);
    case MicHandlerKind::SennheiserTCCM: return new SennheiserTCCMHandler(parent);
    case MicHandlerKind::SennheiserTCC2: return new SennheiserTCC2Handler(parent);
    case MicHandlerKind::Yamaha: return new YamahaHandler(parent);
    case MicHandlerKind::ClearoneTelnet: return new ClearoneHandler(parent);
    case MicHandlerKind::ClearoneTcp: return new ClearoneTcpHandler(parent);
    case MicHandlerKind::Nureva: return new NurevaHandler(parent);
    case MicHandlerKind::AudioTechnica: return new AtHandler(parent);
    case MicHandlerKind::Biamp: return new BiampHandler(parent);
    case MicHandlerKind::Bosch: return new BoschHandler(parent);
    case MicHandlerKind::BoschWSS: return new BoschWSSHandler(parent);
    }
    return nullptr;
}
