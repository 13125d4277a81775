#pragma once

// Shared by the files a ThreadSanitizer build (CAMVOX_TSAN) links into every
// test: the checker's own calls, and the way to reach the library function
// that one of those files redefines.

#include <dlfcn.h>

extern "C" void __tsan_acquire(void *address);
extern "C" void __tsan_release(void *address);
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

namespace ThreadSanitizerKit {

// The next definition of `symbol` after this program's: the library's own.
template <typename Function>
Function libraryOwn(const char *symbol)
{
    void *found = ::dlsym(RTLD_NEXT, symbol);
    if (!found)
        __builtin_trap(); // the library lacks a function the program calls
    return reinterpret_cast<Function>(found);
}

} // namespace ThreadSanitizerKit
