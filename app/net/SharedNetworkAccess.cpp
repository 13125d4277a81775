#include "net/SharedNetworkAccess.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QThread>
#include <QThreadStorage>

namespace {

// One slot per thread. The GUI thread's manager belongs to the application
// object, which deletes it before the thread's storage goes; the slot then
// finds it gone. Any other thread's manager is deleted with the slot when
// the thread ends.
struct ManagerSlot
{
    QPointer<QNetworkAccessManager> manager;
    bool ownedByApplication = false;

    ~ManagerSlot()
    {
        if (!ownedByApplication)
            delete manager.data();
    }
};

QThreadStorage<ManagerSlot *> &managerSlots()
{
    static QThreadStorage<ManagerSlot *> storage;
    return storage;
}

} // namespace

QNetworkAccessManager *SharedNetworkAccess::manager()
{
    QThreadStorage<ManagerSlot *> &storage = managerSlots();
    if (!storage.hasLocalData())
        storage.setLocalData(new ManagerSlot);
    ManagerSlot *slot = storage.localData();
    if (!slot->manager) {
        QCoreApplication *application = QCoreApplication::instance();
        const bool applicationThread = application && application->thread() == QThread::currentThread();
        slot->manager = new QNetworkAccessManager(applicationThread ? application : nullptr);
        slot->ownedByApplication = applicationThread;
    }
    return slot->manager.data();
}

void SharedNetworkAccess::noteNetworkFailure(QNetworkAccessManager *manager)
{
#ifndef QT_NO_BEARERMANAGEMENT
    if (!manager)
        return;
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    if (manager->networkAccessible() != QNetworkAccessManager::Accessible)
        manager->setNetworkAccessible(QNetworkAccessManager::Accessible);
    QT_WARNING_POP
#else
    Q_UNUSED(manager)
#endif
}
