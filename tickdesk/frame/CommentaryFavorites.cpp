#include "tickdesk/frame/CommentaryFavorites.h"
#include <windows.h>
#include "datastore/DownloadedFiles.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/InfoFavorites.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/PlainFileName.h"

void AppendFavoriteItems(const CString& path, std::vector<uint8_t>& items)
{
    int count = 0;
    const std::vector<uint8_t> entries = LoadFavoriteFile(&count, path);
    items.insert(items.end(), entries.begin(), entries.end());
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
