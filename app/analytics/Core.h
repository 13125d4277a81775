#pragma once

#include <QObject>
#include <QString>

class GoogleAnalyticsGA4;

// The object the web channel publishes as "core": its signal sendText
// carries every GA4 payload text to the analytics page, and its slot
// receiveText takes the page's "Client ID:" text. These two are all the
// page can reach.
//
// GUI thread only. Does not own the builder.
class Core : public QObject
{
    Q_OBJECT

public:
    // The longest text receiveText looks at; longer ones are ignored.
    static constexpr int kMaxTextLength = 256;

    Core(GoogleAnalyticsGA4 *builder, QObject *parent = nullptr);

signals:
    void sendText(const QString &text);

public slots:
    // "Client ID:" (case-sensitive) and one more character, then the id:
    // stored as the builder's client id. Any other text is ignored.
    void receiveText(const QString &text);

private:
    GoogleAnalyticsGA4 *builder;
};
