// The user's favourite indicator groups: the keys of "我的收藏夹" in the main settings file.
// A value is the group's entries joined with ";", each an indicator name followed by ","
// and its parameter texts.
#pragma once
#include <vector>
#include "platform/classlib/String.h"

class CComboBox;
struct NamedStringList;

// The key names in file order (empty names included); empty without the file or section.
std::vector<CString> LoadFavouriteNames();
// Writes name=value into the section, a null value deleting the key; false when the write
// did not take.
bool WriteFavouriteEntry(LPCSTR lpszName, LPCSTR lpszValue);
// The group of the 0-based menu number (empty names take no number); empty when none.
CString FavouriteNameAt(int nNumber);
// When the section has keys, the combo box is emptied and filled with them in order; else it
// is left as it was. The number of names added.
int FillFavouriteCombo(CComboBox* pCombo);
// Appends one record per entry of the key's value (empty pieces dropped); the list's count.
int ReadFavouriteGroups(LPCSTR lpszKey, std::vector<NamedStringList>& list);
// Joins the entries with a name and writes them under the key, with a ";" after them when
// the list's last entry has no name; false for an empty key or a failed write.
bool SaveFavouriteGroups(LPCSTR lpszKey, const std::vector<NamedStringList>& list);

