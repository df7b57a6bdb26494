// The page frame's data-object operations: the neighbouring securities, the requests of its
// page, refreshing them, the multi-chart operation, and the one-time work after the first
// page is shown.
#include <cstring>
#include "shared/market/SeamRegistry.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/objects/DataRequestDispatch.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/Menu.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockKeyEntry.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/frame/WatchRequests.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

bool g_bFirstPageShown = false;
PageFrameOpener g_pageOpener = nullptr;

constexpr int kFindByCode = 0x1;  // FindStockByCode: the code index
constexpr int kMultiChartFirst = 30066;
constexpr int kMultiChartLast = 30067;
constexpr int kFrameCommandFirst = 26202;
constexpr int kFrameCommandLast = 28401;
constexpr int kRefreshPageCode = 41;
constexpr int kAlarmStateQuery = 5;
constexpr UINT kMultiBarLayoutPane = 0xE900;

bool IsLive(CWnd* pWnd) { return pWnd != nullptr && pWnd->GetSafeHwnd() != NULL && ::IsWindow(pWnd->GetSafeHwnd()); }

// The first security of the market-wide fallback codes.
StockEntry* FirstFallbackStock()
{
    for (const char* code : {"000001", "0001", "1A0001"})
        if (StockEntry* pStock = FindStockByCode(code, 0, kFindByCode, false))
            return pStock;
    return nullptr;
}

void Collect(CViewCutPage* pPage, uint8_t sequence, std::vector<void*>& owners, std::vector<uint8_t*>& packets,
             std::vector<int>& lengths)
{
    GetPageOperations().CollectRequests(pPage, sequence, owners, packets, lengths);
}

}  // namespace

ZQ_SEAM(PageFrameOpener);
void SetPageFrameOpener(PageFrameOpener opener) { ZQ_SEAM_SET(PageFrameOpener, opener); g_pageOpener = opener; }

StockEntry* CZqChildFrame::GetNextSecurity(const StockKey* pStock, MarketType word, int nFlags)
{
    return pStock != nullptr ? GetNextStock(pStock->GetCode(), word, nFlags | kFindByCode) : nullptr;
}

StockEntry* CZqChildFrame::GetPrevSecurity(const StockKey* pStock, MarketType word, int nFlags)
{
    return pStock != nullptr ? GetPrevStock(pStock->GetCode(), word, nFlags | kFindByCode) : nullptr;
}

int CZqChildFrame::CollectPageRequests(std::vector<void*>& owners, uint8_t sequence, std::vector<uint8_t*>& packets,
                                       std::vector<int>& lengths)
{
    if (m_nPageType == kMultiPageKind) {
        if (m_pageList.empty() && m_pMainCutPage != nullptr)
            Collect(m_pMainCutPage, sequence, owners, packets, lengths);
        for (CViewCutPage* pPage : m_pageList)
            if (pPage != nullptr)
                Collect(pPage, sequence, owners, packets, lengths);
        return 0;
    }
    CViewCutPage* pPage = GetActiveCutPage();
    if (pPage == nullptr)
        return 0;
    Collect(pPage, sequence, owners, packets, lengths);
    GetPageOperations().CollectSideRequests(pPage, sequence, owners, packets, lengths);
    return 0;
}

int CZqChildFrame::CollectPageRequests(std::vector<void*>& owners, uint8_t sequence, std::vector<uint8_t*>& packets,
                                       std::vector<int>& lengths, void* pRequester)
{
    const size_t first = owners.size();
    CollectPageRequests(owners, sequence, packets, lengths);
    for (size_t i = first; i < owners.size(); ++i)
        owners[i] = pRequester;
    return 0;
}

void* CZqChildFrame::GetPageObject()
{
    CViewCutPage* pPage = GetActiveCutPage();
    return pPage != nullptr ? GetPageOperations().GetAttachedObject(pPage) : nullptr;
}

int CZqChildFrame::RefreshPageData()
{
    if (PageOpenMode == 0)
        return 0;  // a page file is being read
    CViewCutPage* pPage = GetActiveCutPage();
    if (m_nPageType == kMultiPageKind) {
        if (pPage != nullptr) {
            GetPageOperations().RefreshPage(pPage, kRefreshPageCode, pPage->GetLastShownStock(), 1);
            return 1;
        }
        std::vector<void*> owners;
        std::vector<uint8_t*> packets;
        std::vector<int> lengths;
        const uint8_t sequence = AdvanceRequestSequence(1);
        CollectPageRequests(owners, sequence, packets, lengths);
        if (packets.empty())
            return 0;
        DispatchArgs args(sequence, kDispatchUnsorted);
        for (size_t i = 0; i < packets.size(); ++i)
            args.AddPacket(packets[i], lengths[i]);  // the dispatcher takes them over
        packets.clear();
        DispatchDataRequests(args);
        return 1;
    }
    if (pPage == nullptr || !IsLive(pPage))
        return 0;
    GetPageOperations().RefreshPaneHost(pPage);
    return 1;
}

void CZqChildFrame::ShowPage(const int* pCommandWord, int nShowCmd)
{
    if (pCommandWord == nullptr)
        return;
    int command = *pCommandWord;
    RunChartCommand(&command, 0, nShowCmd, nullptr);
}

void CZqChildFrame::RunChartCommand(int* pCommand, int, int nArgument, DragStockInfo* pDrag)
{
    if (pCommand == nullptr)
        return;
    const int command = *pCommand;
    if (command == 0) {
        if (g_pageOpener != nullptr)
            g_pageOpener(kMenuPageType);
        return;
    }
    CViewCutPage* pPage = GetActiveCutPage();
    if (pPage == nullptr)
        return;
    PageOperations& operations = GetPageOperations();
    if (command >= kMultiChartFirst && command <= kMultiChartLast) {
        operations.MultiChartCommand(pPage, nArgument, kMultiChartFirst);
        return;
    }
    if (command >= kFrameCommandFirst && command <= kFrameCommandLast) {
        SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
        return;
    }
    ChartOpenRequest request{};
    operations.GetOpenRequest(pPage, &request);
    StockEntry* pStock = nullptr;
    if (pDrag != nullptr) {
        pStock = FindStockOrDefaultEntry(&pDrag->key);
        pDrag->Reset();
    }
    if (pStock == nullptr)
        pStock = FirstFallbackStock();
    if (pStock != nullptr)
        request.key = pStock->key;
    operations.SetOpenRequest(pPage, request);
    if (command == 30234 || command == 30222 || command == 30223) {
        pPage->SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
        *pCommand = 0;
        operations.ShowFundamentals(pPage, 0);
        return;
    }
    operations.ChangeSecurity(pPage, pStock);
}

BOOL CZqChildFrame::IsAlarmOn() const
{
    CWnd* pAlarms = GetQuoteAlarmListWindow();
    if (!IsLive(pAlarms))
        return FALSE;
    return SendCompileData(pAlarms, kAlarmStateQuery, nullptr) == 1;
}

int CZqChildFrame::ShowFrameContextMenu(int)
{
    if (m_nMenuId == 0)
        return 0;
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(m_nMenuId)))
        return 0;
    CMenu* pPopup = menu.GetSubMenu(0);
    HMENU hMenu = pPopup != nullptr ? pPopup->GetSafeHmenu() : NULL;
    if (hMenu == NULL)
        hMenu = menu.GetSafeHmenu();
    if (hMenu == NULL)
        return 0;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::TrackPopupMenu(hMenu, TPM_RIGHTBUTTON | 0x800, cursor.x, cursor.y, 0, m_hWnd, NULL);
    return 1;
}

void CZqChildFrame::OnFirstPageShown()
{
    if (g_bFirstPageShown)
        return;
    g_bFirstPageShown = true;
    RecalcLayout();
    SiteCommonInfo record = {};
    CommSiteSettings settings;
    const CString commIni = CommDataManager::CommIniPath();
    const bool read = ::GetFileAttributesA(commIni) != INVALID_FILE_ATTRIBUTES &&
                      settings.ReadSiteCommonInfo(&record, commIni) != 0;
    const bool automatic = read && record.autoLogin != 0;
    SecureZeroMemory(&record, sizeof record);
    if (automatic)
        GetCommDataManager().EnableReconnectTimer(1, -1, 0);
    else
        PostMessage(WM_COMMAND, kReconnectCommand, 0);
}

int CZqChildFrame::OpenRequestInPageType(int nPageType, const ChartOpenRequest& request, BOOL bRequestData)
{
    CZqChildFrame* pFrame = g_pageOpener != nullptr ? g_pageOpener(nPageType) : nullptr;
    CViewCutPage* pPage = pFrame != nullptr ? pFrame->GetActiveCutPage() : nullptr;
    if (pPage == nullptr || !pPage->IsWindow())
        return 0;
    // Open type 80 other than the fundamental (104) and browser (28490) pages opens an
    // information page.
    if (request.openType == 80 && request.subType != 104 && request.subType != 28490)
        GetFrameDragServices().SetInfoMode(pPage, 1);
    pPage->OpenChart(request, 1, 1, 0, 0);
    pPage->RelayoutAll();
    if (bRequestData)
        pPage->RequestData();
    return 1;
}

CZqChildFrame* OpenPageFrameOfType(int nPageType)
{
    return g_pageOpener != nullptr ? g_pageOpener(nPageType) : nullptr;
}
