/*
 * Relays text both ways: the builder's payloads go out through this object's signal, and a client
 * id that comes in is cut out and handed to the builder.
 */
#include "analytics/Core.h"

#include "analytics/GoogleAnalyticsGA4.h"

Core::Core(GoogleAnalyticsGA4 *builder, QObject *parent)
    : QObject(parent)
    , builder(builder)
{
    connect(builder, &GoogleAnalyticsGA4::sendText, this, &Core::sendText);
}

void Core::receiveText(const QString &text)
{
    if (text.size() > kMaxTextLength)
        return;
    // The prefix has 10 characters and mid(11) skips one more, so "Client ID: 42" passes on "42".
    if (text.startsWith(QLatin1String("Client ID:")))
        builder->setClientID(text.mid(11));
}
