/*
 * Gives a handler one text and has it parsed before the next one follows; raw records are turned
 * into text on the way.
 */
#include "FuzzFeed.h"

#include "FuzzRecords.h"
#include "mic/GetMicObjectHandler.h"

void fuzzFeed(GetMicObjectHandler &handler, const QString &text)
{
    handler.triggerToParserMicReplyData(text);
    handler.parserMicReplyData();
}

void fuzzFeed(GetMicObjectHandler &handler, const QList<QByteArray> &records)
{
    for (const QByteArray &record : records)
        fuzzFeed(handler, FuzzRecords::text(record));
}
