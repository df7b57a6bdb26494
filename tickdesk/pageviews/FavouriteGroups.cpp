#include "tickdesk/pageviews/FavouriteGroups.h"
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {
constexpr const char* kFavouriteSection = "我的收藏夹";
}  // namespace

std::vector<CString> LoadFavouriteNames()
{
    CStringArray keys;
    ReadProfileKeys(kFavouriteSection, keys, GetSettingsFilePath());
    std::vector<CString> names;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i)
        names.push_back(keys[i]);
    return names;
}

bool WriteFavouriteEntry(LPCSTR lpszName, LPCSTR lpszValue)
{
    return WriteProfileString(kFavouriteSection, lpszName, lpszValue, GetSettingsFilePath()) != 0 &&
           ReadProfileValue(kFavouriteSection, lpszName, "", GetSettingsFilePath()) == lpszValue;
}

CString FavouriteNameAt(int nNumber)
{
    int number = 0;
    for (const CString& name : LoadFavouriteNames()) {
        if (name.IsEmpty())
            continue;
        if (number++ == nNumber)
            return name;
    }
    return CString();
}
