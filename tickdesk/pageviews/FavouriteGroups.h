// The user's favourite indicator groups: the keys of "我的收藏夹" in the main settings file.
#pragma once
#include <vector>
#include "platform/classlib/String.h"

// The key names in file order (empty names included); empty without the file or section.
std::vector<CString> LoadFavouriteNames();
// Writes name=value into the section; false when the write did not take.
bool WriteFavouriteEntry(LPCSTR lpszName, LPCSTR lpszValue);
// The group of the 0-based menu number (empty names take no number); empty when none.
CString FavouriteNameAt(int nNumber);
