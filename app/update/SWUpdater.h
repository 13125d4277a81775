#pragma once

#include <QObject>

// The software updater, so far a stand-in the window creates: it fetches
// nothing. GUI thread only.
class SWUpdater : public QObject
{
    Q_OBJECT

public:
    explicit SWUpdater(QObject *parent = nullptr);
};
