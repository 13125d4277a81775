#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class GetMicObjectHandler;

// Hands texts to a handler the way the engine does: each one given with
// triggerToParserMicReplyData() and parsed with parserMicReplyData().
void fuzzFeed(GetMicObjectHandler &handler, const QString &text);
void fuzzFeed(GetMicObjectHandler &handler, const QList<QByteArray> &records);
