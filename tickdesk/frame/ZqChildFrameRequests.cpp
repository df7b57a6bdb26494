// The frame's request and connection services.
#include <cstring>
#include "shared/market/SeamRegistry.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/Document.h"
#include "platform/classlib/View.h"
#include "shared/market/CommConnection.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameRequestServices.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/GridPageServices.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

constexpr int kDefaultChartPage = -1;
constexpr UINT kFinanceChartCommand = 30858;
// This offset counts from the start of the packet. The three below count from the start of one
// entry, so they are added to an entry's address and not to the packet's.
constexpr size_t kCountOffset = 16;
constexpr size_t kKeyInEntry = 16;
constexpr size_t kCloseInEntry = 24;
constexpr size_t kVolumeInEntry = 28;

// The page handed in goes unused here: the analysis page is opened from the stock alone.
int OpenAnalysisPageOfStock(CViewCutPage*, const StockEntry* pStock)
{
    return GetGridPageServices().OpenStockAnalysisPage(pStock, nullptr, nullptr, 0);
}

// Never null: it starts with the default, and the setter puts the default back when it is given
// null. OpenInDefaultChartPage therefore calls it without a check.
TechAnalysisOpener g_techAnalysisOpener = OpenAnalysisPageOfStock;

}  // namespace

// Picks the channel for an information request. A packet shorter than its header, or one whose
// header names a channel or a security, gets 0. One that names neither gets the count of
// configured channels. The length is tested first because the key is compared byte by byte inside
// the header.
int InfoRequestChannel(const void* pPacket, int nLength)
{
    if (pPacket == nullptr || nLength < static_cast<int>(kPacketHeaderSize))
        return 0;
    const auto* head = static_cast<const PacketHeader*>(pPacket);
    static const StockKey kNoKey = {};
    if (head->GetChannelNumber() != 0 || std::memcmp(&head->key, &kNoKey, sizeof kNoKey) != 0)
        return 0;
    // The information commands (add-account, express, download-index) name neither: the bytes
    // after their head are texts, not a security, so they take the information road's channel.
    return CountConfiguredChannels();
}

ZQ_SEAM(TechAnalysisOpener);
void SetTechAnalysisOpener(TechAnalysisOpener opener)
{
    ZQ_SEAM_SET(TechAnalysisOpener, opener);
    g_techAnalysisOpener = opener != nullptr ? opener : OpenAnalysisPageOfStock;
}

// The last argument is ignored; the channel comes from the packet's own header.
int CZqChildFrame::SendInfoDataRequest(const void* pPacket, int nLength, int)
{
    return SendRequest(pPacket, nLength, 4, InfoRequestChannel(pPacket, nLength));
}

LRESULT CZqChildFrame::OnZiXunDataRequestEntry(WPARAM wParam, LPARAM lParam)
{
    // lParam is a packet's address: only a sender of this process is heard.
    if (!AcceptCurrentMessage(wParam, lParam) || lParam == 0)
        return 0;
    // wParam carries the packet's length. The send result is dropped, so the sender reads 0
    // whether the packet was refused or sent.
    SendInfoDataRequest(reinterpret_cast<const void*>(lParam), static_cast<int>(wParam), 1);
    return 0;
}

LRESULT CZqChildFrame::OnWindowDataExchangeEntry(WPARAM wParam, LPARAM lParam)
{
    if (!AcceptCurrentMessage(wParam, lParam))
        return 0;
    return OnWindowDataExchange(wParam, reinterpret_cast<const WindowDataExchangeRecord*>(lParam));
}

// Only codes whose bits 16 to 19 hold 1 are looked at here. For example 0x10005 & 0xF0000 is
// 0x10000 and goes on, while 0x20005 gives 0x20000 and is answered with 1 at once. A code of the
// right group that matches neither case answers 0.
int CZqChildFrame::OnWindowDataExchange(WPARAM, const WindowDataExchangeRecord* pRecord)
{
    if (pRecord == nullptr)
        return 0;
    if ((pRecord->code & 0xF0000) != 0x10000)
        return 1;
    if (pRecord->code == kExchangeKeyToWizard) {
        CWnd* pWnd = CWnd::FromHandlePermanent(reinterpret_cast<HWND>(pRecord->first));
        CString scratch;
        return PassKeyToExpressWindow(pWnd, reinterpret_cast<const MSG*>(pRecord->second), scratch) != NULL ? 1 : 0;
    }
    if (pRecord->code == kExchangeRequest) {
        // Here first is the packet's address and second its length. The answer is 0 whatever
        // SendRequest returns.
        SendRequest(reinterpret_cast<const void*>(pRecord->first), static_cast<int>(pRecord->second), 2, 0);
        return 0;
    }
    return 0;
}

void CZqChildFrame::Disconnect()
{
    CommDataManager& manager = GetCommDataManager();
    // The timer call goes ahead of Reconnect, which drops the links and leaves their return to
    // those timers, as ReconnectAll relies on.
    manager.EnableReconnectTimer(0, -1, 1);
    manager.Reconnect(kAllChannels, nullptr);
}

void CZqChildFrame::Reconnect() { ConnectToServers(); }

// Does nothing for a null connection or one without a session. An exception from the library stops
// here, so the caller is not told whether the link really closed.
void CZqChildFrame::DisconnectConnection(CommConnection* pConnection)
{
    if (pConnection == nullptr || !pConnection->HasSession())
        return;
    try {
        pConnection->Disconnect();
    } catch (...) {
        // The library's failure leaves the channel to its reconnect timer.
    }
}

// Gives the trading date only when Shanghai and Shenzhen agree on it. 0 stands for a missing
// market, for a lookup that answered with another market's record, and for two different dates, so
// callers must treat 0 as no common date.
int32_t GetCommonMarketDate()
{
    // Both markets themselves, not a group's fallback.
    MarketInfo* pShanghai = FindMarketInfo(0x1100);
    MarketInfo* pShenzhen = FindMarketInfo(0x1200);
    if (pShanghai == nullptr || pShenzhen == nullptr || pShanghai->marketWord != 0x1100 ||
        pShenzhen->marketWord != 0x1200 || pShanghai->block.tradingDate != pShenzhen->block.tradingDate)
        return 0;
    return pShanghai->block.tradingDate;
}

// With a record, the session it came from decides. Without one, data counts as local when
// connection 1 exists but has no session; a missing connection 1 answers false.
bool CZqChildFrame::IsLocalData(const CommNotify* pRecord)
{
    if (pRecord != nullptr)
        return pRecord->session == GetLocalStoreSession();
    CommConnection* pConnection = GetCommDataManager().GetCommConnection(1);
    return pConnection != nullptr && !pConnection->HasSession();
}

// Answers how many entries can be read, the smaller of the stated count and the whole entries that
// fit. If the packet states 5 but its bytes hold 3 and a part of a fourth, the result is 3. The
// count is a signed 16-bit value at 16, so 18 bytes are needed to read it.
int CountStockUpdateEntries(const uint8_t* packet, size_t length)
{
    if (packet == nullptr || length < kCountOffset + 2)
        return 0;
    const int16_t count = ValueAt<int16_t>(packet, kCountOffset);
    // A negative count would turn into a huge number in the size_t cast below, and a packet
    // shorter than the first entry's offset would wrap the subtraction.
    if (count <= 0 || length < kStockUpdateFirstEntry)
        return 0;
    const size_t fit = (length - kStockUpdateFirstEntry) / kStockUpdateEntrySize;
    return static_cast<int>(std::min<size_t>(fit, static_cast<size_t>(count)));
}

// Returns 1 for any packet that is not null, even when it changed nothing, so the result does not
// tell whether a stock was updated.
int CZqChildFrame::ApplyStockUpdates(const uint8_t* pPacket, size_t nLength)
{
    if (pPacket == nullptr)
        return 0;
    const int entries = CountStockUpdateEntries(pPacket, nLength);
    bool changed = false;
    for (int i = 0; i < entries; ++i) {
        const uint8_t* entry = pPacket + kStockUpdateFirstEntry + kStockUpdateEntrySize * static_cast<size_t>(i);
        StockKey key;
        // Copied out because an entry's address need not be aligned for a StockKey.
        std::memcpy(&key, entry + kKeyInEntry, sizeof key);
        const int32_t close = ValueAt<int32_t>(entry, kCloseInEntry);
        const int32_t volume = ValueAt<int32_t>(entry, kVolumeInEntry);
        // Only the security the entry names: an unknown key changes no other stock.
        StockEntry* pStock = FindStock(&key, false);
        if (pStock == nullptr || !(pStock->key == key) || pStock->averageVolume == volume ||
            pStock->previousClose == close)
            continue;
        // Both values are stored before the notice goes out, since the views read them from the
        // record when they repaint.
        pStock->previousClose = close;
        pStock->averageVolume = volume;
        OnStockRecordChanged(pStock);
        changed = true;
    }
    // One refresh for the whole packet, after the last entry, instead of one for each changed
    // stock.
    if (changed)
        RefreshPageData();
    return 1;
}

// Expects the record to hold its new values already. Returns 0 without an active view, a document
// or a stock.
int CZqChildFrame::OnStockRecordChanged(StockEntry* pStock)
{
    CView* pActive = GetActiveView();
    CDocument* pDocument = pActive != nullptr ? pActive->GetDocument() : nullptr;
    if (pDocument == nullptr || pStock == nullptr)
        return 0;
    // Every view of the page hands the record to its chart objects; those that show the
    // stock paint its new reference values.
    POSITION pos = pDocument->GetFirstViewPosition();
    while (pos != nullptr) {
        // This call also moves pos on, so it has to come before any continue or the loop would not
        // end.
        CView* pView = pDocument->GetNextView(pos);
        if (pView == nullptr || !pView->IsWindow())
            continue;
        if (auto* pPage = dynamic_cast<CViewCutPage*>(pView))
            pPage->RefreshStockRecords(pStock);
        auto* pBase = dynamic_cast<CZqBaseView*>(pView);
        const StockEntry* pShown = pBase != nullptr ? pBase->GetCurrentStock(0) : nullptr;
        // Compared by key and not by address, so a view holding another record of the same
        // security is repainted too.
        if (pShown != nullptr && pShown->key == pStock->key)
            pView->Invalidate(FALSE);
    }
    return 1;
}

int GetConnectedChannelCount() { return static_cast<int16_t>(GetCommDataManager().GetActiveChannels(nullptr)); }

// Shows a page's stock in the default chart frame and returns that frame's active page. The stock
// is the selected row, or the current stock when no row is selected. Null means there is no such
// frame, it has no page, or it is this very frame.
CViewCutPage* CZqChildFrame::OpenInDefaultChartPage(CViewCutPage* pPage)
{
    if (pPage == nullptr)
        pPage = GetActiveCutPage();
    // A report's security is its selected row; its request names only the market.
    const StockEntry* pStock = pPage != nullptr ? pPage->GetSelectedStock() : nullptr;
    if (pStock == nullptr && pPage != nullptr)
        pStock = pPage->GetCurrentStock(0);
    CZqChildFrame* pFrame = GetFrameDragServices().FindPageFrame(kDefaultChartPage);
    if (pFrame == nullptr || pFrame == this)
        return nullptr;
    CViewCutPage* pChart = pFrame->GetActiveCutPage();
    if (pChart == nullptr)
        return nullptr;
    // With no stock to show, the chart page is still returned and keeps what it displays.
    if (pStock != nullptr)
        g_techAnalysisOpener(pChart, pStock);
    return pChart;
}

// Each early return leaves the menu item's state untouched.
void CZqChildFrame::OnUpdatePageViewCommand(CCmdUI* pCmdUI)
{
    if (pCmdUI == nullptr || pCmdUI->m_nID != kFinanceChartCommand)
        return;
    CViewCutPage* pPage = GetActiveCutPage();
    const ChartOpenRequest* pRequest = pPage != nullptr ? pPage->GetOpenRequest() : nullptr;
    if (pRequest == nullptr)
        return;
    const MarketType word = pRequest->stock.type;
    // The top four bits of the market word must be 1: 0x1200 & 0xF000 is 0x1000 and enables the
    // item, 0x2200 gives 0x2000 and greys it. Index words are ruled out even inside that group.
    pCmdUI->Enable(!IsIndexMarketType(word) && (word & 0xF000) == 0x1000);
}
