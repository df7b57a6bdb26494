// A library that ships beside the program, loaded by its full path in the program's own
// folder: a file of the same name in the current folder or on the search path is never
// taken in its place.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class ProgramLibrary
{
public:
    ProgramLibrary() = default;
    ~ProgramLibrary() { Release(); }
    ProgramLibrary(const ProgramLibrary&) = delete;
    ProgramLibrary& operator=(const ProgramLibrary&) = delete;

    // Loads GetModuleFolder() + fileName (a plain file name); true when loaded, also when
    // it was already.
    bool Load(const char* fileName);
    void Release();
    bool IsLoaded() const { return module_ != nullptr; }
    HMODULE Module() const { return module_; }

    // The export's address in the slot, null when it is missing or nothing is loaded.
    template <typename F>
    void Bind(const char* name, F& slot) const
    {
        slot = module_ ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name))) : nullptr;
    }

    // The full path a library of that name is loaded from.
    static CString PathOf(const char* fileName);

private:
    HMODULE module_ = nullptr;
};
