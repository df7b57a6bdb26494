// SkinResourceLibrary: the binder of the outside skin library Skinpack.dll. The library is
// freed with the object; a missing library or export is no error.
#pragma once
#include <windows.h>

class SkinResourceLibrary {
public:
    SkinResourceLibrary();
    ~SkinResourceLibrary();
    SkinResourceLibrary(const SkinResourceLibrary&) = delete;
    SkinResourceLibrary& operator=(const SkinResourceLibrary&) = delete;

    bool IsLoaded() const { return m_hLib != NULL; }
    // Calls VelLoad(folder, 0) when the library exports it; true when it was called.
    bool Load(const char* programFolder);

    using VelGetFileFn = int(WINAPI*)(const char*, char*, int);
    using VelLoadFn = int(WINAPI*)(const char*, int);

private:
    HMODULE m_hLib;
    VelGetFileFn m_pfnGetFile;
    VelLoadFn m_pfnLoad;
};
