#pragma once

#include <QObject>
#include <QStringList>

class RequestMapper;

// Stands in, on the GUI thread, for the settings dialog and the main window
// as the remote-control API's receiver: records each pair and confirmation
// in the order they arrive ("pair true -1", "verify true"), and for id -1
// hands the pause state back to the mapper as the settings dialog does
// (setRemoteControlEnable). Connects itself to the mapper's two signals.
class RemoteControlReceiver : public QObject
{
    Q_OBJECT
public:
    explicit RemoteControlReceiver(RequestMapper *mapper);

    QStringList events() const { return received; }
    void clear() { received.clear(); }

private:
    void onHttpRequest(bool enable, int id);
    void onVerify(bool pass);

    RequestMapper *mapper = nullptr;
    QStringList received;
};
