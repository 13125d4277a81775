#include "update/SWUpdater.h"

#include <QStringList>

SWUpdater::SWUpdater(QObject *parent)
    : QObject(parent)
{
}

int SWUpdater::checkSWVersion(QString *remote)
{
    ++checks;
    if (remote && answer != NotFetched)
        *remote = remoteVersion;
    return answer;
}

bool SWUpdater::isNeedShowUpdate(const QString &remind, const QString &remote)
{
    const QStringList a = remind.split(QLatin1Char('.'));
    const QStringList b = remote.split(QLatin1Char('.'));
    for (int i = 0; i < 4; ++i) {
        const int left = i < a.size() ? a.at(i).toInt() : 0;
        const int right = i < b.size() ? b.at(i).toInt() : 0;
        if (right != left)
            return right > left;
    }
    return false;
}

void SWUpdater::setAnswerForTest(int result, const QString &version)
{
    answer = result;
    remoteVersion = version;
}
