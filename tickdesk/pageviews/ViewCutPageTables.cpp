// The page's table windows: which slot serves a request, which page hosts it, and making,
// re-using and destroying the windows.
#include <cstring>
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/FrameWnd.h"
#include "shared/market/RunLog.h"
#include "tickdesk/pageviews/PageFrameHost.h"
#include "tickdesk/pageviews/SavedViewState.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/ViewCutPage.h"

namespace {
constexpr UINT kTableWindowId = 101;
constexpr uint32_t kHostsOwnTables = 0x2;
constexpr uint32_t kHidesTableBars = 0x1000000;

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The report page class is found by name: it is built after this file's users.
bool IsReportPage(const CViewCutPage* pPage) { return CViewCutPage::IsPageOfClass(pPage, "CViewReport"); }
}  // namespace

int CViewCutPage::TableSlotOfRequest(const ChartOpenRequest& request, LPCSTR* pClassName, int* pPageType)
{
    const int t = request.openType;
    int slot = -1;
    LPCSTR name = "CTableBaseWnd";
    int pageType = 26201;
    if (t == 131) {
        slot = kFirstReportSlot;
    } else if (t == 130 || (t == 272 && (request.subType & 0xFF) != 74)) {
        slot = kSecondReportSlot;
    } else if (InRange(t, 97, 99) || InRange(t, 101, 104)) {
        slot = kDetailSlot;
        name = "CTableBaseWndDetail";
        pageType = 26023;
    } else if (InRange(t, 134, 137) || t == 144) {
        slot = kAnalysisSlot;
        name = "CTableBaseWndReportAnalysis";
        pageType = 26024;
    }
    if (pClassName != nullptr)
        *pClassName = name;
    if (pPageType != nullptr)
        *pPageType = pageType;
    return slot;
}

void* CViewCutPage::OpenPageWindow(int openType, const ChartOpenRequest& request)
{
    LPCSTR className = nullptr;
    int pageType = 0;
    const int slot = TableSlotOfRequest(request, &className, &pageType);
    if (slot < 0)
        return CZqView::OpenPageWindow(openType, request);
    CZqView::SetOpenRequest(request);
    ShowTableWindow(slot, CRuntimeClass::FromName(className), pageType, request);
    return GetTableSlot(slot);
}

CTableBaseWnd* CViewCutPage::GetTableSlot(int nSlot) const
{
    return nSlot >= 0 && nSlot < kTableSlotCount ? m_tableSlots[nSlot] : nullptr;
}

SavedViewState* CViewCutPage::GetSavedState()
{
    if (!m_pSavedState)
        m_pSavedState = std::make_unique<SavedViewState>();
    return m_pSavedState.get();
}

int CViewCutPage::ShowTableWindow(int nSlot, CRuntimeClass* pClass, int nPageType, int)
{
    const ChartOpenRequest request = *CZqView::GetOpenRequest();
    return ShowTableWindow(nSlot, pClass, nPageType, request);
}

int CViewCutPage::ShowTableWindow(int nSlot, CRuntimeClass* pClass, int nPageType, const ChartOpenRequest& request)
{
    CViewCutPage* pHost = nullptr;
    const bool ownTables = (m_nTableStyle & (kHostsOwnTables | kHidesTableBars)) != 0;
    if (ownTables || pageId == 26043) {
        pHost = this;
    } else if (CFrameWnd* pFrame = FindPageFrameOfType(nPageType)) {
        auto* pFrameHost = dynamic_cast<PageFrameHost*>(static_cast<CWnd*>(pFrame));
        pHost = pFrameHost != nullptr ? pFrameHost->GetActiveFramePage() : nullptr;
        if (pHost == nullptr)
            return 0;
        if (!IsReportPage(pHost) && pFrame != GetActivePageFrame())
            return pFrameHost->OpenRequestInPageType(nPageType, request, TRUE);
    }
    return ShowTableWindowOn(pHost, nSlot, pClass, request);
}

int CViewCutPage::ShowTableWindowOn(CViewCutPage* pHost, int nSlot, CRuntimeClass* pClass,
                                    const ChartOpenRequest& request)
{
    if (nSlot < 0 || nSlot >= kTableSlotCount)
        return 0;
    // The slots are the host's: the windows live and die with the page that shows them.
    CViewCutPage* pOwner = pHost != nullptr ? pHost : this;
    CTableBaseWnd*& slot = pOwner->m_tableSlots[nSlot];
    ChartOpenRequest open = request;
    if (slot != nullptr) {
        if (slot->GetSafeHwnd() != NULL && ::IsWindow(slot->GetSafeHwnd()) && pHost != nullptr) {
            pHost->AttachTableWindow(slot);
            if (!slot->IsWindowEnabled())
                slot->EnableWindow(TRUE);
            slot->SetParentWindow(pHost);
            slot->OpenRequest(&open, 1, 0);
            slot->RecalcLayout();
            slot->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
            slot->ShowWindow(SW_SHOW);
            pHost->RelayoutAll();
            return 1;
        }
        if (slot->GetSafeHwnd() == NULL) {
            if (pOwner->tableWnd == slot)
                pOwner->DetachTableWindow();
            delete slot;
            slot = nullptr;
        }
    }
    if (slot == nullptr) {
        CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
        slot = dynamic_cast<CTableBaseWnd*>(pObject);
        if (slot == nullptr) {
            delete pObject;
            slot = new CTableBaseWnd;
        }
    }
    if (pHost != nullptr && slot->GetSafeHwnd() == NULL && slot->Create(&open, CRect(0, 0, 0, 0), pHost, kTableWindowId)) {
        pHost->AttachTableWindow(slot);
        slot->SetParentWindow(pHost);
        slot->OpenRequest(&open, 1, 0);
        pHost->RelayoutAll();
        return 1;
    }
    CString text;
    text.Format("创建TabBaseWnd失败！ -%s-", pHost != nullptr ? static_cast<LPCSTR>(pHost->GetPageTitle()) : "父窗口NULL");
    WriteErrorLog("Tickdesk", "ViewCutPageReport", 300, text);
    return 0;
}

void CViewCutPage::DestroyTableWindows()
{
    for (CTableBaseWnd*& slot : m_tableSlots) {
        if (slot == nullptr)
            continue;
        if (tableWnd == slot)
            DetachTableWindow();
        if (slot->GetSafeHwnd() != NULL)
            slot->DestroyWindow();
        delete slot;
        slot = nullptr;
    }
}
