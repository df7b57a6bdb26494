#include "tickdesk/frame/CommentaryFavorites.h"
#include <windows.h>
#include "datastore/DownloadedFiles.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/PlainFileName.h"

namespace {

// A favourites file is an index of items; anything beyond 64 MB is not one.
constexpr LONGLONG kMaxFavoritesBytes = 64LL << 20;

}  // namespace

void AppendFavoriteItems(const CString& path, std::vector<uint8_t>& items)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file, &size) && size.QuadPart >= kFavoriteItemSize && size.QuadPart <= kMaxFavoritesBytes) {
        const size_t whole = static_cast<size_t>(size.QuadPart / kFavoriteItemSize) * kFavoriteItemSize;
        const size_t at = items.size();
        items.resize(at + whole);
        DWORD read = 0;
        if (!::ReadFile(file, items.data() + at, static_cast<DWORD>(whole), &read, nullptr))
            read = 0;
        items.resize(at + read / kFavoriteItemSize * kFavoriteItemSize);
    }
    ::CloseHandle(file);
}

std::vector<uint8_t> LoadCommentaryFavorites(const CString& subFolder)
{
    std::vector<uint8_t> items;
    const CString folder = GetFavoritesFolder(subFolder);
    if (folder.IsEmpty())
        return items;
    CStringArray names;
    LoadServerSettingItems(-1, &names, nullptr);
    for (int i = 0; i < names.GetSize(); ++i) {
        const CString file = names.GetAt(i) + ".fav";
        if (IsPlainFileName(file))
            AppendFavoriteItems(folder + file, items);
    }
    return items;
}
