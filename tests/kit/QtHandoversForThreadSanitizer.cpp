// Linked into every test of a ThreadSanitizer build (CAMVOX_TSAN) only.
//
// The system's Qt and glib are not built with ThreadSanitizer: the ways
// they hand work from one thread to another happen where the checker sees
// none of it, so it reports races on data those handovers order. This file
// tells the checker about each handover at a place it can see: a call from
// this program into Qt (bound to the definitions below, which call Qt's
// own), or a call from Qt into glib (Qt's calls to glib go through the
// dynamic linker, so this program's definitions take them).
//
// - The event queue of a thread. Posting an event (from this program or
//   inside Qt: queued signals, deleteLater, Qt's own threads) ends with a
//   wake-up of the receiving thread's glib context, after the event is in
//   the queue; the wake-up releases the queue, and every event delivered on
//   that thread acquires its queue first, as the queue's lock does inside
//   Qt. A call queued from this program also releases the receiver before
//   Qt takes it, and its delivery acquires the receiver.
// - A queued call's slot object. The thread that ran it and the one that
//   drops the last reference are ordered by Qt's atomic reference count;
//   here the call releases the slot and its destruction acquires it.
// - A glib context and the eventfd it makes belong to the thread that
//   creates them; a wake-up from another thread acquires the creation, and
//   the context's end acquires every wake-up before it.
// - The posting thread's own work inside Qt for a queued call or event
//   (the event it allocates, the queue's array) is Qt's memory, which the
//   receiving thread frees; it is not recorded (QtQueueWork).
// - The end of a QThread. QThread::wait() returning true means the thread
//   has finished; Qt tells it by a flag under its own lock. Here wait()
//   returns only after the thread's last step (its thread-local clean-up,
//   after Qt's own finish) has released, like joining the thread.
// - Qt's own worker threads (HTTP, D-Bus, bearer, thread pool) run only
//   Qt's code; their reads and writes are not recorded (isQtsOwnWorker).
//
// The program's own data keeps its full check: a write to the group list
// outside DeviceListLock while a remote-control thread reads it is still
// reported (checked by planting one in the pick-up dialog's save).

#include "ThreadSanitizerKit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <unordered_map>

extern "C" {
struct _GMainContext;
typedef struct _GMainContext GMainContext;
}

using ThreadSanitizerKit::libraryOwn;

namespace {

// Two addresses per glib context: its creation, and its thread's queue.
void *creationOf(GMainContext *context)
{
    return context;
}

void *queueOf(GMainContext *context)
{
    return reinterpret_cast<char *>(context) + 1;
}

// The context whose wake-ups reach this thread (its event dispatcher's).
thread_local GMainContext *ownContext = nullptr;

bool receiverAcquires(void **data)
{
    if (ownContext)
        __tsan_acquire(queueOf(ownContext));
    __tsan_acquire(data[0]);
    return false; // the event is delivered as usual
}

[[maybe_unused]] const bool deliveryWatched = QInternal::registerCallback(QInternal::EventNotifyCallback, receiverAcquires);

// The end of each QThread's run, as its own thread signals it.
struct ThreadEnd
{
    std::mutex lock;
    std::condition_variable signalled;
    bool ended = false;
};

std::mutex &registryLock()
{
    static std::mutex lock;
    return lock;
}

std::unordered_map<const QThread *, std::shared_ptr<ThreadEnd>> &registry()
{
    static auto *ends = new std::unordered_map<const QThread *, std::shared_ptr<ThreadEnd>>();
    return *ends;
}

// Destroyed with the thread's other thread-local data, after Qt's finish
// has run: the last step of the thread that this file can see.
struct EndNotice
{
    std::shared_ptr<ThreadEnd> end;
    bool qtsOwn = false;
    ~EndNotice()
    {
        if (qtsOwn)
            __tsan_ignore_thread_end(); // the checker wants a thread to end without ignores
        if (!end)
            return;
        std::lock_guard<std::mutex> hold(end->lock);
        end->ended = true;
        end->signalled.notify_all();
    }
};

thread_local EndNotice endNotice;

// The worker threads Qt starts for itself, by the names Qt gives them: the
// network access manager's HTTP thread, the bearer thread, the global thread
// pool's (host-name lookups), and by class the D-Bus connection manager.
// Only Qt's code runs on them (this program moves no object there and
// queues no work to the pool), and they trade data with the program's
// threads through Qt's atomic reference counts, semaphores and queues that
// the checker cannot see.
bool isQtsOwnWorker(const QThread *thread)
{
    static const char *const names[] = {"QNetworkAccessManager thread", "Qt bearer thread", "Thread (pooled)"};
    const QString name = thread->objectName();
    for (const char *own : names) {
        if (name == QLatin1String(own))
            return true;
    }
    return qstrcmp(thread->metaObject()->className(), "QDBusConnectionManager") == 0;
}

// Called on each QThread as it creates its event dispatcher, before it
// runs anything else.
void watchThisThread()
{
    if (endNotice.end)
        return;
    QThread *self = QThread::currentThread();
    if (!self)
        return;
    // What Qt's own workers read and write is not recorded; their locks and
    // handovers still count.
    if (isQtsOwnWorker(self)) {
        endNotice.qtsOwn = true;
        __tsan_ignore_thread_begin();
    }
    auto end = std::make_shared<ThreadEnd>();
    {
        std::lock_guard<std::mutex> hold(registryLock());
        registry()[self] = end;
    }
    endNotice.end = end;
}

void awaitEnd(const QThread *thread)
{
    std::shared_ptr<ThreadEnd> end;
    {
        std::lock_guard<std::mutex> hold(registryLock());
        const auto found = registry().find(thread);
        if (found == registry().end())
            return; // never started here, or already waited for
        end = found->second;
        registry().erase(found);
    }
    std::unique_lock<std::mutex> hold(end->lock);
    if (!end->signalled.wait_for(hold, std::chrono::seconds(30), [&end] { return end->ended; }))
        std::fprintf(stderr, "QtHandoversForThreadSanitizer: a finished thread did not reach its end in 30 s\n");
}

// While Qt queues a call or an event for another thread, the memory it
// allocates and writes for the queue (the event, the queue's own array) is
// Qt's, handed over under the queue's lock; the receiving thread deletes
// it. That lock is out of the checker's sight even where the receiving
// thread has no event dispatcher yet (so no wake-up to release), so the
// posting thread's own accesses inside Qt are not recorded for that span.
// Nothing of this program runs in it: a queued call never runs its slot
// there, and locks and wake-ups still count.
class QtQueueWork
{
public:
    QtQueueWork() { __tsan_ignore_thread_begin(); }
    ~QtQueueWork() { __tsan_ignore_thread_end(); }
    QtQueueWork(const QtQueueWork &) = delete;
    QtQueueWork &operator=(const QtQueueWork &) = delete;
};

// Forwards to the slot object Qt was given, and orders its call before its
// destruction, wherever each happens.
class HandedOverSlot : public QtPrivate::QSlotObjectBase
{
public:
    explicit HandedOverSlot(QtPrivate::QSlotObjectBase *inner) : QSlotObjectBase(&impl), inner(inner) {}

private:
    static void impl(int which, QSlotObjectBase *self, QObject *receiver, void **args, bool *ret)
    {
        auto *that = static_cast<HandedOverSlot *>(self);
        switch (which) {
        case Call:
            that->inner->call(receiver, args);
            __tsan_release(that);
            break;
        case Destroy:
            __tsan_acquire(that);
            that->inner->destroyIfLastRef();
            delete that;
            break;
        case Compare:
            *ret = that->inner->compare(args);
            break;
        default:
            break;
        }
    }

    QtPrivate::QSlotObjectBase *inner;
};

} // namespace

extern "C" GMainContext *g_main_context_new()
{
    static const auto own = libraryOwn<GMainContext *(*)()>("g_main_context_new");
    GMainContext *context = own();
    __tsan_release(creationOf(context));
    return context;
}

extern "C" void g_main_context_push_thread_default(GMainContext *context)
{
    static const auto own = libraryOwn<void (*)(GMainContext *)>("g_main_context_push_thread_default");
    own(context);
    // Qt pushes its dispatcher's context once, as the thread starts.
    if (!ownContext) {
        ownContext = context;
        watchThisThread();
    }
}

extern "C" void g_main_context_wakeup(GMainContext *context)
{
    static const auto own = libraryOwn<void (*)(GMainContext *)>("g_main_context_wakeup");
    __tsan_acquire(creationOf(context));
    __tsan_release(queueOf(context));
    own(context);
    // The wake-up itself (a write to the context's eventfd) comes before
    // the context's end too: Qt quits a thread under the lock the thread
    // takes before it destroys its dispatcher.
    __tsan_release(queueOf(context));
}

extern "C" void g_main_context_unref(GMainContext *context)
{
    static const auto own = libraryOwn<void (*)(GMainContext *)>("g_main_context_unref");
    __tsan_acquire(queueOf(context));
    own(context);
}

bool QMetaObject::invokeMethodImpl(QObject *object, QtPrivate::QSlotObjectBase *slot, Qt::ConnectionType type,
                                   void *ret)
{
    static const auto own = libraryOwn<bool (*)(QObject *, QtPrivate::QSlotObjectBase *, Qt::ConnectionType, void *)>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    auto *handedOver = new HandedOverSlot(slot);
    __tsan_release(object);
    const bool queued = type == Qt::QueuedConnection || type == Qt::BlockingQueuedConnection
                        || (type == Qt::AutoConnection && object && object->thread() != QThread::currentThread());
    if (queued) {
        QtQueueWork work;
        return own(object, handedOver, type, ret);
    }
    return own(object, handedOver, type, ret);
}

void QCoreApplication::postEvent(QObject *receiver, QEvent *event, int priority)
{
    static const auto own = libraryOwn<void (*)(QObject *, QEvent *, int)>(
        "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    __tsan_release(receiver);
    QtQueueWork work;
    own(receiver, event, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    static const auto own = libraryOwn<bool (*)(QThread *, QDeadlineTimer)>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool finished = own(this, deadline);
    if (finished)
        awaitEnd(this);
    return finished;
}

bool QThread::wait(unsigned long time)
{
    static const auto own = libraryOwn<bool (*)(QThread *, unsigned long)>("_ZN7QThread4waitEm");
    const bool finished = own(this, time);
    if (finished)
        awaitEnd(this);
    return finished;
}
