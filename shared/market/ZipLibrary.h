// The program's one binder of the outside zip library Packlet.dll, loaded from the program
// folder on first use. Archives are unpacked only through UnzipArchive, which first checks
// that every entry stays inside the destination folder.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"
#include "shared/market/ProgramLibrary.h"

class ZipLibrary {
public:
    using ZipFn = int(WINAPI*)(const char*, const char*);

    ZipLibrary() = default;
    ZipLibrary(const ZipLibrary&) = delete;
    ZipLibrary& operator=(const ZipLibrary&) = delete;

    // 1 when the library is (or already was) loaded; missing exports stay null.
    int BindZipLibrary();

    ZipFn zip = nullptr;
    ZipFn unzip = nullptr;
    ZipFn zipMultiFiles = nullptr;
    ZipFn velZipup = nullptr;
    ZipFn velUnzip = nullptr;
    ZipFn velSZipup = nullptr;
    ZipFn velSUnzip = nullptr;

private:
    ProgramLibrary m_library;
};

// The one object of the process, bound on first use (also when the library is missing).
ZipLibrary* GetZipLibrary();
// Frees the library at shut-down; nothing when no object exists.
void ReleaseZipLibrary();
// True once GetZipLibrary has made the binder (and it was not released since).
bool IsZipLibraryMade();

// Unpacks the archive into the folder (which must exist) with the library's "UnZip": 0 when
// the export is missing, the archive cannot be read, an entry would land outside the folder,
// or the call fails or throws; else its result.
int UnzipArchive(const char* archive, const char* folder);
