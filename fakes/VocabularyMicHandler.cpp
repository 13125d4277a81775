#include "VocabularyMicHandler.h"

VocabularyMicHandler::VocabularyMicHandler(MicHandlerKind kind, QObject *parent)
    : GetMicObjectHandler(parent)
    , handlerKind(kind)
{
    setObjectName(MicHandlerFactory::className(kind));
}
