#include "SecretScan.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace SecretScan {

QByteArray readFolder(const QString &path)
{
    QByteArray all;
    const QDir folder(path);
    const QStringList files = folder.entryList(QDir::Files);
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

StderrCapture::StderrCapture(const QString &path)
{
    std::fflush(stderr);
    saved = ::dup(2);
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (saved >= 0 && fd >= 0)
        ::dup2(fd, 2);
    if (fd >= 0)
        ::close(fd);
    // The test framework routes messages into its own log; the program
    // installs no handler, so its messages go to standard error.
    previous = qInstallMessageHandler(nullptr);
}

StderrCapture::~StderrCapture()
{
    qInstallMessageHandler(previous);
    std::fflush(stderr);
    if (saved >= 0) {
        ::dup2(saved, 2);
        ::close(saved);
    }
}

} // namespace SecretScan
