/*
 * Picks a translated sentence from the id and the flag. The flag changes its sense with the id:
 * true means tracking stops for id -1 (paused), but starts for -2 and for a single group
 * (enabled).
 */
#include "remote/RemoteControlNotice.h"

#include <QCoreApplication>

QString RemoteControlNotice::text(bool enable, int id)
{
    if (id == -1)
        return enable ? QCoreApplication::translate("MainWindow", "Voice tracking of all groups are paused by remote controller")
                      : QCoreApplication::translate("MainWindow", "Voice tracking of all groups are resumed by remote controller");
    if (id == -2)
        return enable ? QCoreApplication::translate("MainWindow", "Voice tracking of all groups are enabled by remote controller")
                      : QCoreApplication::translate("MainWindow", "Voice tracking of all groups are disabled by remote controller");
    // The id is not put into the text, so the notice does not say which group.
    return enable ? QCoreApplication::translate("MainWindow", "Voice tracking of a group is enabled by remote controller")
                  : QCoreApplication::translate("MainWindow", "Voice tracking of a group is disabled by remote controller");
}
