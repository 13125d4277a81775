/*
 * Keeps the pairs in a list and joins them only when body is called, so a repeated name is sent
 * again each time and a hit without fields gives an empty body.
 */
#include "analytics/MeasurementHit.h"

#include <QUrl>

QString MeasurementHit::userAgentText()
{
    return QStringLiteral("Opera/9.80 (") + QStringLiteral("unknown") + QStringLiteral(") Presto/2.12.388 Version/12.14");
}

MeasurementHit &MeasurementHit::add(const QString &name, const QString &value)
{
    fields.append(qMakePair(name, value));
    return *this;
}

QByteArray MeasurementHit::body() const
{
    QByteArray out;
    for (const auto &field : fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(field.first);
        // An empty but non-null value still gets its "=", which keeps it apart from a null one.
        if (!field.second.isNull())
            out += '=' + QUrl::toPercentEncoding(field.second);
    }
    return out;
}
