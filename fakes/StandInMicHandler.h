#pragma once

#include "VocabularyMicHandler.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>

// A protocol handler for engine tests: records what the engine does to it
// and reports on request.
//
// By default it reports "not found" after a start for the kinds whose real
// handlers are not there yet in a test of the brand cycles (use
// setReportNotFoundOnStart), and otherwise stays silent.
class StandInMicHandler : public VocabularyMicHandler
{
    Q_OBJECT

public:
    StandInMicHandler(MicHandlerKind kind, QObject *parent);

    // After each start: report "not found" on the next turn of the event
    // loop (as a handler does after its first request fails).
    void setReportNotFoundOnStart(bool on) { notFoundOnStart = on; }
    // After each start: write these bytes on the handed-over transport.
    void setWriteOnStart(const QByteArray &bytes) { writeOnStart = bytes; }
    // On the first text after a start: store the model and report it.
    void setIdentifyOnText(const QString &model) { identifyModel = model; }

    int startCount = 0;
    int stopCount = 0;
    QStringList texts;

    QString account() const { return micUsername; }
    QString password() const { return micPassword; }
    int pickup() const { return channelPickup; }
    int intensityThreshold() const { return channelIntensityThreshold; }
    int triggerTime() const { return triggerPresetTime; }
    int mode() const { return currentMode; }
    bool positionOnly() const { return talkerPositionOnly; }
    bool consoleOn() const { return consoleLogEnabled; }
    bool keepShure() const { return keepShureCommand; }
    bool keepBosch() const { return keepBoschCommand; }
    bool keepYamaha() const { return keepYamahaCommand; }

    // Writes on whichever transport the engine handed over.
    void writeToTransport(const QByteArray &bytes);

    // Creates stand-ins for every kind (install with MicHandlerFactory::setCreator).
    static MicHandlerFactory::Creator creator();

public slots:
    void startMicSignal() override;
    void stopMicSignal() override;
    void setTalkerPositionOnly(bool enabled) override;
    void parserMicReplyData() override;

signals:
    // Not part of the vocabulary: lets tests see when the engine starts or
    // stops the handler.
    void started();
    void stopped();


private:
    bool notFoundOnStart = false;
    QByteArray writeOnStart;
    QString identifyModel;
    bool talkerPositionOnly = false;
    bool identified = false;
};
