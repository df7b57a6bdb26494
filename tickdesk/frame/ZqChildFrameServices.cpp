// The service message's sub-commands beyond the server dialogue's, and "DOWNLOAD_ZQ_MESSAGE".
#include "tickdesk/frame/FieldNameMapStartup.h"
#include <cstring>
#include <memory>
#include <zlib.h>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WinThread.h"
#include "formulaui/CalcforgeApi.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FinanceFile.h"
#include "datastore/IntradayStore.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/MarketTables.h"
#include "shared/market/MarketFile.h"
#include "tickdesk/frame/DownloadNotices.h"
#include "tickdesk/frame/ExpressWindow.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/RequestSequence.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/KeyboardLists.h"
#include "tickdesk/frame/LoginReplies.h"
#include "tickdesk/frame/PageOperations.h"
#include "tickdesk/frame/RequestRoad.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/frame/ZqChildFrameServices.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "shared/market/SeamRegistry.h"

namespace {

constexpr int kStartup = 0;
constexpr int kRequestAllWithInfo = 2;
constexpr int kOpenPromptText = 5;
constexpr int kRequestAll = 100;
constexpr int kReloadAndLoad = 101;
constexpr int kRequestAllFresh = 102;
constexpr int kRefreshPage = 104;
constexpr int kWarningText = 107;
constexpr int kMarketCodeIndex = 8;
constexpr int kResearchReport = 111;
constexpr int kInfoTagZeroFrom = 20;
constexpr int kInfoTagZeroLength = 16;

// Null until the start-up sub-command has found a main window.
HWND g_hMainWindow = NULL;
ResearchReportOpener g_researchReport = nullptr;

// The vector is allocated once and never deleted, so addresses into it are not cut off by static
// destruction at exit. Its contents last until InflateDownloadPacket next succeeds.
std::vector<uint8_t>& InflateResult()
{
    static auto* buffer = new std::vector<uint8_t>;
    return *buffer;
}

// Takes over the packet, which must come from new[]. An empty or null one is freed here and never
// reaches the batch, so callers may pass failed builds on unchecked.
void AddPacket(DispatchArgs& batch, uint8_t* packet, int length)
{
    if (packet == nullptr || length <= 0) {
        delete[] packet;
        return;
    }
    batch.AddPacket(packet, length);
}

}  // namespace

HWND GetProgramMainWindow() { return g_hMainWindow; }

ZQ_SEAM(ResearchReportOpener);
// Hands back the opener it replaces, so a caller can restore it later. Null is allowed and makes
// sub-command 111 answer -1.
ResearchReportOpener SetResearchReportOpener(ResearchReportOpener opener)
{
    ZQ_SEAM_SET(ResearchReportOpener, opener);
    const ResearchReportOpener previous = g_researchReport;
    g_researchReport = opener;
    return previous;
}

// The leading :: matters: without it the method would call itself without end.
void CZqChildFrame::BuildKeyboardLists() { ::BuildKeyboardLists(); }

void CZqChildFrame::RunLoadingStep() { BuildKeyboardLists(); }

// Builds one batch of requests for three codes. All of them gather the push requests and the page
// requests. Codes 2 and 102 first take a new sequence number and the active page's own requests,
// and code 2 also rebuilds the keyboard lists and adds the information-path request.
void CZqChildFrame::RequestEverythingAgain(int k)
{
    DispatchArgs batch;
    if (k == kRequestAllWithInfo)
        RunLoadingStep();
    uint8_t sequence = 0;
    // Filled only for codes 2 and 102 with an active page; for code 100 it reaches
    // CollectPageRequests empty.
    std::vector<void*> owners;
    std::vector<uint8_t*> packets;
    // Runs parallel to packets: entry i is the length of packet i, so each push into one needs a
    // push into the other.
    std::vector<int> lengths;
    if (k == kRequestAllWithInfo || k == kRequestAllFresh) {
        // Drawn before collecting, because the page's requests and the batch must carry the same
        // number.
        sequence = AdvanceRequestSequence(1);
        if (CViewCutPage* pPage = GetActiveCutPage())
            GetPageOperations().CollectRequests(pPage, sequence, owners, packets, lengths);
    }
    if (k == kRequestAllWithInfo) {
        int16_t length = 0;
        uint8_t* info = BuildInfoRequest(nullptr, 0, &length, 0x0502, "%s报表资讯路径", GetRequesterId(), nullptr, "",
                                         "%s报表资讯路径", "infopath.ini");
        if (info != nullptr && length > 0)
            std::memset(info + kInfoTagZeroFrom, 0, kInfoTagZeroLength);
        // Pushed even when the build failed, with length 0, which keeps the two lists in step;
        // AddPacket drops it later.
        packets.push_back(info);
        lengths.push_back(info != nullptr ? length : 0);
    }
    std::vector<uint8_t*> push;
    std::vector<uint16_t> pushLengths;
    BuildPushRequests(push, pushLengths);
    for (size_t i = 0; i < push.size(); ++i) {
        packets.push_back(push[i]);
        lengths.push_back(i < pushLengths.size() ? pushLengths[i] : 0);
    }
    CollectPageRequests(owners, 0xFF, packets, lengths);
    for (size_t i = 0; i < packets.size(); ++i)
        AddPacket(batch, packets[i], i < lengths.size() ? lengths[i] : 0);
    // Code 100 sends nothing when no packet was gathered. The other two codes dispatch even an
    // empty batch, under their new sequence number.
    if (k == kRequestAll) {
        if (batch.packets.empty())
            return;
        batch.sequence = 0;
        batch.flags = 1;
    } else {
        batch.sequence = sequence;
        batch.flags = 2;
    }
    DispatchDataRequests(batch);
}

// True means the code is known here, not that its work succeeded. pResult must not be null. Codes
// 2, 100, 101, 102, 104 and 107 never write to it, so the caller has to set a starting value.
bool CZqChildFrame::RunServiceSubCommand(int k, LPARAM lParam, LRESULT* pResult)
{
    switch (k) {
    case kStartup: {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain != nullptr && pMain->GetSafeHwnd() != NULL) {
            FormulaEngineLibrary& library = GetFormulaEngineLibrary();
            InstallFieldNameMap();  // entry 7 of the shared formula objects, before the library asks
            if (library.Load() != 0)
                library.VelOpenCompile(pMain->GetSafeHwnd(), nullptr, 2, 0);
            // Remembered whether or not the formula library loaded. Without a main window only the
            // message appears, and start-up still goes on and answers 1.
            g_hMainWindow = pMain->GetSafeHwnd();
        } else {
            ShowFrameMessage("系统启动不正常,调入主窗口失败!");
        }
        // The wizard lists the stored pages before the keyboard orders are built.
        LoadPageDefinitions(nullptr);
        RunLoadingStep();
        *pResult = 1;
        return true;
    }
    case kRequestAllWithInfo:
    case kRequestAll:
    case kRequestAllFresh: RequestEverythingAgain(k); return true;
    case kOpenPromptText: {
        // Ownership passes here: the sender allocates the record with new and must not touch it
        // after sending. It is freed even when its text is empty, and the result tells only that a
        // record came.
        std::unique_ptr<ServiceNoticeRecord> record(reinterpret_cast<ServiceNoticeRecord*>(lParam));
        *pResult = record ? 1 : 0;
        if (record && !record->text.IsEmpty())
            ShowOpenPrompt(record->text);
        return true;
    }
    case kMarketCodeIndex: {
        // Only a market of the table is indexed, whatever address came.
        auto* pMarket = reinterpret_cast<MarketInfo*>(lParam);
        bool listed = false;
        // The address is only compared, never read, until it matches an entry of the table. The
        // lambda returns false once a match is found, and listed keeps that match even if further
        // markets are visited.
        ForEachMarket([&](MarketType, MarketInfo* market) {
            listed = listed || market == pMarket;
            return !listed;
        });
        // Only a null address sets the result; for any other, found or not, the caller's value
        // stays.
        if (pMarket == nullptr)
            *pResult = 0;
        else if (listed)
            BuildMarketCodeIndex(pMarket, true);
        return true;
    }
    case kResearchReport:
        // A new search window for the stocks (the entry checked that the array is this process's).
        if (lParam == 0 || g_researchReport == nullptr)
            *pResult = -1;
        else
            *pResult = g_researchReport(reinterpret_cast<const CPtrArray*>(lParam));
        return true;
    case kReloadAndLoad: RunLoadingStep(); return true;
    case kRefreshPage: RefreshPageData(); return true;
    case kWarningText: {
        // Owned as in the prompt case. The box is modal, so the record outlives it and is freed on
        // leaving the block. Unlike the prompt, an empty text is shown as well.
        std::unique_ptr<ServiceNoticeRecord> record(reinterpret_cast<ServiceNoticeRecord*>(lParam));
        CWnd* pMain = AfxGetMainWnd();
        if (record)
            ::MessageBoxA(pMain != nullptr ? pMain->GetSafeHwnd() : NULL, record->text, "", MB_ICONWARNING);
        return true;
    }
    default: return false;
    }
}

LRESULT CZqChildFrame::OnDownloadMessageEntry(WPARAM wParam, LPARAM lParam)
{
    // Texts and packets come as addresses: only a sender of this process is heard.
    if (!AcceptCurrentMessage(wParam, lParam))
        return 0;
    return OnDownloadMessage(wParam, lParam);
}

// The meaning of the result depends on the code: the history-finance code answers with an address,
// the local-store code with a session number, the inflate code with the address of the unpacked
// data or null, and the others with 0. A direct call skips the sender check made in
// OnDownloadMessageEntry.
LRESULT CZqChildFrame::OnDownloadMessage(WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    case kDownloadFinanceFile: LoadFinanceFile(""); return 0;
    case kDownloadExRightFile: LoadExRightFile(""); return 0;
    case kDownloadKeyboardLists:
    case kDownloadFormerNames:
        // The block and former-name lists were re-read by their writer; the wizard and the
        // block market's file follow them.
        BuildKeyboardLists();
        SaveMarketFile(0x1400);
        return 0;
    case kDownloadImportFormulas: {
        if (lParam == 0)
            return 0;
        OpenExpressRequest request(kImportFormulaFile);
        request.text = reinterpret_cast<const char*>(lParam);
        request.first = 18;
        request.second = 0;
        GetExpressLibrary().OpenExpress(0, &request);
        return 0;
    }
    case kDownloadHistoryFinance:
        return reinterpret_cast<LRESULT>(GetHistoryFinanceJob(reinterpret_cast<HWND>(lParam)));
    case kDownloadLocalStore: return static_cast<LRESULT>(GetLocalStoreSession());
    case kDownloadInflate:
        return reinterpret_cast<LRESULT>(
            InflateDownloadPacket(reinterpret_cast<const uint8_t*>(lParam), kDownloadPacketUnbounded));
    default: return 0;
    }
}

const uint8_t* InflateDownloadPacket(const uint8_t* pPacket, size_t nAvailable)
{
    // Ensures that both length fields can be read and that subtracting the header size below
    // cannot wrap. With 112 bytes available, a compressed length of 100 passes and 101 is refused.
    if (pPacket == nullptr || nAvailable < kDownloadPacketHeader)
        return nullptr;
    int32_t compressed = 0;
    int32_t uncompressed = 0;
    // memcpy is used because the packet's address need not be aligned for 32-bit reads.
    std::memcpy(&compressed, pPacket + 4, 4);
    std::memcpy(&uncompressed, pPacket + 8, 4);
    if (compressed <= 0 || uncompressed <= 0)
        return nullptr;
    // Bounded before anything is allocated, like every inflated answer.
    if (uncompressed >= kMaxInflatedDownload || static_cast<size_t>(compressed) > nAvailable - kDownloadPacketHeader) {
        WriteFrameErrorLog(__LINE__, "下载数据长度不合理");
        return nullptr;
    }
    // Unpacked into a local buffer, so a failure leaves the previous result intact.
    std::vector<uint8_t> out(static_cast<size_t>(uncompressed));
    uLongf length = static_cast<uLongf>(uncompressed);
    // uncompress sets length to the bytes it really produced. If the header says 100 and the data
    // yields 90, zlib reports success but the packet is still refused.
    if (::uncompress(out.data(), &length, pPacket + kDownloadPacketHeader, static_cast<uLong>(compressed)) != Z_OK ||
        length != static_cast<uLongf>(uncompressed))
        return nullptr;
    // After the swap out holds the previous data and frees it on return, so an address handed out
    // earlier must no longer be used.
    InflateResult().swap(out);
    return InflateResult().data();
}

// Returns 0 and repaints nothing when ZoomFont reports 0.
int CZqChildFrame::ZoomFonts(int nSteps)
{
    CPublicData* pData = GetPublicData();
    if (pData->ZoomFont(nSteps) == 0)
        return 0;
    const HWND focus = ::GetFocus();
    CString colours;
    CString fonts;
    CString hotKeys;
    pData->LoadTemplateChoice(colours, fonts, hotKeys);
    // The style templates' refresh comes with the page style commands; until then every
    // page frame paints with the new fonts.
    if (CWnd* pMain = AfxGetMainWnd())
        ::RedrawWindow(pMain->GetSafeHwnd(), nullptr, NULL, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
    // The window that had the focus may be gone by now, so its handle is tested before the focus
    // goes back to it.
    if (focus != NULL && ::IsWindow(focus))
        ::SetFocus(focus);
    return 1;
}
