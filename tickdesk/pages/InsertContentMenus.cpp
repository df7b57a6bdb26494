#include "tickdesk/pages/InsertContentMenus.h"
#include <map>
#include <memory>
#include <vector>
#include "platform/classlib/Object.h"
#include "shared/market/LocalStaticRecord.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pages/ObjectFiles.h"
#include "tickdesk/pages/RightPageNames.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

struct InsertMenus {
    HMENU unitMenu = NULL;  // resource 26042; holds the pop-up once built
    HMENU popup = NULL;     // "插入内容"
    HMENU copy = NULL;      // the last copy handed out
    std::map<int, std::unique_ptr<InsertContentEntry>> table;
};

InsertMenus& Menus()
{
    static InsertMenus menus = (NoteLocalStaticBuilt("CreateInsertContentMenu"), InsertMenus());
    return menus;
}

// The table's open request as it runs through the entries: each entry takes the values it
// has when the entry is made.
class MenuBuilder {
public:
    MenuBuilder()
    {
        m_request.stock.SetCode("000001");
    }

    ChartOpenRequest& Request() { return m_request; }
    HMENU NewSubMenu() { return ::CreatePopupMenu(); }

    void Add(int id, LPCSTR text, LPCSTR className, HMENU menu, HMENU sub)
    {
        auto entry = std::make_unique<InsertContentEntry>();
        entry->commandId = id;
        entry->name = text;
        entry->request = m_request;
        entry->className = className;
        entry->viewClass = ResolvePageViewClass(className);
        Menus().table[id] = std::move(entry);  // a later entry takes a shared id over
        if (menu != NULL)
            AppendInsertMenuItem(menu, static_cast<UINT>(id), sub, text);
    }

    void AddMarketReportItem(LPCSTR text, MarketType market, HMENU menu)
    {
        m_request.stock.type = market;
        Add(m_running++, text, "CViewReport", menu, NULL);
    }

    void AddRightPageItem(int& id, int kind, HMENU menu)
    {
        m_request.openType = 0;
        m_request.subType = static_cast<uint32_t>(kind);
        m_request.stock.SetCode("000001");
        Add(id++, GetRightPageName(kind, TRUE), "CViewRight", menu, NULL);
    }

    // A group of right pages into a new sub-menu, then its pop-up entry in P.
    void AddRightGroup(int firstId, const std::vector<int>& kinds, int popupId, LPCSTR text, LPCSTR code, HMENU popup)
    {
        HMENU sub = NewSubMenu();
        int id = firstId;
        for (int kind : kinds)
            AddRightPageItem(id, kind, sub);
        m_request.openType = 0;
        m_request.subType = 0;
        m_request.stock.SetCode(code);
        Add(popupId, text, "CViewRight", popup, sub);
    }

    void Quick(int n) { CZqChildFrame::MapKeyToCommand(n, &m_request); }
    void Set(int openType, uint32_t subType)
    {
        m_request.openType = openType;
        m_request.subType = subType;
    }
    // The least detail request: the detail kind as open type on 000001 of Shanghai.
    void Detail(int kind)
    {
        m_request.openType = kind;
        m_request.subType = 0;
        m_request.stock.type = 0x1101;
        m_request.stock.SetCode("000001");
    }
    int& Running() { return m_running; }

private:
    ChartOpenRequest m_request;
    int m_running = kFirstRunningInsertCommand;
};

void BuildTable(HMENU popup)
{
    MenuBuilder b;
    ChartOpenRequest& r = b.Request();
    HMENU s1 = b.NewSubMenu();
    b.Quick(1);
    b.AddMarketReportItem("沪深报价", 0x1101, s1);
    b.AddMarketReportItem("港股报价", 0x210B, s1);
    b.AddMarketReportItem("期货报价", 0x4201, s1);
    b.AddMarketReportItem("外盘报价", 0x5100, s1);
    b.AddMarketReportItem("外汇报价", 0x8100, s1);
    r.stock.SetCode("000001");
    b.Add(b.Running()++, "行情报价表", "CViewReport", popup, s1);
    HMENU s2 = b.NewSubMenu();
    r.openType = 118;
    b.Add(b.Running()++, "锐盈实时监控", "CViewTopPage", s2, NULL);
    r.openType = 119;
    b.Add(b.Running()++, "锐盈分类统计", "CViewTopPage", s2, NULL);
    b.Quick(1);
    b.Add(40531, "行情报价表", "CViewReport", NULL, NULL);
    b.Quick(61);
    b.Add(40532, "排名报价表", "CViewReport", NULL, NULL);
    b.Set(96, 48);
    b.Add(40533, "走势图", "CViewQuote", popup, NULL);
    b.Set(115, 48);
    b.Add(40534, "多日分时图", "CViewQuote", popup, NULL);
    b.Set(105, 6);
    b.Add(40536, "日线图", "CViewQuote", popup, NULL);
    b.Set(17, 0);
    r.stock.SetCode("1A0001");
    b.Add(40537, "大盘分析", "CViewQuote", popup, NULL);
    b.Set(163, 0);
    r.stock.type = 0;
    r.stock.SetCode("000001");
    b.Add(40538, "资讯索引", "CViewInfoIndex", NULL, NULL);
    b.Set(80, 96);
    b.Add(40539, "个股资料", "CViewInfo", popup, NULL);
    b.Detail(112);
    b.Add(40584, "成交明细表", "CViewDetail", popup, NULL);
    b.Detail(113);
    b.Add(40585, "分价表", "CViewDetail", NULL, NULL);
    b.Set(80, 28490);
    r.stock.SetCode("");
    b.Add(40586, "浏览器", "CViewInfo", popup, NULL);
    b.Add(40587, "Level2", "CViewReport", popup, s2);
    b.AddRightGroup(40541, {40000, 40010, 40002, 40003, 40004, 40030, 40031, 40032, 40008, 40034, 40039, 40040}, 40553,
                    "股票信息", "000001", popup);
    b.AddRightGroup(40554, {40012, 40010, 40002, 40003, 40013, 40014, 40015, 40016, 40017, 40018, 40019, 40020}, 40566,
                    "港股信息", "0001", popup);
    b.AddRightGroup(40566, {40021, 40010, 40002, 40003, 40022, 40023}, 40572, "股证信息", "9001", popup);
    b.AddRightGroup(40572, {40026, 40025, 40002, 40003, 40024, 40028}, 40578, "期货信息", "9001", popup);
    b.AddRightGroup(40579, {40027, 40010, 40003}, 40582, "外汇信息", "9001", popup);
}

void FreeCopy()
{
    InsertMenus& m = Menus();
    // A caller's menu that took the copy in frees it with itself.
    if (m.copy != NULL && ::IsMenu(m.copy))
        ::DestroyMenu(m.copy);
    m.copy = NULL;
}

HMENU MakeInsertContentMenu()
{
    BuildInsertContentMenus();
    return CreateInsertContentMenu();
}

// The page frames' context menus take their pop-up from here.
const bool g_makerSet = (SetInsertContentMenuMaker(&MakeInsertContentMenu), true);

}  // namespace

BOOL AppendInsertMenuItem(HMENU hMenu, UINT nId, HMENU hSub, LPCSTR lpszText)
{
    const int count = ::GetMenuItemCount(hMenu);
    if (count < 0)
        return FALSE;
    UINT flags = MF_BYPOSITION | MF_STRING;
    if (count > 0 && count % kMenuColumnItems == 0)
        flags |= MF_MENUBREAK;
    if (hSub != NULL)
        return ::InsertMenuA(hMenu, static_cast<UINT>(count), flags | MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), lpszText);
    return ::InsertMenuA(hMenu, static_cast<UINT>(count), flags, static_cast<UINT_PTR>(nId), lpszText);
}

CRuntimeClass* ResolvePageViewClass(LPCSTR lpszClassName)
{
    CRuntimeClass* pClass = lpszClassName != nullptr ? CRuntimeClass::FromName(lpszClassName) : nullptr;
    if (pClass == nullptr || pClass->m_pfnCreateObject == nullptr || !pClass->IsDerivedFrom(RUNTIME_CLASS(CViewCutPage)))
        return nullptr;
    return pClass;
}

void BuildInsertContentMenus()
{
    InsertMenus& m = Menus();
    if (m.popup != NULL)
        return;
    m.popup = ::CreatePopupMenu();
    m.unitMenu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kUnitContextMenu));
    if (m.unitMenu != NULL) {
        HMENU first = ::GetSubMenu(m.unitMenu, 0);
        if (first != NULL)
            ::InsertMenuA(first, static_cast<UINT>(::GetMenuItemCount(first)), MF_BYPOSITION | MF_POPUP,
                          reinterpret_cast<UINT_PTR>(m.popup), "插入内容");
    }
    BuildTable(m.popup);
}

HMENU CreateInsertContentMenu()
{
    InsertMenus& m = Menus();
    if (m.popup == NULL)
        return NULL;
    FreeCopy();
    m.copy = ::CreatePopupMenu();
    CopyMenuItems(m.copy, m.popup, -1, TRUE);
    return m.copy;
}

const InsertContentEntry* FindInsertContentEntry(int nCommandId)
{
    const auto& table = Menus().table;
    auto it = table.find(nCommandId);
    return it != table.end() ? it->second.get() : nullptr;
}

void SetInsertContentClass(int nCommandId, CRuntimeClass* pClass)
{
    auto& table = Menus().table;
    auto it = table.find(nCommandId);
    if (it != table.end())
        it->second->viewClass = pClass;
}

void DestroyInsertContentMenus()
{
    InsertMenus& m = Menus();
    FreeCopy();
    // The pop-up sits in the unit menu when that loaded, and goes with it.
    bool popupInUnitMenu = false;
    if (m.unitMenu != NULL) {
        HMENU first = ::GetSubMenu(m.unitMenu, 0);
        for (int i = first != NULL ? ::GetMenuItemCount(first) - 1 : -1; i >= 0; --i)
            if (::GetSubMenu(first, i) == m.popup)
                popupInUnitMenu = true;
        ::DestroyMenu(m.unitMenu);
    }
    if (!popupInUnitMenu && m.popup != NULL)
        ::DestroyMenu(m.popup);
    m.unitMenu = m.popup = NULL;
    m.table.clear();
}

// Both are asked by the start-state check too, where the table must stay unbuilt.
HMENU GetUnitContextMenu() { return WasLocalStaticBuilt("CreateInsertContentMenu") ? Menus().unitMenu : NULL; }

HMENU GetInsertContentPopup() { return WasLocalStaticBuilt("CreateInsertContentMenu") ? Menus().popup : NULL; }

int CountInsertContentEntries()
{
    if (!WasLocalStaticBuilt("CreateInsertContentMenu"))
        return 0;
    return static_cast<int>(Menus().table.size());
}
