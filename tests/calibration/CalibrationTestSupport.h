#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <cmath>

// Helpers of the calibration tests: comparison within a stated tolerance and
// a capture of the information lines (qInfo) the code writes.

inline bool calibrationNear(double actual, double expected, double tolerance)
{
    if (std::isnan(expected))
        return std::isnan(actual);
    return std::fabs(actual - expected) <= tolerance;
}

#define CALIBRATION_NEAR(actual, expected, tolerance)                                                     \
    QVERIFY2(calibrationNear((actual), (expected), (tolerance)),                                         \
             qPrintable(QStringLiteral("%1 is %2, expected %3 within %4")                                \
                            .arg(QLatin1String(#actual))                                                 \
                            .arg(double(actual), 0, 'g', 17)                                                   \
                            .arg(double(expected), 0, 'g', 17)                                                 \
                            .arg(double(tolerance))))

// Collects the text of every information line while it exists (one at a
// time, GUI thread).
class InfoLineCapture
{
public:
    InfoLineCapture()
    {
        lines().clear();
        previous = qInstallMessageHandler(&InfoLineCapture::handle);
    }
    ~InfoLineCapture() { qInstallMessageHandler(previous); }
    InfoLineCapture(const InfoLineCapture &) = delete;
    InfoLineCapture &operator=(const InfoLineCapture &) = delete;

    QStringList texts() const { return lines(); }

private:
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtInfoMsg)
            lines() << text;
    }

    QtMessageHandler previous = nullptr;
};
