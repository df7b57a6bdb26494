/*
 * Turns a stock key into the paths of its memo index and memo texts, finds an unused creation
 * second for a new text and reads a text back. Each path built here passes through MemoFolderName,
 * so a code that is no plain name ends up in the default folder. The functions keep no state
 * between calls; the disk is touched only by the free-time walk and the reader.
 */
#include "tickdesk/info/MemoFiles.h"
#include <windows.h>
#include <cstdio>
#include <vector>
#include "shared/market/ProgramFolders.h"

bool IsMemoCodeName(const char* name)
{
    if (name == nullptr || *name == '\0')
        return false;
    int length = 0;
    for (const char* p = name; *p != '\0'; ++p, ++length) {
        const char c = *p;
        const bool plain = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        // The length counts the characters before this one, so the seventh is refused: "600000"
        // passes, "6000001" and "SH.600" do not.
        if (!plain || length >= 6)
            return false;
    }
    return true;
}

CString MemoFolderName(const StockKey& key)
{
    const CString code = key.GetCode();
    return IsMemoCodeName(code) ? code : CString(kMemoDefaultFolder);
}

CString MemoFolderPath(const StockKey& key) { return GetFolderPath(kFolderMemo) + MemoFolderName(key) + "\\"; }

CString MemoIndexPath(const StockKey& key) { return MemoFolderPath(key) + MemoFolderName(key) + ".idx"; }

CString MemoTextPath(const StockKey& key, int32_t created)
{
    char name[32] = {};
    std::snprintf(name, sizeof name, "%ld.cnt", static_cast<long>(created));
    return MemoFolderPath(key) + name;
}

int32_t FreshMemoTime(const StockKey& key, int32_t from, const std::function<bool(int32_t)>& taken)
{
    int32_t created = from;
    // A bounded walk: a folder can hold only so many files.
    for (int tries = 0; tries < 1000000; ++tries, ++created) {
        // With second 1000 claimed and 1001.cnt on disk, a walk from 1000 gives 1002. An empty
        // callback claims nothing.
        if ((taken && taken(created)) || ::GetFileAttributesA(MemoTextPath(key, created)) != INVALID_FILE_ATTRIBUTES)
            continue;
        break;
    }
    return created;
}

CString ReadMemoText(const CString& path)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return CString();
    // An empty file gives the same empty string as an unreadable one, so a caller cannot tell them
    // apart.
    LARGE_INTEGER size{};
    CString text;
    // A memo is a note: anything beyond 16 MB is no text of ours.
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (16 << 20)) {
        std::vector<char> bytes(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
            text = CString(bytes.data(), static_cast<int>(read));
    }
    ::CloseHandle(file);
    return text;
}
