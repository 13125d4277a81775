#pragma once

#include <QString>

// Error flags of a device import, with their message texts. Held by value by
// the main window.
class ImportUtil
{
public:
    ImportUtil();

    // Puts every member back to its value at construction.
    void init();
    // The message of the last raised flag, or an empty text.
    QString showErrorMsg();

    int importCount;
    QString importText;
    bool isOpenDbError;
    bool isReadDbError;
    bool isDataFormatError;
    int deviceCount;
    bool isIpFormatError;
    bool isIpExisting;
    bool isMacExisting;
    // Raised by the main window when creating or editing a group, or
    // updating a camera's information, fails in the database.
    bool isDbAccessError;
    bool isOverMaxDevices;
};
