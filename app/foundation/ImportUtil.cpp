/*
 * Keeps the outcome of a device import: flags are raised from outside, showErrorMsg() turns them
 * into one text, and init() clears them by assigning a fresh object.
 */
#include "foundation/ImportUtil.h"

ImportUtil::ImportUtil()
    : importCount(0)
    , isOpenDbError(false)
    , isReadDbError(false)
    , isDataFormatError(false)
    , deviceCount(0)
    , isIpFormatError(false)
    , isIpExisting(false)
    , isMacExisting(false)
    , isDbAccessError(false)
    , isOverMaxDevices(false)
{
}

void ImportUtil::init()
{
    *this = ImportUtil();
}

QString ImportUtil::showErrorMsg()
{
    const QString fetchError = QStringLiteral("Fetch database error.");
    QString message;
    // Each test overwrites the text of those before it, so the order sets the priority: with
    // isIpExisting and isOverMaxDevices both raised, the text about the maximum is returned.
    if (isOpenDbError)
        message = fetchError;
    if (isReadDbError)
        message = fetchError;
    if (isDataFormatError)
        message = QStringLiteral("Data formate Error");
    if (isIpFormatError)
        message = QStringLiteral("IPAddress format Error.");
    if (isIpExisting)
        message = QStringLiteral("This device's IP is already existing.");
    if (isMacExisting)
        message = QStringLiteral("This device's MAC is already existing.");
    if (isDbAccessError)
        message = fetchError;
    if (isOverMaxDevices)
        message = QStringLiteral("The number of devices exceeds the maximum number supported");
    return message;
}
