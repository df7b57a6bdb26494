// The thread-end half of ThreadSlot: a table of TLS indices and the deleters of their objects,
// run by this module's own TLS callback when a thread ends. The loader calls a module's TLS
// callbacks only while the module is mapped, so a thread that ends after the DLL holding the
// slots was freed calls nothing of it (a fiber-local callback would stay registered and be
// called into unmapped code).
#pragma once
#include <windows.h>

class ThreadEndCleanup {
public:
    using Deleter = void (*)(void* object);

    // False when the table is full: that slot's objects then live as long as the process.
    static bool Add(DWORD tlsIndex, Deleter deleter);
    // Deletes the calling thread's objects, each slot cleared before its object goes.
    static void RunForThisThread();
};
