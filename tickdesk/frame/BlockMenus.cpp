#include "tickdesk/frame/BlockMenus.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"

namespace {
// Ids of a pop-up stay within the block command range.
constexpr int kMaxBlockItems = 200;
}

int BuildIndicatorListMenu(HMENU hMenu, UINT nCommand)
{
    if (hMenu == NULL)
        return 0;
    const char* section = nCommand == 28775 ? "趋势指标" : nCommand == 28776 ? "摆动指标" : "量仓指标";
    const CString file = GetFolderPath(kFolderSetting) + "TechList.ini";
    CStringArray keys;
    CPublicData::ReadIniSectionNames(section, keys, file, nullptr);
    int added = 0;
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        char value[256] = {};
        ::GetPrivateProfileStringA(section, keys[i], "", value, sizeof(value), file);
        if (value[0] == '\0')
            continue;
        ::AppendMenuA(hMenu, MF_STRING, static_cast<UINT_PTR>(added + 1), keys[i] + "\t" + value);
        ++added;
    }
    return added;
}

int AppendBlockFileItems(HMENU hMenu, LPCSTR lpszFile, UINT nFirstId)
{
    if (hMenu == NULL || lpszFile == nullptr)
        return 0;
    const CString file = GetFolderPath(kFolderBlock) + lpszFile;
    CStringArray sections;
    CPublicData::ReadIniSectionNames(nullptr, sections, file, nullptr);
    int added = 0;
    for (INT_PTR s = 0; s < sections.GetSize() && added < kMaxBlockItems; ++s) {
        CStringArray names;
        CPublicData::ReadIniSectionNames(sections[s], names, file, nullptr);
        for (INT_PTR i = 0; i < names.GetSize() && added < kMaxBlockItems; ++i, ++added)
            ::AppendMenuA(hMenu, MF_STRING, nFirstId + static_cast<UINT>(added), names[i]);
    }
    return added;
}
