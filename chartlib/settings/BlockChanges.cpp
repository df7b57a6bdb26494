// Changing blocks: appending stocks, creating, deleting and listing a block in the
// definition files, and replacing a block's members whole.
#include "chartlib/settings/BlockFiles.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/FormulaMessages.h"
#include "platform/classlib/PtrArray.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr WPARAM kBlockChangeNotice = 45;

// The main data object's window hears of the change before it happens.
void AnnounceBlockChange()
{
    MainDataObject* data = GetMainDataObject();
    HWND window = data != nullptr ? data->GetDataWindow() : nullptr;
    if (window != nullptr && ::IsWindow(window))
        ::SendMessageA(window, g_msgCompileData, kBlockChangeNotice, 0);
}

std::vector<StockKey> KeysOf(const CPtrArray& stocks)
{
    std::vector<StockKey> keys;
    for (INT_PTR i = 0; i < stocks.GetSize(); ++i)
        if (const auto* entry = static_cast<const StockEntry*>(stocks[i]))
            keys.push_back(entry->key);
    return keys;
}

// The number offered; 0 for a file whose header is not 888.
int AppendStocks(const CString& path, const CPtrArray& stocks, bool create)
{
    return AppendBlockMembers(path, KeysOf(stocks), create) == BlockAppend::kNotABlockFile
               ? 0
               : static_cast<int>(stocks.GetSize());
}

bool HasText(LPCSTR text)
{
    return text != nullptr && text[0] != '\0';
}

}  // namespace

int CPublicData::AddStocksToBlock(LPCSTR name, int operation, void* data, LPCSTR group, BOOL useBlockDef)
{
    CString path = GetBlockFilePath(name);
    if (path.IsEmpty())
        return 0;
    CString trimmed(name);
    trimmed.Trim();
    CString definitions = GetBlockFolder() + (useBlockDef ? "block.def" : "UsrDefblock.def");
    AnnounceBlockChange();
    switch (operation) {
    case kBlockAddStock: {
        CPtrArray stocks;
        if (data != nullptr) {
            stocks.Add(data);
        } else {
            MainDataObject* main = GetMainDataObject();
            if (main == nullptr || !main->GetActiveStocks(stocks))
                return 0;
        }
        return AppendStocks(path, stocks, false);
    }
    case kBlockAddStocks:
        return data != nullptr ? AppendStocks(path, *static_cast<const CPtrArray*>(data), true) : 0;
    case kBlockCreate:
        // A block whose key could not be written is not made.
        if (HasText(group) && !EditIniKey(trimmed, group, definitions, kEditIniEmptyValue, nullptr, nullptr))
            return 0;
        return EmptyBlockFile(path) ? 1 : 0;
    case kBlockDelete:
        // The key goes first: a block whose key could not be removed keeps its file.
        if (!EditIniKey(trimmed, nullptr, GetBlockFolder() + "UsrDefblock.def", kEditIniDeleteEverywhere, nullptr, nullptr))
            return 0;
        ::DeleteFileA(path);
        return 1;
    case kBlockRemoveEntry:
        if (HasText(group))
            EditIniKey(trimmed, group, definitions, kEditIniDelete, nullptr, nullptr);
        return 0;
    case kBlockAddEntry:
        if (HasText(group))
            EditIniKey(trimmed, group, definitions, kEditIniEmptyValue, nullptr, nullptr);
        return 0;
    default:
        return 0;
    }
}

int CPublicData::ReplaceBlockStocks(LPCSTR name, const CPtrArray& stocks)
{
    return ReplaceBlockKeys(name, KeysOf(stocks));
}

int CPublicData::ReplaceBlockKeys(LPCSTR name, const std::vector<StockKey>& keys)
{
    CString path = GetBlockFilePath(name);
    if (path.IsEmpty())
        return -1;
    AnnounceBlockChange();
    if (!WriteBlockMembers(path, keys))
        return -1;
    std::vector<StockKey> stored;
    ReadBlockMembers(path, stored);
    return static_cast<int>(stored.size());
}
