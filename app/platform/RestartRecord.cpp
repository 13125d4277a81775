#include "platform/RestartRecord.h"

#include <QFile>

bool RestartRecord::append(const QString &path, qint64 processId)
{
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray line = QByteArray::number(processId) + '\n';
    // One write, so lines of instances starting together never interleave.
    return file.write(line) == line.size();
}
