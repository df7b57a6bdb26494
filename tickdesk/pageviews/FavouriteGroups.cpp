/*
 * Keeps named groups as keys of one settings section and turns their values into lists and back.
 * SaveFavouriteGroups joins a list into text and stores it through WriteFavouriteEntry, while
 * ReadFavouriteGroups splits such text again. Nothing is cached here, so a lookup goes back to the
 * settings file.
 */
#include "tickdesk/pageviews/FavouriteGroups.h"
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/ComboBox.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "tickdesk/pageviews/SplitText.h"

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
    if (lpszName == nullptr || lpszName[0] == '\0')
        return false;
    const CString file = GetSettingsFilePath();
    if (WriteProfileString(kFavouriteSection, lpszName, lpszValue, file) == 0)
        return false;
    // A key that is gone reads back as the fall-back, which no stored value can equal here.
    constexpr const char* kAbsent = "\x01";
    const CString stored = ReadProfileValue(kFavouriteSection, lpszName, kAbsent, file);
    // Success means the file now shows the wanted state: the fall-back after a delete, the same
    // text after a write. A value that reads back changed counts as failed even though it was
    // written.
    return lpszValue == nullptr ? stored == kAbsent : stored == lpszValue;
}

CString FavouriteNameAt(int nNumber)
{
    int number = 0;
    for (const CString& name : LoadFavouriteNames()) {
        if (name.IsEmpty())
            continue;
        // With the keys "", A, B the number 1 finds B; a negative number matches none.
        if (number++ == nNumber)
            return name;
    }
    return CString();
}

int FillFavouriteCombo(CComboBox* pCombo)
{
    if (pCombo == nullptr || pCombo->GetSafeHwnd() == NULL)
        return 0;
    const std::vector<CString> names = LoadFavouriteNames();
    if (names.empty())
        return 0;
    pCombo->ResetContent();
    // Empty names are added too, so a combo row can differ from the number FavouriteNameAt takes.
    for (const CString& name : names)
        pCombo->AddString(name);
    return static_cast<int>(names.size());
}

int ReadFavouriteGroups(LPCSTR lpszKey, std::vector<NamedStringList>& list)
{
    if (lpszKey == nullptr || lpszKey[0] == '\0')
        return static_cast<int>(list.size());
    const CString value = ReadProfileValue(kFavouriteSection, lpszKey, "", GetSettingsFilePath());
    for (const CString& piece : SplitText(value, ';')) {
        std::vector<CString> fields;
        // Empty fields go before the name is picked: "MA,,10;;VOL" gives MA with the one item 10,
        // then VOL with none.
        for (const CString& field : SplitText(piece, ','))
            if (!field.IsEmpty())
                fields.push_back(field);
        if (fields.empty())
            continue;
        list.emplace_back(fields[0], std::vector<CString>(fields.begin() + 1, fields.end()));
    }
    return static_cast<int>(list.size());
}

bool SaveFavouriteGroups(LPCSTR lpszKey, const std::vector<NamedStringList>& list)
{
    if (lpszKey == nullptr || lpszKey[0] == '\0')
        return false;
    // Names and items are joined as they are, so they must hold no ',' or ';' to read back the
    // same.
    CString value;
    for (const NamedStringList& entry : list) {
        if (entry.name.IsEmpty())
            continue;
        if (!value.IsEmpty())
            value += ";";
        value += entry.name;
        for (const CString& item : entry.items) {
            value += ",";
            value += item;
        }
    }
    // MA with 5 and 10, followed by an unnamed last entry, is stored as "MA,5,10;".
    if (!list.empty() && list.back().name.IsEmpty())
        value += ";";
    return WriteFavouriteEntry(lpszKey, value);
}
