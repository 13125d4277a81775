#pragma once

#include <QObject>
#include <QString>

// The software updater, so far a stand-in: it fetches nothing; the answer
// of checkSWVersion is what setAnswerForTest gave (default: not fetched).
// GUI thread only.
class SWUpdater : public QObject
{
    Q_OBJECT

public:
    // Results of checkSWVersion.
    enum Result { NewerAvailable = 0, UpToDate = 1, NotFetched = 2 };

    explicit SWUpdater(QObject *parent = nullptr);

    // Fetches the update description; the offered version goes to
    // `remoteVersion` when one is known.
    int checkSWVersion(QString *remoteVersion);
    QString getRemoteSWVersion() const { return remoteVersion; }
    // True when `remote` is higher than `remind`, part by part over four
    // dot-separated integers.
    static bool isNeedShowUpdate(const QString &remind, const QString &remote);

    void setAnswerForTest(int result, const QString &version);
    int checkCount() const { return checks; }

private:
    int answer = NotFetched;
    QString remoteVersion;
    int checks = 0;
};
