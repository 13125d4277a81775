// The multipart part of HttpRequest: the spooled body is read back line by
// line; form fields become parameters, files become temporary files.

#include "remote/HttpRequest.h"

#include <QTemporaryFile>

namespace tideweb {

namespace {

// QIODevice::readLine(n) gives at most n - 1 bytes: lines of 65536.
constexpr qint64 kMaxLine = 65536 + 1;

// The text between `open` and the next '"' after it, when both are found.
QByteArray quotedAfter(const QByteArray &line, const QByteArray &open)
{
    const int start = line.indexOf(open);
    if (start < 0)
        return QByteArray();
    const int from = start + open.size();
    const int end = line.indexOf('"', from);
    if (end < 0)
        return QByteArray();
    return line.mid(from, end - from);
}

} // namespace

void HttpRequest::parseMultiPartFile()
{
    QTemporaryFile &file = *multipartFile;
    if (!file.seek(0))
        return;
    const QByteArray boundaryLine = "--" + boundary;
    const QByteArray closing = boundary + "--";
    bool finished = false;
    auto readable = [&file, &finished]() {
        return !file.atEnd() && !finished && file.error() == QFileDevice::NoError;
    };
    while (readable()) {
        QByteArray fieldName;
        QByteArray fileName;
        // Part headers, up to the empty line.
        while (readable()) {
            const QByteArray line = file.readLine(kMaxLine).trimmed();
            if (line.isEmpty())
                break;
            if (line.startsWith("Content-Disposition:") && line.contains("form-data")) {
                fieldName = quotedAfter(line, " name=\"");
                fileName = quotedAfter(line, " filename=\"");
            }
        }
        // Part data, up to the boundary.
        QByteArray fieldValue;
        QTemporaryFile *uploaded = nullptr;
        while (readable()) {
            const QByteArray line = file.readLine(kMaxLine);
            if (line.startsWith(boundaryLine)) {
                if (!fieldName.isEmpty() && fileName.isEmpty()) {
                    fieldValue.chop(2);
                    parameters.insert(fieldName.toLower(),
                                      fieldValue.isNull() ? QByteArray("", 0) : fieldValue);
                } else if (!fieldName.isEmpty()) {
                    if (uploaded) {
                        uploaded->resize(qMax<qint64>(0, uploaded->size() - 2));
                        uploaded->flush();
                        uploaded->seek(0);
                        parameters.insert(fieldName.toLower(), fileName);
                        delete uploadedFiles.value(fieldName, nullptr);
                        uploadedFiles.insert(fieldName, uploaded);
                        uploaded = nullptr;
                    } else {
                        warning("HttpRequest: format error, unexpected end of file data");
                    }
                }
                if (line.contains(closing))
                    finished = true;
                break;
            }
            if (!fieldName.isEmpty() && fileName.isEmpty()) {
                bytesCounted += line.size();
                fieldValue += line;
            } else if (!fieldName.isEmpty()) {
                if (!uploaded) {
                    uploaded = new QTemporaryFile(temporaryFileTemplate());
                    uploaded->open();
                }
                if (uploaded->write(line) < 0)
                    qCritical("HttpRequest: error writing temp file, %s",
                              qPrintable(uploaded->errorString()));
            }
        }
        // A file part that the body ended without a boundary is dropped.
        delete uploaded;
    }
    if (file.error() != QFileDevice::NoError)
        qCritical("HttpRequest: cannot read temp file, %s", qPrintable(file.errorString()));
}

} // namespace tideweb
