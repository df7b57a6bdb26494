// The table window: creation, the forwards to its grid, the grid's making and the page's
// saved state. The tabs are in TableBaseWndTabs.cpp, the layout in TableBaseWndLayout.cpp.
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "shared/market/SeamRegistry.h"
#include "tickdesk/grid/DefaultColumnTemplate.h"
#include <algorithm>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/RunLog.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ReportTabSetting.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/ReportTabFiles.h"
#include "tickdesk/pageviews/SavedViewState.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/reports/GridReportAnalysisBase.h"
#include "tickdesk/reports/GridTableReport.h"

namespace {
TableHtmlViewMaker g_htmlViewMaker = nullptr;
TableTabManager g_tabManager = nullptr;

constexpr uint32_t kStripFlagsTop = 0x328000;
constexpr uint32_t kStripFlagsBottom = 0x20308000;
constexpr DWORD kGridStyle = 0x50810000;
constexpr int kPageFileSchemaWithGrid = 4;
}  // namespace

ZQ_SEAM(TableHtmlViewMaker);
void SetTableHtmlViewMaker(TableHtmlViewMaker maker) { ZQ_SEAM_SET(TableHtmlViewMaker, maker); g_htmlViewMaker = maker; }
ZQ_SEAM(TableTabManager);
void SetTableTabManager(TableTabManager manager) { ZQ_SEAM_SET(TableTabManager, manager); g_tabManager = manager; }
TableHtmlViewMaker GetTableHtmlViewMaker() { return g_htmlViewMaker; }
TableTabManager GetTableTabManager() { return g_tabManager; }

// --- free helpers

void FillOuterMarketList(ChartOpenRequest& request)
{
    const uint16_t market = request.stock.type;
    std::memset(request.marketList, 0, sizeof request.marketList);
    if (market != 0x5110 && market != 0x5210)
        return;
    for (int i = 0; i < 12; ++i)
        request.marketList[i] = static_cast<uint16_t>(market + 0x10 * i);
}

void KeepOuterMarketList(ChartOpenRequest& request)
{
    if (request.stock.type != 0x5110 && request.stock.type != 0x5210)
        std::memset(request.marketList, 0, sizeof request.marketList);
}

CViewCutPage* GetParentCutPage(const CWnd* pWnd)
{
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == NULL)
        return nullptr;
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(pWnd->GetSafeHwnd()));
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CViewCutPage)) ? static_cast<CViewCutPage*>(pParent)
                                                                              : nullptr;
}

int ActivatePageOfWindow(CWnd* pWnd, CViewCutPage* pPage, int nFlag)
{
    if (pPage == nullptr)
        pPage = GetParentCutPage(pWnd);
    if (pPage == nullptr || pWnd == nullptr)
        return 0;
    for (HWND h = ::GetParent(pWnd->GetSafeHwnd()); h != NULL; h = ::GetParent(h)) {
        CFrameWnd* pFrame = AsPageFrameWnd(CWnd::FromHandlePermanent(h));
        if (pFrame == nullptr)
            continue;
        auto* pHost = dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(pFrame));
        if (pHost == nullptr)
            return 0;
        (void)nFlag;
        pHost->ActivateFramePage(pPage);
        return 1;
    }
    return 0;
}

// --- the window

IMPLEMENT_DYNCREATE(CTableBaseWnd, CWnd)

BEGIN_MESSAGE_MAP(CTableBaseWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_KEYDOWN()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgTabChangeActive), OnTabChangedEntry)
    ON_REGISTERED_MESSAGE(GetRegisteredMessageId(kMsgTabRightButtonUp), OnTabRightButtonUpEntry)
END_MESSAGE_MAP()

CTableBaseWnd::CTableBaseWnd() : m_strip(kTabAtBottom)
{
    m_bTabsOnTop = (m_strip.GetTabStyle() & kTabAtTop) != 0;
    m_scratch.owner = this;
}

CTableBaseWnd::~CTableBaseWnd()
{
    if (m_hBarBitmap != NULL)
        ::DeleteObject(m_hBarBitmap);
    ClearTabs(TRUE);
    delete m_pHtmlView;
}

void CTableBaseWnd::SetTabsOnTop(BOOL bTop) { m_bTabsOnTop = bTop; }

BOOL CTableBaseWnd::Create(const ChartOpenRequest* pRequest, const RECT& rect, CWnd* pParentPage, UINT nId)
{
    if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, pParentPage, nId))
        return FALSE;
    m_pParentWnd = pParentPage;
    m_pParentPage = GetParentCutPage(this);
    m_strip.SetTabStyle(m_strip.GetTabStyle() | (m_bTabsOnTop ? kStripFlagsTop : kStripFlagsBottom));
    if (m_bTabsOnTop)
        m_strip.SetTabStyle(m_strip.GetTabStyle() & ~static_cast<uint32_t>(kTabAtBottom));
    m_strip.SetStyleData(GetPublicData()->GetFontMemberAt(kFontRowQuotePageTab));
    m_strip.Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, static_cast<UINT>(-1));
    m_strip.AddMarketTabs(m_nMarketTabFlags, nullptr);
    CStringArray saved;
    const SavedViewState* pState = m_pParentPage != nullptr ? m_pParentPage->GetSavedState() : nullptr;
    if (pState != nullptr)
        ReadSavedTabText(*pState, saved);
    ChartOpenRequest request;
    if (pRequest != nullptr)
        m_request = request = *pRequest;  // the page's request while no grid shows one
    // A page that saved no tab lines reads its tabs from the files.
    const bool hasSaved = pState != nullptr && saved.GetSize() > 0;
    LoadTabs(pRequest != nullptr ? &request : nullptr, 0, "", hasSaved ? &saved : nullptr, hasSaved ? pState : nullptr);
    return TRUE;
}

int CTableBaseWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    m_horzBar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTableHorzBarId);
    m_vertBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(0, 0, 0, 0), this, kTableVertBarId);
    if (m_hBarBitmap == NULL)
        m_hBarBitmap = static_cast<HBITMAP>(
            ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTableBarBitmap), IMAGE_BITMAP, 0, 0, 0));
    m_horzBar.SetSkinBitmap(m_hBarBitmap);
    m_vertBar.SetSkinBitmap(m_hBarBitmap);
    if (FontItem* pFont = GetPublicData()->GetFontMemberAt(kFontRowQuotePageTab); pFont != nullptr && pFont->font)
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont->font->GetSafeHandle()), TRUE);
    return 0;
}

void CTableBaseWnd::OnDestroy()
{
    ClearTabs(TRUE);
    if (m_pHtmlView != nullptr) {
        if (m_pHtmlView->GetSafeHwnd() != NULL)
            m_pHtmlView->DestroyWindow();
        delete m_pHtmlView;
        m_pHtmlView = nullptr;
    }
    CWnd::OnDestroy();
}

// --- what the page asks

int CTableBaseWnd::ProcessAnswer(CommNotify* pNotify)
{
    if (!IsGridValid(nullptr) || pNotify == nullptr)
        return -2;
    return m_pGrid->OnCommData(pNotify);
}

void CTableBaseWnd::RefreshData() { RequestData(-1, -1, nullptr); }

void CTableBaseWnd::CollectRequests(uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
                                    std::vector<int>& lengths)
{
    if (!IsGridValid(nullptr))
        return;
    uint32_t requester = 0;
    int length = 0;
    uint8_t* packet = m_pGrid->MakeReportRequest(&requester, sequence, &length, 0, nullptr, nullptr, nullptr);
    if (packet == nullptr || length <= 0) {
        delete[] packet;
        return;
    }
    owners.push_back(m_pGrid);
    packets.push_back(packet);
    lengths.push_back(length);
}

CWnd* CTableBaseWnd::GetGrid() { return m_pGrid; }

void CTableBaseWnd::RelayoutTable() { RecalcLayout(); }

void CTableBaseWnd::ResetGridView()
{
    if (IsGridValid(nullptr))
        m_pGrid->ResetScrollBars();
}

void CTableBaseWnd::ReparentTo(CWnd* pPage)
{
    if (pPage != nullptr)
        SetParentWindow(pPage);
}

CString CTableBaseWnd::GetTitle() const { return GetGridTitle(); }

const StockEntry* CTableBaseWnd::GetSelectedStock() const
{
    return IsGridValid(nullptr) ? m_pGrid->GetSelectedStock() : nullptr;
}

// --- forwards

CWnd* CTableBaseWnd::SetParentWindow(CWnd* pParent)
{
    if (m_hWnd == NULL || pParent == nullptr || pParent->GetSafeHwnd() == NULL)
        return nullptr;
    CWnd* pOld = CWnd::FromHandle(::GetParent(m_hWnd));
    if (pOld == nullptr || pOld->GetSafeHwnd() != pParent->GetSafeHwnd())
        ::SetParent(m_hWnd, pParent->GetSafeHwnd());
    m_pParentWnd = pParent;
    m_pParentPage = pParent->IsKindOf(RUNTIME_CLASS(CViewCutPage)) ? static_cast<CViewCutPage*>(pParent) : nullptr;
    return pOld;
}

void CTableBaseWnd::RelayoutAndReset(int a, int b)
{
    if (!IsGridValid(nullptr))
        return;
    m_strip.UpdateFont();
    RecalcLayout();
    (void)a;
    (void)b;
    m_pGrid->ResetScrollBars();
}

LRESULT CTableBaseWnd::OnCommData(WPARAM wParam, LPARAM lParam)
{
    return IsGridValid(nullptr) ? m_pGrid->OnCommMessage(wParam, lParam) : 0;
}

void CTableBaseWnd::RequestData(int a, int, void*)
{
    if (IsGridValid(nullptr))
        m_pGrid->RequestData(a);
    if (m_pParentPage != nullptr)
        m_pParentPage->UpdateFrameTitle();
}

const StockEntry* CTableBaseWnd::GetSelectedStockRecord() { return GetSelectedStock(); }

int CTableBaseWnd::BeginPrinting(CDC* pDC, void* pInfo)
{
    if (!IsGridValid(nullptr))
        return 0;
    m_pGrid->OnBeginPrinting(pDC, pInfo);
    return 1;
}

int CTableBaseWnd::PrintPage(CDC* pDC, void* pInfo)
{
    if (!IsGridValid(nullptr))
        return 0;
    m_pGrid->OnPrint(pDC, pInfo);
    return 1;
}

int CTableBaseWnd::EndPrinting(CDC* pDC, void* pInfo)
{
    if (!IsGridValid(nullptr))
        return 0;
    m_pGrid->OnEndPrinting(pDC, pInfo);
    return 1;
}

int CTableBaseWnd::ExportText(LPCSTR lpszFile, int nKind)
{
    return IsGridValid(nullptr) ? m_pGrid->ExportText(lpszFile, nKind) : 0;
}

int CTableBaseWnd::SaveList(LPCSTR lpszFile, int nKind, int)
{
    return IsGridValid(nullptr) ? m_pGrid->SaveList(lpszFile, nKind) : 0;
}

BOOL CTableBaseWnd::IsGridValid(CWnd* pWnd) const
{
    const CWnd* pTest = pWnd != nullptr ? pWnd : m_pGrid;
    return pTest != nullptr && pTest->GetSafeHwnd() != NULL && ::IsWindow(pTest->GetSafeHwnd());
}

BOOL CTableBaseWnd::HidesScrollBars() const
{
    CViewCutPage* pPage = GetParentCutPage(this);
    return pPage != nullptr && (pPage->m_nTableStyle & 0x1000000) != 0;
}

CString CTableBaseWnd::GetGridTitle() const
{
    CString title;
    if (m_pGrid != nullptr)
        title = m_pGrid->GetTitle();
    if (title.IsEmpty() && m_hWnd != NULL)
        GetWindowText(title);
    if (title.IsEmpty())
        title = " ";
    return title;
}

int CTableBaseWnd::ExecuteTableCommand(UINT nId)
{
    if (!IsGridValid(nullptr))
        return 0;
    m_pGrid->OnGridCommand(nId);
    return 1;
}

uint8_t* CTableBaseWnd::MakeReportRequest(uint32_t* pRequester, uint8_t sequence, int* pLength, int nMode,
                                          std::vector<const StockEntry*>* pStocks, std::vector<uint8_t*>* pPackets,
                                          std::vector<int>* pLengths)
{
    if (!IsGridValid(nullptr)) {
        if (pLength != nullptr)
            *pLength = 0;
        return nullptr;
    }
    return m_pGrid->MakeReportRequest(pRequester, sequence, pLength, nMode, pStocks, pPackets, pLengths);
}

const ChartOpenRequest* CTableBaseWnd::GetGridSource() const
{
    return m_pGrid != nullptr ? &m_pGrid->GetReportRequest() : nullptr;
}

CSkinScrollBar* CTableBaseWnd::GetScrollBar(int nKind, CWnd* pGrid)
{
    (void)pGrid;
    if (nKind == 0)
        return &m_horzBar;
    if (nKind == 1)
        return &m_vertBar;
    return nullptr;
}

CWnd* CTableBaseWnd::GetVerticalBar() { return HidesScrollBars() || m_vertBar.GetSafeHwnd() == NULL ? nullptr : &m_vertBar; }

CWnd* CTableBaseWnd::GetHorizontalBar()
{
    return HidesScrollBars() || m_horzBar.GetSafeHwnd() == NULL ? nullptr : &m_horzBar;
}

void CTableBaseWnd::RecalcLayout()
{
    if (m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    LayoutChildren(client.Width(), client.Height());
}

int CTableBaseWnd::CollectStocks(std::vector<const StockEntry*>& stocks, int nMode)
{
    if (m_pGrid == nullptr)
        return 0;
    return nMode == 0 ? m_pGrid->CollectStocks(stocks) : m_pGrid->GetSelectedStocks(stocks, nMode);
}

int CTableBaseWnd::RemoveSelectionFromTabBlock(int)
{
    const int index = m_strip.GetCurSel();
    TabItem* pTab = m_strip.GetItemPtr(index);
    if (pTab == nullptr)
        return 0;
    const CString text = pTab->text.Left(128);
    auto* pItem = static_cast<ReportTabItem*>(pTab->data);
    if (text.IsEmpty() || pItem == nullptr || pItem->grid == nullptr)
        return 0;
    static_cast<CZqGridTable*>(pItem->grid)->RemoveSelectedFromBlock(text);
    return 0;
}

// --- the grid

void CTableBaseWnd::DefaultSetting(ReportTabSetting& setting)
{
    setting.flags = 0x10000;
    setting.rows = 1;
    setting.columns = 1;
    setting.fixedRows = 1;
    setting.value1 = 3;
    setting.value2 = 0;
    setting.columnList.Empty();
}

void CTableBaseWnd::SetGridRequest(CZqGridTable* pGrid, const ChartOpenRequest& request)
{
    // A quote report takes the request when it is applied and keeps its rows when the request
    // is the one it holds: setting it first would leave the old market's rows.
    if (dynamic_cast<CGridTableReport*>(pGrid) == nullptr)
        pGrid->SetReportRequest(&request);
}

CZqGridTable* CTableBaseWnd::MakeGridForType(int nOpenType)
{
    if (nOpenType == 130 || nOpenType == 132 || nOpenType == 133 || nOpenType == 272)
        return new CGridTableReport;
    return nullptr;
}

void CTableBaseWnd::DestroyGrid()
{
    if (m_pGrid == nullptr)
        return;
    for (auto& item : m_items)
        if (item->grid == m_pGrid)
            item->grid = nullptr;
    const bool analysis = dynamic_cast<CGridReportAnalysisBase*>(m_pGrid) != nullptr;
    const HWND hGrid = m_pGrid->GetSafeHwnd();
    const bool destroyed = hGrid == NULL || m_pGrid->DestroyWindow();
    if (analysis && !destroyed)
        WriteErrorLog("Tickdesk", "TableBaseWnd", 1176, "删除表格错误");
    // An analysis grid hands a running calculation's state to the keeper of running analyses
    // as it goes, so the worker never reads the freed request.
    delete m_pGrid;
    m_pGrid = nullptr;
}

void CTableBaseWnd::NameGridAndItem(CZqGridTable* pGrid, LPCSTR lpszName, const ChartOpenRequest& request,
                                    ReportTabItem* pItem, ReportTabSetting& setting)
{
    pGrid->SetWindowText(lpszName != nullptr ? lpszName : "");
    CString heading;
    if (pGrid->GetTabHeading(&heading, kDefaultTemplate) != 0)
        setting.columnList = heading;
    if (pItem != nullptr) {
        pItem->SetSource(setting.columnList);
        pItem->request = request;
    }
}

CZqGridTable* CTableBaseWnd::CreateGrid(LPCSTR lpszName, ChartOpenRequest* pRequest, ReportTabItem* pItem, int, int,
                                        int)
{
    if (pRequest == nullptr)
        return nullptr;
    ReportTabSetting setting;
    DefaultSetting(setting);
    auto prepare = [&](CZqGridTable* pGrid) {
        SetGridRequest(pGrid, *pRequest);
        NameGridAndItem(pGrid, lpszName, *pRequest, pItem, setting);
        pGrid->InitTable(&setting);
    };
    if (m_pGrid != nullptr && pItem != nullptr && pItem->request.openType == pRequest->openType &&
        m_pGrid->GetSafeHwnd() != NULL) {
        prepare(m_pGrid);
        return m_pGrid;
    }
    CZqGridTable* pGrid = MakeGridForType(pRequest->openType);
    if (pGrid == nullptr)
        return nullptr;
    // The grid it replaces goes first, so that none is left without an owner.
    DestroyGrid();
    pGrid->SetAutoDelete(false);
    if (pGrid->Create(CRect(0, 0, 0, 0), this, 0, kGridStyle) == 0 || pGrid->GetSafeHwnd() == NULL) {
        delete pGrid;
        return nullptr;
    }
    if (auto* pReport = dynamic_cast<CGridTableReport*>(pGrid))
        pReport->SetColumns(nullptr);
    prepare(pGrid);
    m_pGrid = pGrid;
    return pGrid;
}

void CTableBaseWnd::SerializeGrid(CArchive& ar)
{
    if (PageFileVersion < kPageFileSchemaWithGrid)
        return;
    if (ar.IsStoring()) {
        if (m_pGrid == nullptr) {
            ar << static_cast<BYTE>(0);
            return;
        }
        ar << static_cast<BYTE>(1);
        m_pGrid->SerializeTab(ar);
        return;
    }
    BYTE present = 0;
    ar >> present;
    if (present == 0)
        return;
    if (m_pGrid != nullptr) {
        m_pGrid->SerializeTab(ar);
        return;
    }
    CZqGridTable scratch;  // reads what was saved, then goes
    scratch.SetAutoDelete(false);
    scratch.SerializeTab(ar);
}

// --- the page's saved state

void CTableBaseWnd::SaveTabsToPage(int nFlag)
{
    if (nFlag != 0 || m_pParentPage == nullptr)
        return;
    SavedViewState* pState = m_pParentPage->GetSavedState();
    if (pState == nullptr)
        return;
    const int selected = m_strip.GetCurSel();
    pState->selectedTab = static_cast<int16_t>(selected);
    if (ReportTabItem* pItem = GetCurrentTabItem()) {
        const INT_PTR count = m_tabLines.GetSize();
        const INT_PTR first = std::max<INT_PTR>(0, count - m_strip.GetItemCount());
        bool found = false;
        for (INT_PTR i = first; i < count && !found; ++i)
            found = std::strncmp(m_tabLines[i], pItem->name, strnlen(pItem->name, sizeof pItem->name)) == 0;
        if (!found) {
            CString line;
            line.Format("%s=%hx;%hx;%hx;%s", pItem->name, static_cast<unsigned short>(pItem->request.openType),
                        static_cast<unsigned short>(pItem->request.subType),
                        static_cast<unsigned short>(pItem->request.stock.type), pItem->source);
            m_tabLines.Add(line);
        }
    }
    WriteSavedTabText(*pState, m_tabLines);
}

// --- ReportTabTable

int CTableBaseWnd::OpenTabRequest(ChartOpenRequest& request, ReportTabItem*, int)
{
    const int result = OpenRequest(&request, 0, 0);
    RequestData(-1, -1, nullptr);
    return result;
}

CString CTableBaseWnd::GetReportTabKey()
{
    CWnd* pFrame = m_hWnd != NULL ? AsPageFrameWnd(AfxGetParentFrame(this)) : nullptr;
    return ::GetReportTabKey(&m_request, pFrame);
}

void CTableBaseWnd::LoadReportTabs(int nMode, LPCSTR lpszText, const CStringArray* pList, int nSelect)
{
    ChartOpenRequest request = m_request;
    if (nMode == 2 && pList != nullptr) {
        SavedViewState state;
        state.selectedTab = static_cast<int16_t>(nSelect >= 0 ? nSelect : 0);
        LoadTabs(&request, 2, "", pList, &state);
    } else {
        LoadTabs(&request, nMode, lpszText, nullptr, nullptr);
    }
    RecalcLayout();
}
