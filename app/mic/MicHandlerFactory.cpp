#include "mic/MicHandlerFactory.h"

#include "mic/GetMicObjectHandler.h"

#if __has_include("mic/handlers/ShureMicHandler.h")
#include "mic/handlers/ShureMicHandler.h"
#define CAMVOX_HAS_SHURE_HANDLER 1
#endif
#if __has_include("mic/handlers/SennheiserTCCMHandler.h")
#include "mic/handlers/SennheiserTCCMHandler.h"
#define CAMVOX_HAS_SENNHEISER_TCCM_HANDLER 1
#endif
#if __has_include("mic/handlers/SennheiserTCC2Handler.h")
#include "mic/handlers/SennheiserTCC2Handler.h"
#define CAMVOX_HAS_SENNHEISER_TCC2_HANDLER 1
#endif
#if __has_include("mic/handlers/YamahaHandler.h")
#include "mic/handlers/YamahaHandler.h"
#define CAMVOX_HAS_YAMAHA_HANDLER 1
#endif
#if __has_include("mic/handlers/ClearoneHandler.h")
#include "mic/handlers/ClearoneHandler.h"
#define CAMVOX_HAS_CLEARONE_HANDLER 1
#endif
#if __has_include("mic/handlers/ClearoneTcpHandler.h")
#include "mic/handlers/ClearoneTcpHandler.h"
#define CAMVOX_HAS_CLEARONE_TCP_HANDLER 1
#endif
#if __has_include("mic/handlers/NurevaHandler.h")
#include "mic/handlers/NurevaHandler.h"
#define CAMVOX_HAS_NUREVA_HANDLER 1
#endif
#if __has_include("mic/handlers/AtHandler.h")
#include "mic/handlers/AtHandler.h"
#define CAMVOX_HAS_AT_HANDLER 1
#endif
#if __has_include("mic/handlers/BiampHandler.h")
#include "mic/handlers/BiampHandler.h"
#define CAMVOX_HAS_BIAMP_HANDLER 1
#endif
#if __has_include("mic/handlers/BoschHandler.h")
#include "mic/handlers/BoschHandler.h"
#define CAMVOX_HAS_BOSCH_HANDLER 1
#endif
#if __has_include("mic/handlers/BoschWSSHandler.h")
#include "mic/handlers/BoschWSSHandler.h"
#define CAMVOX_HAS_BOSCH_WSS_HANDLER 1
#endif

namespace {

MicHandlerFactory::Creator &overrideCreator()
{
    static MicHandlerFactory::Creator creator;
    return creator;
}

} // namespace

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
    return QString();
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

GetMicObjectHandler *MicHandlerFactory::createBuiltIn(MicHandlerKind kind, QObject *parent)
{
    Q_UNUSED(parent)
    switch (kind) {
    case MicHandlerKind::Shure:
#ifdef CAMVOX_HAS_SHURE_HANDLER
        return new ShureMicHandler(parent);
#else
        break;
#endif
    case MicHandlerKind::SennheiserTCCM:
#ifdef CAMVOX_HAS_SENNHEISER_TCCM_HANDLER
        return new SennheiserTCCMHandler(parent);
#else
        break;
#endif
    case MicHandlerKind::SennheiserTCC2:
#ifdef CAMVOX_HAS_SENNHEISER_TCC2_HANDLER
        return new SennheiserTCC2Handler(parent);
#else
        break;
#endif
    case MicHandlerKind::Yamaha:
#ifdef CAMVOX_HAS_YAMAHA_HANDLER
        return new YamahaHandler(parent);
#else
        break;
#endif
    case MicHandlerKind::ClearoneTelnet:
#ifdef CAMVOX_HAS_CLEARONE_HANDLER
        return new ClearoneHandler(parent);
#else
        break;
#endif
    case MicHandlerKind::ClearoneTcp:
#ifdef CAMVOX_HAS_CLEARONE_TCP_HANDLER
        return new ClearoneTcpHandler(parent);
#else
        break;
#endif
    case MicHandlerKind::Nureva:
#ifdef CAMVOX_HAS_NUREVA_HANDLER
        return new NurevaHandler(parent);
#else
        break;
#endif
    case MicHandlerKind::AudioTechnica:
#ifdef CAMVOX_HAS_AT_HANDLER
        return new AtHandler(parent);
#else
        break;
#endif
    case MicHandlerKind::Biamp:
#ifdef CAMVOX_HAS_BIAMP_HANDLER
        return new BiampHandler(parent);
#else
        break;
#endif
    case MicHandlerKind::Bosch:
#ifdef CAMVOX_HAS_BOSCH_HANDLER
        return new BoschHandler(parent);
#else
        break;
#endif
    case MicHandlerKind::BoschWSS:
#ifdef CAMVOX_HAS_BOSCH_WSS_HANDLER
        return new BoschWSSHandler(parent);
#else
        break;
#endif
    }
    return nullptr;
}
