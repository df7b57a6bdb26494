// The page frame's menu state: the print, tools, user-function and frame menus, enabled,
// checked or filled at the moment their pop-up opens. List builders replace a placeholder
// and leave the walk after what they inserted.
#include <algorithm>
#include "chartlib/settings/CommonTech.h"
#include <cstring>
#include "chartlib/settings/PageStyles.h"
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/View.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "shared/skin/VelMenu.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/FrameMenuIds.h"
#include "tickdesk/frame/FrameTextFiles.h"
#include "tickdesk/frame/MainFrameArea.h"
#include "tickdesk/frame/RunTimeMenus.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/pageviews/TradingEntryLabel.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/ChartMenuFill.h"
#include "tickdesk/pageviews/TableWindowMenus.h"

namespace {

constexpr int kTechnicalFormula = 1;

// The update context's pop-up, borrowed while a builder runs.
class BorrowedMenu {
public:
    explicit BorrowedMenu(HMENU hMenu) { m_menu.Attach(hMenu); }
    ~BorrowedMenu() { m_menu.Detach(); }
    BorrowedMenu(const BorrowedMenu&) = delete;
    BorrowedMenu& operator=(const BorrowedMenu&) = delete;
    CVelMenu& operator*() { return m_menu; }
    CVelMenu* operator->() { return &m_menu; }
    int Count() const { return ::GetMenuItemCount(m_menu.GetSafeHmenu()); }
    void Clear()
    {
        while (Count() > 0)
            m_menu.DeleteMenu(0, MF_BYPOSITION);
    }

private:
    CVelMenu m_menu;
};

bool FromMenu(const CCmdUI* pCmdUI) { return pCmdUI != nullptr && pCmdUI->m_hMenu != NULL && ::IsMenu(pCmdUI->m_hMenu); }
// A pop-up item that opens no sub-menu of its own.
bool FromMenuItem(const CCmdUI* pCmdUI)
{
    return FromMenu(pCmdUI) && ::GetSubMenu(pCmdUI->m_hMenu, static_cast<int>(pCmdUI->m_nIndex)) == NULL;
}

// The walk ends with the inserted items.
void EndWalkAfter(CCmdUI* pCmdUI)
{
    const int count = ::GetMenuItemCount(pCmdUI->m_hMenu);
    pCmdUI->m_nIndex = static_cast<UINT>(std::max(count - 1, 0));
    pCmdUI->m_nIndexMax = static_cast<UINT>(std::max(count, 0));
}

// The main frame's own update handler of the command (its list builders), never routed back
// through the active child.
void RunMainFrameUpdate(CCmdUI* pCmdUI)
{
    CWnd* pMain = AfxGetMainWnd();
    if (pMain != nullptr && pMain->GetSafeHwnd() != NULL)
        pMain->CCmdTarget::OnCmdMsg(pCmdUI->m_nID, CN_UPDATE_COMMAND_UI, pCmdUI, nullptr);
}

bool HasMarketInGroup(MarketType group)
{
    CPtrArray markets;
    return GetMarketsOfGroup(group, markets) > 0;
}

// The categories with a name and stocks of every market of the group, a separator between two
// markets when asked; the number of items.
int AppendGroupCategories(CVelMenu& menu, MarketType group, bool bSeparators)
{
    CPtrArray markets;
    GetMarketsOfGroup(group, markets);
    int appended = 0;
    bool pendingSeparator = false;
    for (INT_PTR m = 0; m < markets.GetSize(); ++m) {
        const auto* pMarket = static_cast<const MarketInfo*>(markets[m]);
        if (pMarket == nullptr)
            continue;
        const MarketBlock& block = pMarket->block;
        const int categories = UsedCategoryCount(block);
        bool any = false;
        for (int i = 0; i < categories; ++i) {
            CString name(block.categoryNames[i], static_cast<int>(strnlen(block.categoryNames[i], kCategoryNameSize)));
            name.Trim();
            if (name.IsEmpty() || block.categories[i].stockCount <= 0)
                continue;
            if (pendingSeparator)
                menu.AppendMenu(MF_SEPARATOR);
            pendingSeparator = false;
            menu.AppendMenu(MF_STRING, static_cast<UINT>(block.commandNumbers[i]), name);
            ++appended;
            any = true;
        }
        if (any && bSeparators)
            pendingSeparator = true;
    }
    return appended;
}

struct MarketMenuRow {
    UINT command;
    MarketType group;
    int kind;  // 0 disabled without a market, 1 category list without, 2 with separators
};
constexpr MarketMenuRow kMarketMenus[] = {
    {28754, 0x7000, 0}, {28768, 0x1000, 0}, {28769, 0x2000, 0}, {28770, 0x4000, 0}, {28771, 0x5000, 0},
    {28772, 0x8000, 0}, {28760, 0x7000, 1}, {28763, 0x1000, 2}, {28764, 0x2000, 2}, {28765, 0x4000, 2},
    {28766, 0x5000, 1}, {28767, 0x8000, 2},
};

void UpdateMarketMenu(CCmdUI* pCmdUI)
{
    for (const MarketMenuRow& row : kMarketMenus) {
        if (row.command != pCmdUI->m_nID)
            continue;
        if (row.kind == 0) {
            if (!HasMarketInGroup(row.group))
                pCmdUI->Enable(FALSE);
            return;
        }
        BorrowedMenu menu(pCmdUI->m_hMenu);
        menu.Clear();
        AppendGroupCategories(*menu, row.group, row.kind == 2);
        EndWalkAfter(pCmdUI);
        return;
    }
}

void UpdateHongKongIndexMenu(CCmdUI* pCmdUI)
{
    const MarketInfo* pMarket = FindMarketInfo(kHongKongIndexMarket);
    if (pMarket == nullptr)
        return;
    const int n = GetCategoryStockCount(kHongKongIndexMarket);
    const int s = GetCategoryFirstIndex(kHongKongIndexMarket);
    if (s < 0)
        return;
    BorrowedMenu menu(pCmdUI->m_hMenu);
    menu.Clear();
    if (n <= 0) {
        menu->AppendMenu(MF_STRING, kHongKongIndexPlaceholder, "无");
    } else {
        const int end = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(s) + n, pMarket->GetStockCount()));
        UINT command = kHongKongIndexFirst;
        for (int i = s; i < end && command <= kHongKongIndexLast; ++i) {
            const StockEntry* pStock = pMarket->GetStock(i);
            if (pStock != nullptr)
                menu->AppendMenu(MF_STRING, command++, pStock->GetName());
        }
    }
    EndWalkAfter(pCmdUI);
}

void UpdatePageStyleMenu(CCmdUI* pCmdUI)
{
    const CStringArray* pNames = GetPageStyleNames();
    if (pNames == nullptr || pNames->GetSize() == 0) {
        WriteFrameErrorLog(4359, "无界面风格设置");
        return;
    }
    const CString current = GetPublicData()->GetStyleName();
    BorrowedMenu menu(pCmdUI->m_hMenu);
    const INT_PTR count = std::min<INT_PTR>(pNames->GetSize(), kPageStyleLast - kPageStyleFirst + 1);
    for (INT_PTR i = 0; i < count; ++i) {
        CString text;
        text.Format("%d.%s", static_cast<int>(i + 1), static_cast<LPCSTR>(pNames->GetAt(i)));
        const UINT command = kPageStyleFirst + static_cast<UINT>(i);
        menu->InsertMenu(pCmdUI->m_nIndex, MF_BYPOSITION | MF_STRING, command, text);
        if (pNames->GetAt(i).CompareNoCase(current) == 0)
            ::CheckMenuItem(pCmdUI->m_hMenu, command, MF_BYCOMMAND | MF_CHECKED);
        ++pCmdUI->m_nIndex;
    }
    menu->DeleteMenu(kPageStylePlaceholder, MF_BYCOMMAND);
    --pCmdUI->m_nIndex;
    pCmdUI->m_nIndexMax = static_cast<UINT>(menu.Count());
}

void UpdateStarFieldAxis(CCmdUI* pCmdUI)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    const UINT base = pCmdUI->m_nID;
    const char* section = base == kStarFieldXBase ? "星空图X" : "星空图Y";
    BorrowedMenu menu(pCmdUI->m_hMenu);
    menu->DeleteMenu(base, MF_BYCOMMAND);
    const int current = pApp->GetProfileInt(section, "Current", 0);
    UINT position = 0;
    UINT remembered = 0;
    for (int i = 0; i < kStarFieldAxisItems; ++i) {
        char key[16];
        std::snprintf(key, sizeof(key), "%d", static_cast<int>(base) + i);
        const int column = pApp->GetProfileInt(section, key, 0);
        const ColumnProperty* pProperty = GetColProperty(column);
        if (pProperty == nullptr)
            continue;
        const UINT flags = MF_BYPOSITION | MF_STRING | (i != 0 && i % 10 == 0 ? MF_MENUBREAK : 0);
        menu->InsertMenu(position++, flags, base + static_cast<UINT>(i), GetColumnName(column));
        if (column == current)
            remembered = base + static_cast<UINT>(i);
    }
    if (remembered != 0)
        ::CheckMenuRadioItem(pCmdUI->m_hMenu, base, base + kStarFieldAxisItems, remembered, MF_BYCOMMAND);
}

void UpdateColourTemplateCheck(CCmdUI* pCmdUI)
{
    CStringArray names;
    ReadProfileKeys(nullptr, names, GetFolderPath(kFolderSetting) + "ColorTempl.cfg");
    const INT_PTR number = static_cast<INT_PTR>(pCmdUI->m_nID - kColourTemplateFirst);
    const CString name = number < names.GetSize() ? names.GetAt(number) : CString();
    CString colours, fonts, hotKeys;
    GetPublicData()->LoadTemplateChoice(colours, fonts, hotKeys);
    pCmdUI->SetCheck(name.CompareNoCase(colours) == 0 ? 1 : 0);
}

// The keys of the profile section as commands first + i in place of the placeholder.
void UpdateExternalList(CCmdUI* pCmdUI, LPCSTR lpszSection, UINT nFirst)
{
    const std::vector<CString> keys = ReadAppProfileKeys(lpszSection);
    if (keys.empty())
        return;
    BorrowedMenu menu(pCmdUI->m_hMenu);
    menu->DeleteMenu(pCmdUI->m_nID, MF_BYCOMMAND);
    --pCmdUI->m_nIndex;
    const bool trading = std::strcmp(lpszSection, "外部委托设置") == 0;
    CWinApp* pApp = AfxGetApp();
    for (size_t i = 0; i < keys.size() && i < kExternalListItems; ++i) {
        const CString label = trading && pApp != nullptr
                                  ? TradingEntryLabel(keys[i], pApp->GetProfileString(lpszSection, keys[i], ""))
                                  : keys[i];
        menu->AppendMenu(MF_STRING, nFirst + static_cast<UINT>(i), label);
        ++pCmdUI->m_nIndex;
    }
    pCmdUI->m_nIndexMax = static_cast<UINT>(menu.Count());
}

// The user's function right (right 7 of the user rights): no login here grants it.
int GetUserFunctionRight() { return 0; }

std::vector<std::pair<CString, CString>> CommonIndicators()
{
    std::vector<std::pair<CString, CString>> list;
    // The entries are value nodes: each yields its formula.
    for (int i = 0; i < GetCommonTechCount(); ++i)
        if (CExpression* pExpression = GetCommonTechFormula(i))
            list.push_back({pExpression->GetName(), pExpression->GetDescription()});
    return list;
}

}  // namespace

void CZqChildFrame::OnUpdatePrintCommands(CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr || pCmdUI->m_nID < kPrintPreviewFirst || pCmdUI->m_nID > kPrintPreviewLast)
        return;
    CView* pView = GetActiveView();
    if (IsViewOfClass(pView, "CViewMulti") || IsViewOfClass(pView, "CViewMenuPage"))
        pCmdUI->Enable(FALSE);
}

void CZqChildFrame::OnUpdateToolsMenu(CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr)
        return;
    switch (pCmdUI->m_nID) {
    case kInfoTreeBarCommand: {
        MainFrameBars* pBars = GetMainFrameBars();
        if (pBars == nullptr || pBars->GetMainFrame() == nullptr)
            return;
        CWnd* pBar = pBars->GetBar(kInfoTreeBarId, false);
        if (pBar == nullptr || pBar->GetSafeHwnd() == NULL)
            return;
        pCmdUI->SetCheck(pBar->IsWindowVisible() ? 1 : 0);
        return;
    }
    case kChangeInfoVendorCommand: {
        CStringArray sections;
        const int read = ReadProfileKeys(nullptr, sections, GetFolderPath(kFolderSetting) + "infopath.ini");
        pCmdUI->Enable(read != 0 && sections.GetSize() > 1);
        return;
    }
    case kChatHelperCommand: {
        if (!FromMenu(pCmdUI))
            return;
        CWinApp* pApp = AfxGetApp();
        const bool haveLibrary = ::GetFileAttributesA(GetModuleFolder() + "ruvar.dll") != INVALID_FILE_ATTRIBUTES;
        const int wanted = pApp != nullptr ? pApp->GetProfileInt("system", "畅聊助手", 1) : 1;
        if (haveLibrary && wanted != 0)
            return;
        if (::DeleteMenu(pCmdUI->m_hMenu, pCmdUI->m_nID, MF_BYCOMMAND)) {
            // Unsigned on purpose: the walk's increment brings index 0 back.
            --pCmdUI->m_nIndex;
            --pCmdUI->m_nIndexMax;
        }
        return;
    }
    case kServerInfoItemsPlaceholder:
    case kUserMainMenuPlaceholder:
        RunMainFrameUpdate(pCmdUI);
        return;
    case kExternalLinksPlaceholder:
        if (FromMenu(pCmdUI))
            UpdateExternalList(pCmdUI, "外部超连接设置", kExternalLinksPlaceholder + 1);
        return;
    case kExternalTradePlaceholder:
        if (FromMenu(pCmdUI))
            UpdateExternalList(pCmdUI, "外部委托设置", kExternalTradePlaceholder + 1);
        return;
    default:
        return;
    }
}

void CZqChildFrame::OnUpdateUserFunctionMenu(CCmdUI* pCmdUI)
{
    if (!FromMenu(pCmdUI) || GetUserFunctionRight() > 0)
        return;
    BorrowedMenu menu(pCmdUI->m_hMenu);
    menu.Clear();
    menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, kUserFunctionPlaceholder, "请登陆!用户功能限制");
    EndWalkAfter(pCmdUI);
}

void CZqChildFrame::OnUpdateFrameMenus(CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr)
        return;
    const UINT id = pCmdUI->m_nID;
    if (id == kFontSmallerCommand || id == kFontLargerCommand) {
        pCmdUI->Enable(GetPublicData()->IsFontZoomAtLimit(id == kFontLargerCommand ? 1 : 0) == 0);
    } else if (id == kWinningDecisionCommand) {
        if (!FromMenu(pCmdUI))
            return;
        BorrowedMenu menu(pCmdUI->m_hMenu);
        menu.Clear();
        BuildNewTechListMenu(*menu, 0x1000, FALSE, FALSE, nullptr);
    } else if (id == kMaGroupCommand) {
        // Only the item that ends the pop-up is the group list's placeholder.
        if (!FromMenuItem(pCmdUI) || ::GetMenuItemCount(pCmdUI->m_hMenu) > static_cast<int>(pCmdUI->m_nIndex) + 1)
            return;
        if (GetActiveCutPage() != nullptr) {
            FillMaGroupMenu(pCmdUI->m_hMenu,
                            [](const CString& name) { return FindExpressionByName(name, kTechnicalFormula) != nullptr; }, "");
            EndWalkAfter(pCmdUI);
        }
    } else if (id == kCommonIndicatorCommand) {
        if (!FromMenuItem(pCmdUI))
            return;
        const int n = ::GetMenuItemCount(pCmdUI->m_hMenu);
        for (int i = 1; i < n; ++i)
            ::DeleteMenu(pCmdUI->m_hMenu, kCommonIndicatorCommand + static_cast<UINT>(i), MF_BYCOMMAND);
        if (GetActiveCutPage() != nullptr)
            FillCommonIndicatorMenu(pCmdUI->m_hMenu, CommonIndicators());
        EndWalkAfter(pCmdUI);
    } else if (id == kPageFilePlaceholder || id == kPageDefinitionPlaceholder || id == kWindowListPlaceholder ||
               id == kWindowListPlaceholder + 1) {
        if (id == kPageFilePlaceholder)
            BuildPageFileMenu(pCmdUI);
        else if (id == kPageDefinitionPlaceholder)
            BuildPageDefinitionMenu(pCmdUI);
        else
            BuildWindowListMenu(pCmdUI);
    } else if (id == kPageStylePlaceholder) {
        if (FromMenuItem(pCmdUI))
            UpdatePageStyleMenu(pCmdUI);
    } else if (id == kSavePageCommand) {
        pCmdUI->Enable(!IsSystemPageName(m_pageDefinition.name));
    } else if (id == kFontTemplatePlaceholder || id == kColourTemplatePlaceholder || id == kExternalProgramPlaceholder) {
        RunMainFrameUpdate(pCmdUI);
    } else if (id == kStarFieldXBase || id == kStarFieldYBase) {
        if (FromMenu(pCmdUI))
            UpdateStarFieldAxis(pCmdUI);
    } else if (id >= 40510 && id <= 40513) {
        OnUpdateUnitCheck(pCmdUI);
    } else if (id >= kColourTemplateFirst && id <= kColourTemplateLast) {
        UpdateColourTemplateCheck(pCmdUI);
    } else if (id >= kMarketMenuFirst && id <= kMarketMenuLast) {
        if (FromMenuItem(pCmdUI))
            UpdateMarketMenu(pCmdUI);
    } else if (id == kHongKongIndexPlaceholder) {
        if (FromMenuItem(pCmdUI))
            UpdateHongKongIndexMenu(pCmdUI);
    }
}
