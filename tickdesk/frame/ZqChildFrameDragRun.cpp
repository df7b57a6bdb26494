// The frame's code runner: what a drag or keyboard code does on this frame's page.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <windows.h>
#include <shellapi.h>
#include "chartlib/objects/ChartOpenRequest.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinThread.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockKeyEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/FrameDragServices.h"
#include "tickdesk/frame/FrameLog.h"
#include "tickdesk/frame/LastDragRecord.h"
#include "tickdesk/frame/RequestRoad.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/GridPageServices.h"
#include "tickdesk/pageviews/CutPageCommandTarget.h"
#include "tickdesk/pageviews/PageFile.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {

// Carries out a drag code on the frame's active view and supplies the services that drag handling
// leans on. RunDragCode switches on the code: a security is put into the view's open request and
// then driven by a key message, a formula is offered to the frame's pages in turn, and a block
// opens a report. What reaches beyond the frame goes through one replaceable FrameDragServices
// object, created on first use and fetched through GetFrameDragServices. The helpers at the end
// send request packets, read a record's text and test an object's class.
constexpr int kDragStock = 0x1000;
constexpr int kDragFormula = 0x1002;
constexpr int kDragBlock = 0x1005;
constexpr int kDragNamedLists = 0x1006;
constexpr int kDragMessageText = 0x100C;
constexpr int kDragBrokerSeat = 0x100D;
constexpr int kDragStockInfoPage = 0x1010;
constexpr UINT kViewStockMessage = 0x465;  // 1125
constexpr WPARAM kViewStockWord = 0x20000;
constexpr LPARAM kFromDragCode = 0x1000;
constexpr int kInfoOpenType = 80;
constexpr uint32_t kInfoStockSubType = 96;
constexpr int kInfoPageType = 28491;
constexpr int32_t kBlockReportOpenType = 130;
constexpr uint32_t kKnownBlockSubType = 0x8300;
constexpr uint32_t kOtherBlockSubType = 0x8200;

bool CtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

CString TextOf(const DragStockInfo* pRecord) { return DragRecordText(pRecord); }

bool IsClass(const CObject* pObject, LPCSTR lpszName) { return IsViewOfClass(pObject, lpszName); }

UINT DragMessage() { return GetRegisteredMessageId(kMsgCompileDragData); }

// The three-word record of message 1125: a code, the view, a stock.
struct ViewStockRecord {
    // The receiver gets the address of this record as lParam, so the order and types of the fields
    // are a contract with it.
    int32_t code;
    CWnd* view;
    StockEntry* stock;
};

// The exchange information request of the frame's current security.
int SendExchangeInfoRequest(CZqChildFrame* pFrame, CZqBaseView* pView)
{
    const StockEntry* pStock = pView->GetCurrentStock(0);
    CString name;
    // Type 0x1101 gives 上证信息 and 0x1201 gives 深证信息. Outside the 0x1000 group, or with no stock
    // shown, the name stays empty and the request is still built.
    if (pStock != nullptr && (pStock->key.type & 0xF000) == 0x1000)
        name = (pStock->key.type & 0x0F00) == 0x0100 ? "上证信息" : "深证信息";
    int16_t length = 0;
    uint8_t* packet = BuildInfoRequest(pStock != nullptr ? &pStock->key : nullptr, AdvanceRequestSequence(1), &length,
                                       0x0502, "%s特色资讯路径", pFrame->GetRequesterId(), nullptr, "", name,
                                       "InfoTree.ini");
    // Channel 0 makes SendRequest take the channel from the packet itself.
    if (packet != nullptr && length > 0)
        pFrame->SendRequest(packet, length, 1, 0);
    // The packet is an array owned here and is freed whether or not it was sent; delete[] accepts
    // null.
    delete[] packet;
    return 1;
}

// Translates the typed text into the key the information view understands: empty text becomes
// Return with the drag mark in lParam, "04" becomes F4. "08" and "10" send no key but still count
// as handled, so the caller does nothing more with them.
int RunInInfoView(CWnd* pView, const CString& text)
{
    UINT key = 0;
    LPARAM lParam = 0;
    if (text.IsEmpty()) {
        key = VK_RETURN;
        lParam = kFromDragCode;
    } else if (text == "03") {
        key = VK_F3;
    } else if (text == "04") {
        key = VK_F4;
    } else if (text == "05") {
        key = VK_F5;
    }
    if (key != 0)
        pView->SendMessage(WM_KEYDOWN, key, lParam);
    return 1;
}

}  // namespace

// pData is a DragStockInfo except with kDragFormula, where it is a formula object; the cast below
// is harmless there because that case passes pData on without reading pRecord. Answers are 1 for
// handled, 0 for nothing further, and -1 from the seat and information page codes.
int CZqChildFrame::RunDragCode(int nCode, void* pData)
{
    CZqBaseView* pView = GetFrameActiveView();
    if (pView == nullptr || IsClass(pView, "CZqTabManagerView"))
        return 0;
    auto* pRecord = static_cast<DragStockInfo*>(pData);
    switch (nCode) {
    case kDragStock: {
        if (pRecord == nullptr)
            return 0;
        GetLastDragRecord().CopyFrom(pRecord);
        const CString text = TextOf(pRecord);
        const int n = std::atoi(text.GetString());
        // "71" to "76" become OnInfoCommand(-71) to OnInfoCommand(-76). These numbers are settled
        // before the view's request is touched, so the record's key does not change the page.
        if (n >= 71 && n <= 76) {
            OnInfoCommand(-n);
            return 1;
        }
        if (n == 15)
            return SendExchangeInfoRequest(this, pView);
        if (IsClass(pView, "CViewInfo") && (text.IsEmpty() || text == "03" || text == "04" || text == "05" ||
                                            text == "08" || text == "10"))
            return RunInInfoView(pView, text);
        // The information page's code typed on another page: that page comes forward and
        // opens as an information page on the stock shown here.
        if (!IsClass(pView, "CViewInfo") && ResolveKeyCodePage(text, kDragStock) == kInfoPageType)
            if (CZqChildFrame* pInfo = GetFrameDragServices().FindPageFrame(kInfoPageType); pInfo != nullptr && pInfo != this) {
                // A report's stock is its selected row.
                const auto* pCut = dynamic_cast<CViewCutPage*>(pView);
                const StockEntry* pRow = pCut != nullptr ? pCut->GetSelectedStock() : nullptr;
                // The selected row wins over the current stock; a view that is no cut page, or has
                // no selection, falls back to the current stock.
                const StockEntry* pShown = pRow != nullptr ? pRow : pView->GetCurrentStock(0);
                pInfo->ActivateFrame(-1);
                ShowStockOnInfoPage(pInfo->GetActiveCutPage(), pShown, 1);
                // The same record now runs on the information page's frame. The test against this
                // keeps the frame from calling itself without end.
                return pInfo->RunDragCode(kDragStock, pRecord);
            }
        const LRESULT shown = reinterpret_cast<LRESULT>(m_hWnd);
        ChartOpenRequest* pCurrent = pView->GetOpenRequest();
        // Without an open request there is nothing to change or drive, and the answer just tells
        // whether the frame has a window.
        if (pCurrent == nullptr)
            return static_cast<int>(shown != 0);
        // A typed command comes without a security: the page keeps its own.
        if (pRecord->key.type != 0) {
            // The copy keeps the other settings of the current request and changes the stock
            // alone; the view takes it over through SetOpenRequest.
            ChartOpenRequest copy = *pCurrent;
            copy.stock = pRecord->key;
            pView->SetOpenRequest(copy);
        }
        if (CtrlHeld()) {
            // The record lives on this stack, so it must be sent and not posted: it is gone once
            // the function returns.
            ViewStockRecord record{13, pView, FindStockOrDefaultEntry(nullptr)};
            // The record holds addresses: the view must be one of this process.
            pView->SendMessage(kViewStockMessage, kViewStockWord, reinterpret_cast<LPARAM>(&record));
            return 0;
        }
        // The Return key makes the view act on the request set above, so it has to come after
        // SetOpenRequest. kFromDragCode in lParam marks it as coming from a drag code, as in
        // RunInInfoView.
        pView->SendMessage(WM_KEYDOWN, VK_RETURN, kFromDragCode);
        return 1;
    }
    case kDragFormula: {
        auto* pPage = dynamic_cast<CViewCutPage*>(pView);
        const std::vector<CViewCutPage*>* pList = pPage != nullptr ? pPage->GetFramePageList() : nullptr;
        // Also proves pPage non-null for the rest of this case, since the list is null without a
        // page.
        if (pList == nullptr)
            return 0;
        // Iterates over a copy, because each send runs another page's handler, which could change
        // the frame's list and invalidate the loop.
        const std::vector<CViewCutPage*> pages = *pList;
        for (CViewCutPage* pOther : pages) {
            if (pOther == pPage || pOther == nullptr || !pOther->IsWindow())
                continue;
            if (AfxSendInProcess(pOther->m_hWnd, DragMessage(), kDragFormula, reinterpret_cast<LPARAM>(pData)) != 0)
                return 1;
        }
        // The active page is asked last, after the other pages have all answered 0; the first page
        // to answer otherwise ends the search.
        return AfxSendInProcess(pPage->m_hWnd, DragMessage(), kDragFormula, reinterpret_cast<LPARAM>(pData)) != 0 ? 1
                                                                                                                : 0;
    }
    case kDragBlock: {
        auto* pPage = dynamic_cast<CViewCutPage*>(pView);
        if (pPage != nullptr && pRecord != nullptr) {
            const CString name = TextOf(pRecord);
            ChartOpenRequest request;
            request.openType = kBlockReportOpenType;
            request.subType = GetPublicData()->IsBlockName(name) ? kKnownBlockSubType : kOtherBlockSubType;
            // The copy is limited to the size of the field, so a longer block name loses its tail
            // and cannot run over the fields behind it.
            std::memcpy(request.name, name.GetString(),
                        std::min<size_t>(sizeof request.name, static_cast<size_t>(name.GetLength())));
            GetFrameDragServices().OpenReport(pPage, request);
        }
        return 1;
    }
    case kDragNamedLists:
        // The named lists' parser is the information side's: nothing is parsed before it.
        return 1;
    case kDragMessageText:
        if (pRecord != nullptr && pRecord->text[0] != '\0')
            GetFrameDragServices().ShowMessageText(TextOf(pRecord));
        return 0;
    case kDragBrokerSeat:
        return pRecord != nullptr ? GetFrameDragServices().ShowBrokerSeat(this, TextOf(pRecord)) : -1;
    case kDragStockInfoPage: {
        if (pRecord == nullptr || pRecord->text[0] == '\0' || pRecord->key.type == 0)
            return -1;
        if (!IsIndexMarketType(pRecord->key.type)) {
            // A security that is no index starts again as kDragStock through the whole handler,
            // which may open its analysis page. The result is dropped and this code answers -1.
            OnCompileDragData(kDragStock, pRecord);
            return -1;
        }
        GetLastDragRecord().CopyFrom(pRecord);
        // An index stays out of that handler: its text is resolved as for kDragStock, and the code
        // runs directly on the frame of the resulting page.
        const int nPageType = ResolveKeyCodePage(TextOf(pRecord), kDragStock);
        CZqChildFrame* pFrame = GetFrameDragServices().FindPageFrame(nPageType);
        return pFrame != nullptr ? pFrame->RunDragCode(kDragStock, pRecord) : 0;
    }
    default: return 0;
    }
}


// --- the default services

namespace {

// One flag for the whole process, so whoever sets it must clear it again, as RunChartPeriod does
// around its command.
bool g_multiPeriodDialogOff = false;

std::unique_ptr<FrameDragServices>& CurrentServices()
{
    // The holder is allocated once and not deleted, so the services can still be reached while
    // other static objects are being destroyed at exit.
    static auto* services = new std::unique_ptr<FrameDragServices>(std::make_unique<FrameDragServices>());
    return *services;
}

}  // namespace

// With a null verb the shell applies its default action to whatever the string names, a program
// included. The web address test is made by OpenLink, so a new caller has to make it too.
void FrameDragServices::OpenLinkInShell(LPCSTR lpszUrl)
{
    CWnd* pMain = AfxGetMainWnd();
    ::ShellExecuteA(pMain != nullptr ? pMain->GetSafeHwnd() : NULL, nullptr, lpszUrl, nullptr, nullptr, SW_SHOWNORMAL);
}

void FrameDragServices::OpenUrlInView(CWnd*, LPCSTR, BOOL) {}

void FrameDragServices::SetInfoMode(CViewCutPage*, int) {}

// Null or closed pages are ignored. With a stock, the fresh request is set first, then the mode,
// and ShowStock comes last so that it finds both in place; without one, the page keeps its request
// and just gets the mode.
void ShowStockOnInfoPage(CViewCutPage* pPage, const StockEntry* pStock, int nMode)
{
    if (pPage == nullptr || !pPage->IsWindow())
        return;
    if (pStock == nullptr) {
        GetFrameDragServices().SetInfoMode(pPage, nMode);
        return;
    }
    ChartOpenRequest request;
    request.openType = kInfoOpenType;
    request.subType = kInfoStockSubType;
    request.stock = pStock->key;
    pPage->SetOpenRequest(request);
    GetFrameDragServices().SetInfoMode(pPage, nMode);
    pPage->ShowStock(pStock, 1, 0, nullptr);
}

CZqChildFrame* FrameDragServices::OpenStockAnalysisPage(const StockEntry* pStock)
{
    if (GetGridPageServices().OpenStockAnalysisPage(pStock, nullptr, nullptr, 0) == 0)
        return nullptr;
    // Answers whichever frame is active after a successful opening. That can be the calling frame
    // itself, which is why OnCompileDragData compares the result with this.
    return GetActiveChildFrame();
}

CZqChildFrame* FrameDragServices::FindPageFrame(int nPageType) { return OpenPageFrameOfType(nPageType); }

CZqChildFrame* FrameDragServices::OpenPageOfId(int nPageId) { return OpenPageFrameOfType(nPageId); }

// pPage must not be null; RunDragCode checks it before calling.
void FrameDragServices::OpenReport(CViewCutPage* pPage, const ChartOpenRequest& request)
{
    pPage->OpenChart(request, 0, 1, 0, 0);
}

// The page's item and multi-chart openings are the pages issue's pane-host operations: the
// dragged item opens the page of its command until then.
void FrameDragServices::OpenItem(CViewCutPage*, const void*, int nCommand) { OpenPageFrameOfType(nCommand); }

void FrameDragServices::OpenMultiChart(CViewCutPage*, const void*) { OpenPageFrameOfType(30066); }

int FrameDragServices::GetChartKind(CViewCutPage* pPage)
{
    // 0 for a missing page lies outside the range 3 to 5 that OnCompileDragData looks for.
    return pPage != nullptr ? pPage->PaneKindOf(pPage->GetOpenRequest()) : 0;
}

// 技术分析 of the page's own security, as the page's command 30222 does it.
void FrameDragServices::OpenTechAnalysis(CViewCutPage* pPage)
{
    if (pPage != nullptr)
        OpenPageTechAnalysis(pPage, nullptr);
}

void FrameDragServices::OpenFormulaManager(CZqChildFrame* pFrame)
{
    GetFormulaEngineLibrary().OpenFormulaManager(pFrame->GetSafeHwnd());
}

int FrameDragServices::ShowBrokerSeat(CZqChildFrame*, LPCSTR) { return -1; }

void FrameDragServices::ShowMessageText(LPCSTR lpszText)
{
    CWnd* pMain = AfxGetMainWnd();
    ::MessageBoxA(pMain != nullptr ? pMain->GetSafeHwnd() : NULL, lpszText, "", MB_OK | MB_ICONINFORMATION);
}

FrameDragServices& GetFrameDragServices() { return *CurrentServices(); }

std::unique_ptr<FrameDragServices> ReplaceFrameDragServices(std::unique_ptr<FrameDragServices> services)
{
    // Null brings back the defaults, so the holder is not left empty and GetFrameDragServices can
    // dereference it.
    if (!services)
        services = std::make_unique<FrameDragServices>();
    // After the swap the parameter holds the previous services, and the caller becomes their
    // owner. References obtained earlier from GetFrameDragServices die with that object.
    CurrentServices().swap(services);
    return services;
}

void SetMultiPeriodDialogOff(bool bOff) { g_multiPeriodDialogOff = bOff; }

bool IsMultiPeriodDialogOff() { return g_multiPeriodDialogOff; }

bool IsWebAddress(LPCSTR lpszUrl)
{
    // The scheme is compared without regard to case and with its colon: "HTTP:" passes, while
    // "file:", a bare path, a name without a scheme and null do not.
    return lpszUrl != nullptr && (_strnicmp(lpszUrl, "http:", 5) == 0 || _strnicmp(lpszUrl, "https:", 6) == 0);
}

// --- request services

int CZqChildFrame::SendRequest(const void* pPacket, int nLength, uint32_t flags, int nChannel)
{
    // The answers are 0 when PageOpenMode is 0, -1 when there is no channel, and 1 once the packet
    // has been handed on; 1 says nothing about a reply.
    if (PageOpenMode == 0)
        return 0;
    // A negative length is passed as 0, because -1 converted to uint32_t would become 4294967295.
    if (nChannel == 0)
        nChannel = GetPacketChannel(pPacket, static_cast<uint32_t>(nLength > 0 ? nLength : 0));
    if (nChannel == -1)
        return -1;
    SendRequestToServer(pPacket, nLength, flags, nChannel);
    return 1;
}

CString DragRecordText(const DragStockInfo* pRecord)
{
    if (pRecord == nullptr)
        return CString();
    // The text may fill its field without a terminator, so the search for the end stops at the
    // field's size.
    const size_t length = ::strnlen(pRecord->text, sizeof pRecord->text);
    return CString(pRecord->text, static_cast<int>(length));
}

bool IsViewOfClass(const CObject* pObject, LPCSTR lpszName)
{
    if (pObject == nullptr)
        return false;
    // Climbs from the object's own class through its bases, so a derived view also answers to its
    // base's name. Comparing just the first class would break the CViewCutPage test in
    // ClassifyDragCode.
    for (const CRuntimeClass* pClass = pObject->GetRuntimeClass(); pClass != nullptr; pClass = pClass->m_pBaseClass)
        if (std::strcmp(pClass->m_lpszClassName, lpszName) == 0)
            return true;
    return false;
}
