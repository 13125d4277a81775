#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One measurement-protocol hit as a form-encoded body: name=value pairs in
// the order they were added, joined by "&". Each value is percent-encoded in
// UTF-8 (everything but letters, digits and "-._~"), so "&", "=", blanks and
// other text inside a value cannot split a field. A value that is a null
// QString is absent and written as the bare name. Plain value type.
class MeasurementHit
{
public:
    // The fixed "ua" text of every hit.
    static QString userAgentText();

    MeasurementHit &add(const QString &name, const QString &value);
    QByteArray body() const;

private:
    QList<QPair<QString, QString>> fields;
};
