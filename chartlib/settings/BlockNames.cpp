// Listing blocks, reading their members and finding the blocks of a stock.
#include <windows.h>
#include <cstring>
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/MarketTables.h"

namespace {

const char kSelfBlock[] = "自选板块";
const char kUserGroup[] = "自定义板块";
const char kHotGroup[] = "热门板块定义";
const char kScreeningBlock[] = "条件选股";

// Passes each block name to a list control, a string array, both or neither. The list is emptied
// at construction, but the array is not, so names are added after whatever the caller already has
// in it.
class NameSink {
public:
    NameSink(CStringArray* names, CListCtrl* list) : m_names(names), m_list(list)
    {
        if (m_list != nullptr)
            m_list->DeleteAllItems();
    }
    void Add(const CString& name, bool toNames = true)
    {
        if (m_list != nullptr)
            m_list->InsertItem(m_rows, name, kBlockRowImage);
        if (toNames && m_names != nullptr)
            m_names->Add(name);
        // Counts even without a list, and doubles as the next row's index. Names kept out of the
        // array are counted too, so Rows can exceed the number of names added.
        ++m_rows;
    }
    int Rows() const { return m_rows; }

private:
    CStringArray* m_names;
    CListCtrl* m_list;
    int m_rows = 0;
};

CString DefinitionFile(const char* name)
{
    return GetBlockFolder() + name;
}

// 自选板块, then the entries of [section] of file other than 自选板块.
int ListDefinedBlocks(NameSink& sink, const char* file, const char* section, bool selfToNames)
{
    CStringArray read;
    CPublicData::ReadIniSectionNames(section, read, DefinitionFile(file), "");
    // Added before the entries and skipped among them, so 自选板块 comes first and appears once
    // whether or not the section lists it. The result is therefore at least 1.
    sink.Add(kSelfBlock, selfToNames);
    for (INT_PTR i = 0; i < read.GetSize(); ++i)
        if (read[i].CompareNoCase(kSelfBlock) != 0)
            sink.Add(read[i]);
    return sink.Rows();
}

// Works in two passes: a null section yields the group names, then each group yields its blocks.
// Nothing filters repeats, so a block named in two groups gets two rows.
int ListSystemBlocks(NameSink& sink)
{
    CString file = DefinitionFile("block.def");
    CStringArray groups;
    CPublicData::ReadIniSectionNames(nullptr, groups, file, "");
    for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
        if (groups[i] == kUserGroup)
            continue;
        CStringArray names;
        CPublicData::ReadIniSectionNames(groups[i], names, file, "");
        for (INT_PTR j = 0; j < names.GetSize(); ++j)
            sink.Add(names[j]);
    }
    return sink.Rows();
}

// The block name of a file name: the part before the first "." when what follows it is "blk".
bool BlockNameOfFile(const char* fileName, CString& name)
{
    // The first dot decides: "A.BLK" gives A, while "A.B.blk" is refused because "B.blk" follows
    // the dot. A file called ".blk" passes with an empty name, which ListBlockFiles drops.
    const char* dot = std::strchr(fileName, '.');
    if (dot == nullptr || CString(dot + 1).CompareNoCase("blk") != 0)
        return false;
    name = CString(fileName, static_cast<int>(dot - fileName));
    return true;
}

// 1 as soon as find names a block file; else the names' count (0 without names).
int ListBlockFiles(NameSink& sink, CStringArray* names, const char* find)
{
    sink.Add(kSelfBlock);
    const bool finding = find != nullptr && find[0] != '\0';
    WIN32_FIND_DATAA data{};
    HANDLE search = ::FindFirstFileA(GetBlockFolder() + "*.*", &data);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            CString name;
            if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !BlockNameOfFile(data.cFileName, name))
                continue;
            // Tested before the exclusions below, so 条件选股 and 自选板块 can be found when their files
            // exist, although the loop does not list them. The search handle has to be closed here
            // because this return skips the close after the loop.
            if (finding && name.CompareNoCase(find) == 0) {
                ::FindClose(search);
                return 1;
            }
            if (name.IsEmpty() || name.CompareNoCase(kScreeningBlock) == 0 || name.CompareNoCase(kSelfBlock) == 0)
                continue;
            sink.Add(name);
        } while (::FindNextFileA(search, &data));
        ::FindClose(search);
    }
    // The size includes names that the caller's array held before. With an array given it is at
    // least 1, because 自选板块 was added; only a search without one tells found from not found by 1
    // and 0.
    return names != nullptr ? static_cast<int>(names->GetSize()) : 0;
}

}  // namespace

// Works in two modes. With checkOnly it reports whether key is stored in the file, without
// consulting the stock tables and leaving the outputs untouched. Otherwise it looks up each member
// and hands the entry to whichever of stocks, list and names is given, returning how many were
// found.
int CPublicData::ReadBlockFile(CPtrArray* stocks, LPCSTR name, BOOL checkOnly, const StockKey* key, CListCtrl* list,
                               CStringArray* names)
{
    std::vector<StockKey> members;
    if (!ReadBlockMembers(GetBlockFilePath(name), members))
        return 0;
    if (checkOnly) {
        if (key == nullptr)
            return 0;
        for (const StockKey& member : members)
            if (member == *key)
                return 1;
        return 0;
    }
    int count = 0;
    for (const StockKey& member : members) {
        // A member unknown to the stock tables is skipped and not counted, so row indexes stay
        // without gaps: five members with one unknown give rows 0 to 3 and the result 4.
        StockEntry* entry = FindStock(&member, false);
        if (entry == nullptr)
            continue;
        if (stocks != nullptr)
            stocks->Add(entry);
        if (list != nullptr) {
            LVITEMA row = {};
            row.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
            row.iItem = count;
            // Kept in a local so that the text pointer stays valid until InsertItem returns.
            CString text = entry->GetName();
            row.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(text));
            row.iImage = 0;
            // The row carries the entry's pointer, not a copy, so it may be used only while that
            // entry exists.
            row.lParam = reinterpret_cast<LPARAM>(entry);
            list->InsertItem(&row);
        }
        if (names != nullptr)
            names->Add(entry->GetName());
        ++count;
    }
    return count;
}

int CPublicData::GetBlockNames(int kind, CStringArray* names, CListCtrl* list, LPCSTR find)
{
    NameSink sink(names, list);
    // The kinds 240 to 243 reduce to 0 to 3, and anything above 2 lists the files. Only that last
    // case looks at find; the others return the number of rows instead of the array's size.
    switch (kind & 0x0F) {
    case 0:
        return ListDefinedBlocks(sink, "UsrDefHot.def", kHotGroup, false);
    case 1:
        return ListDefinedBlocks(sink, "UsrDefblock.def", kUserGroup, true);
    case 2:
        return ListSystemBlocks(sink);
    default:
        return ListBlockFiles(sink, names, find);
    }
}

int CPublicData::IsBlockName(LPCSTR name)
{
    if (name == nullptr || name[0] == '\0')
        return 0;
    CStringArray names;
    // This kind always includes 自选板块, so that name is accepted even when the user file does not
    // list it.
    GetBlockNames(kBlockKindUser, &names, nullptr, nullptr);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (names[i].CompareNoCase(name) == 0)
            return 1;
    return 0;
}

int CPublicData::LoadSystemBlockNames()
{
    if (m_pSystemBlockNames == nullptr)
        m_pSystemBlockNames = new CStringArray;
    // The file is read only while the array is empty: later calls reuse the stored names, and a
    // listing that found nothing is tried again.
    if (m_pSystemBlockNames->GetSize() == 0)
        GetBlockNames(kBlockKindSystem, m_pSystemBlockNames, nullptr, nullptr);
    return static_cast<int>(m_pSystemBlockNames->GetSize());
}

CString CPublicData::GetSystemBlockName(int index) const
{
    // Before LoadSystemBlockNames has created the array, any index gives an empty string.
    if (m_pSystemBlockNames == nullptr || index < 0 || index >= m_pSystemBlockNames->GetSize())
        return CString();
    return (*m_pSystemBlockNames)[index];
}

// Gathers candidate blocks, from the named group in both definition files or else from all block
// files, and keeps those whose file contains the stock's key. Each candidate costs one file read.
// Matches are added to names without clearing it, so the result also counts what was there before.
int CPublicData::FindBlocksOfStock(const StockEntry* entry, CStringArray& names, LPCSTR group)
{
    CStringArray candidates;
    if (group != nullptr && group[0] != '\0') {
        ReadIniSectionNames(group, candidates, DefinitionFile("block.def"), "");
        ReadIniSectionNames(group, candidates, DefinitionFile("UsrDefblock.def"), "");
    } else {
        GetBlockNames(kBlockKindFiles, &candidates, nullptr, nullptr);
    }
    if (entry != nullptr)
        for (INT_PTR i = 0; i < candidates.GetSize(); ++i)
            if (ReadBlockFile(nullptr, candidates[i], TRUE, &entry->key, nullptr, nullptr))
                names.Add(candidates[i]);
    return static_cast<int>(names.GetSize());
}
