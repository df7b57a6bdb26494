#include "shared/market/ZipLibrary.h"
#include <mutex>
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/ZipDirectory.h"

namespace {

std::mutex& LibraryLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

ZipLibrary* g_library = nullptr;

bool IsFolder(const char* path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

int ZipLibrary::BindZipLibrary()
{
    if (m_library.IsLoaded())
        return 1;
    // From the program folder only: a Packlet.dll on the search path is never taken.
    if (!m_library.Load("Packlet.dll"))
        return 0;
    m_library.Bind("Zip", zip);
    m_library.Bind("UnZip", unzip);
    m_library.Bind("ZipMultiFiles", zipMultiFiles);
    m_library.Bind("VelZipup", velZipup);
    m_library.Bind("VelUnzip", velUnzip);
    m_library.Bind("VelSZipup", velSZipup);
    m_library.Bind("VelSUnzip", velSUnzip);
    return 1;
}

ZipLibrary* GetZipLibrary()
{
    std::lock_guard<std::mutex> guard(LibraryLock());
    if (g_library == nullptr) {
        g_library = new ZipLibrary;
        g_library->BindZipLibrary();
    }
    return g_library;
}

void ReleaseZipLibrary()
{
    std::lock_guard<std::mutex> guard(LibraryLock());
    delete g_library;
    g_library = nullptr;
}

bool IsZipLibraryMade()
{
    std::lock_guard<std::mutex> guard(LibraryLock());
    return g_library != nullptr;
}

int UnzipArchive(const char* archive, const char* folder)
{
    if (archive == nullptr || folder == nullptr || *archive == '\0' || *folder == '\0')
        return 0;
    if (!CanReadFile(archive) || !IsFolder(folder))
        return 0;
    const ZipLibrary::ZipFn unzip = GetZipLibrary()->unzip;
    if (unzip == nullptr || !ZipEntriesStayInside(archive))
        return 0;
    try {
        return unzip(archive, folder);
    } catch (...) {
        return 0;
    }
}
