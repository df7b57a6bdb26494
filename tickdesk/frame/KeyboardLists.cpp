#include "tickdesk/frame/KeyboardLists.h"
#include "shared/market/SeamRegistry.h"
#include <cstring>
#include <memory>
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "formulaui/CalcforgeApi.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RestrictedMarkets.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/frame/ExpressWindow.h"

namespace {

KeyboardMarketFilter g_filter = nullptr;
HWND g_relay = NULL;
constexpr UINT kBuildMessage = WM_APP + 0x3B0;

// Types the wizard never offers.
constexpr MarketType kExcludedTypes[] = {0x210C, 0x210B, 0x2302, 0x2303, 0x510B, 0x5903, 0x5207, 0x5403};

bool IsExcluded(MarketType type)
{
    for (MarketType excluded : kExcludedTypes)
        if (excluded == type)
            return true;
    return false;
}

CString KeyOf(MarketType type)
{
    CString key;
    key.Format("%X", static_cast<unsigned>(type));
    return key;
}

CString CategoryName(const MarketCategory& category)
{
    char name[kCategoryNameSize + 1] = {};
    std::memcpy(name, category.name, kCategoryNameSize);
    return name;
}

void AddCategory(MarketInfo* market, int index, KeyboardListState& state)
{
    const MarketCategory& category = market->block.categories[index];
    if (IsListedMarketType(category.type))
        return;
    if (index >= 1 && (category.stockCount < 1 || IsExcluded(category.type)))
        return;
    auto* entry = new KeyboardCategoryEntry;
    entry->first = category.firstIndex;
    entry->count = category.stockCount;
    entry->market = category.type;
    entry->list = market->stocks;
    state.unplaced.push_back(nullptr);
    const CString key = KeyOf(category.type);
    const auto found = state.order.find(key);
    if (found != state.order.end() && state.positioned.count(found->second) == 0) {
        state.positioned[found->second] = entry;
        return;
    }
    const CString name = CategoryName(category);
    if (index >= 1 || !name.IsEmpty())
        WriteProfileString(state.section, key, name, state.file);
    state.unplaced.back() = entry;
}

void ReadOrder(KeyboardListState& state)
{
    CStringArray keys;
    CPublicData::ReadIniSectionNames(state.section, keys, state.file, nullptr);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        CString value;
        ReadProfileStringWithFallback(state.section, keys[i], value, state.file, nullptr);
        CString key = keys[i];
        key.MakeUpper();
        if (!value.IsEmpty() && state.order.count(key) == 0)
            state.order[key] = static_cast<int>(i);
    }
}

void BuildHere()
{
    ExpressLibrary& library = GetExpressLibrary();
    if (!library.IsBound())
        return;
    if (g_filter != nullptr)
        g_filter();
    KeyboardListState state;
    state.section = GetPublicData()->GetStyleName();
    state.file = GetFolderPath(kFolderSetting) + "KeyboardOrder.ini";
    ReadOrder(state);
    ForEachMarket([&](MarketType, MarketInfo* market) {
        if (market != nullptr)
            AppendKeyboardCategories(market, state);
        return true;
    });
    std::vector<std::unique_ptr<KeyboardCategoryEntry>> owned;
    std::vector<KeyboardCategoryEntry*> ordered = OrderKeyboardCategories(state);
    for (KeyboardCategoryEntry* entry : ordered)
        owned.emplace_back(entry);
    KeyboardCategoryList list{ordered.data(), static_cast<int32_t>(ordered.size())};
    OpenExpressRequest request(kRequestPopupList);
    request.argument = &list;
    library.OpenExpress(kKeyboardListOperation, &request);
}

LRESULT CALLBACK RelayProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kBuildMessage) {
        BuildHere();
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

}  // namespace

ZQ_SEAM(KeyboardMarketFilter);
void SetKeyboardMarketFilter(KeyboardMarketFilter filter) { ZQ_SEAM_SET(KeyboardMarketFilter, filter); g_filter = filter; }

void InstallKeyboardListsRelay()
{
    if (g_relay != NULL && ::IsWindow(g_relay))
        return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RelayProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZqKeyboardListsRelay";
    ::RegisterClassA(&wc);
    g_relay = ::CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, nullptr);
}

void BuildKeyboardLists()
{
    // One thread builds, writes the file and hands the ranges over: the wizard reads them there.
    if (g_relay != NULL && ::GetWindowThreadProcessId(g_relay, nullptr) != ::GetCurrentThreadId()) {
        ::PostMessageA(g_relay, kBuildMessage, 0, 0);
        return;
    }
    if (g_relay == NULL)
        InstallKeyboardListsRelay();
    BuildHere();
}

void AppendKeyboardCategories(MarketInfo* market, KeyboardListState& state)
{
    if (market == nullptr)
        return;
    const int count = UsedCategoryCount(market->block);
    for (int i = 1; i < count; ++i)
        AddCategory(market, i, state);
    if (count >= 1)
        AddCategory(market, 0, state);
}

std::vector<KeyboardCategoryEntry*> OrderKeyboardCategories(KeyboardListState& state)
{
    std::vector<KeyboardCategoryEntry*> ordered;
    const size_t n = state.unplaced.size();
    for (size_t i = 0; i < n; ++i) {
        const auto found = state.positioned.find(static_cast<int>(i));
        if (found != state.positioned.end()) {
            ordered.push_back(found->second);
            state.positioned.erase(found);
        } else if (state.unplaced[i] != nullptr) {
            ordered.push_back(state.unplaced[i]);
            state.unplaced[i] = nullptr;
        }
    }
    for (KeyboardCategoryEntry*& entry : state.unplaced)
        if (entry != nullptr) {
            ordered.push_back(entry);
            entry = nullptr;
        }
    for (auto& [position, entry] : state.positioned)
        ordered.push_back(entry);
    state.positioned.clear();
    state.unplaced.clear();
    return ordered;
}
