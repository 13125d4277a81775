// Linked into every test of a ThreadSanitizer build (CAMVOX_TSAN) only.
//
// The system's Qt is not built with ThreadSanitizer: a QMutex or
// QReadWriteLock that is contended is taken and given back inside
// libQt5Core, where the checker sees none of it, so it reports races on
// data those locks guard. Calls from this program's code (and from
// libTraceHub) bind to the definitions below, which call Qt's own and tell
// the checker what happened: a lock taken acquires the lock's address, a
// lock given back releases it first. The uncontended paths of QBasicMutex
// (atomics on the same address, compiled into this program) already count.
// A read lock counts like a write lock here, so two readers are ordered too.
// Qt's handovers between threads (its event queue, slot objects, the end
// of a thread) are in QtHandoversForThreadSanitizer.cpp.

#include "ThreadSanitizerKit.h"

#include <QMutex>
#include <QReadWriteLock>

using ThreadSanitizerKit::libraryOwn;

void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto own = libraryOwn<void (*)(QBasicMutex *)>("_ZN11QBasicMutex12lockInternalEv");
    own(this);
    __tsan_acquire(this);
}

bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto own = libraryOwn<bool (*)(QBasicMutex *, int)>("_ZN11QBasicMutex12lockInternalEi");
    const bool taken = own(this, timeout);
    if (taken)
        __tsan_acquire(this);
    return taken;
}

void QBasicMutex::unlockInternal() noexcept
{
    static const auto own = libraryOwn<void (*)(QBasicMutex *)>("_ZN11QBasicMutex14unlockInternalEv");
    __tsan_release(this);
    own(this);
}

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto own = libraryOwn<void (*)(QMutex *)>("_ZN6QMutex4lockEv");
    own(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto own = libraryOwn<bool (*)(QMutex *, int)>("_ZN6QMutex7tryLockEi");
    const bool taken = own(this, timeout);
    if (taken)
        __tsan_acquire(this);
    return taken;
}

void QMutex::unlock() noexcept
{
    static const auto own = libraryOwn<void (*)(QMutex *)>("_ZN6QMutex6unlockEv");
    __tsan_release(this);
    own(this);
}

void QReadWriteLock::lockForRead()
{
    static const auto own = libraryOwn<void (*)(QReadWriteLock *)>("_ZN14QReadWriteLock11lockForReadEv");
    own(this);
    __tsan_acquire(this);
}

bool QReadWriteLock::tryLockForRead()
{
    static const auto own = libraryOwn<bool (*)(QReadWriteLock *)>("_ZN14QReadWriteLock14tryLockForReadEv");
    const bool taken = own(this);
    if (taken)
        __tsan_acquire(this);
    return taken;
}

bool QReadWriteLock::tryLockForRead(int timeout)
{
    static const auto own = libraryOwn<bool (*)(QReadWriteLock *, int)>("_ZN14QReadWriteLock14tryLockForReadEi");
    const bool taken = own(this, timeout);
    if (taken)
        __tsan_acquire(this);
    return taken;
}

void QReadWriteLock::lockForWrite()
{
    static const auto own = libraryOwn<void (*)(QReadWriteLock *)>("_ZN14QReadWriteLock12lockForWriteEv");
    own(this);
    __tsan_acquire(this);
}

bool QReadWriteLock::tryLockForWrite()
{
    static const auto own = libraryOwn<bool (*)(QReadWriteLock *)>("_ZN14QReadWriteLock15tryLockForWriteEv");
    const bool taken = own(this);
    if (taken)
        __tsan_acquire(this);
    return taken;
}

bool QReadWriteLock::tryLockForWrite(int timeout)
{
    static const auto own = libraryOwn<bool (*)(QReadWriteLock *, int)>("_ZN14QReadWriteLock15tryLockForWriteEi");
    const bool taken = own(this, timeout);
    if (taken)
        __tsan_acquire(this);
    return taken;
}

void QReadWriteLock::unlock()
{
    static const auto own = libraryOwn<void (*)(QReadWriteLock *)>("_ZN14QReadWriteLock6unlockEv");
    __tsan_release(this);
    own(this);
}
