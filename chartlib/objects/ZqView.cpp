/*
 * Implements the basic state handling of a pane host: its link to a data object, its flags,
 * selection and background, and the current chart request. Flag and view rectangle changes end in
 * RedrawHost, which the derived view supplies. Requests and page records are handed on to the
 * active pane, with a defined answer when there is none. Reset gives the starting state, and the
 * destructor releases the panes before it detaches the data object.
 */
#include "chartlib/objects/ZqView.h"
#include "chartlib/objects/ZqBase.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"
#include "chartlib/objects/CutBase.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"

namespace {
MainDataObject* DataObjectOfView(CZqView* view)
{
    return view->GetDataObject();
}
}  // namespace

CZqView::CZqView()
{
    SetViewDataObjectLookup(DataObjectOfView);
    Reset();
}

CZqView::~CZqView()
{
    ReleaseAll();
    SetDataObject(nullptr);
}

void CZqView::SetDataObject(MainDataObject* pData)
{
    if (m_pDataObject == pData)
        return;
    // The liveness test comes first so that a data object that is already gone is not called. Only
    // the default host clears the entry; the next host to attach then takes it.
    if (IsLiveDataObject(m_pDataObject) && m_pDataObject->GetDefaultHost() == this)
        m_pDataObject->SetDefaultHost(nullptr);
    m_pDataObject = pData;
    if (pData != nullptr && pData->GetDefaultHost() == nullptr)
        pData->SetDefaultHost(this);
}

// Writes the fields directly, without a redraw. The active pane is only forgotten here, not
// deleted, and the history and data object stay.
void CZqView::Reset()
{
    drawTool = kZqMouseNone;
    pageFlags = kZqInitialPageFlags;
    mouseState = 0;
    pagingIndex = -1;
    displayMode = 0;
    paneKind = 0;
    pageType = 0;
    activePane = nullptr;
    enabled = 1;
}

void CZqView::SetFlag(DWORD dwMask, BOOL bRedraw)
{
    // This word shares its storage with pageFlags, so TestPageFlags sees the change too.
    m_dwFlags |= dwMask;
    if (bRedraw)
        RedrawHost();
}

void CZqView::ClearFlag(DWORD dwMask, BOOL bRedraw)
{
    m_dwFlags &= ~dwMask;
    if (bRedraw)
        RedrawHost();
}

BOOL CZqView::IsPanMode() const
{
    // The page turns pan mode on and off on the active pane, which is what the panes ask too.
    return TestActiveStyle(kZqStylePanMode) != 0;
}

void CZqView::SelectObject(CZqBase* pObject, BOOL bKeep)
{
    // An object that is already selected returns before the list is emptied. With A and B
    // selected, choosing A without bKeep leaves both selected.
    if (pObject == nullptr || IsSelected(pObject))
        return;
    if (!bKeep)
        m_selection.RemoveAll();
    m_selection.AddTail(pObject);
}

COLORREF CZqView::GetBackgroundColor() const
{
    ColorItem* item = GetPublicData()->FindColorItem(4);
    return item != nullptr ? item->color : RGB(0, 0, 0);
}

void CZqView::PaintBackground(CDC* pDC, LPCRECT lpRect) { FillBackground(pDC, lpRect); }

void CZqView::FillBackground(CDC* pDC, LPCRECT lpRect)
{
    if (pDC == nullptr || lpRect == nullptr || pDC->IsPrinting())
        return;
    pDC->FillSolidRect(lpRect, GetBackgroundColor());
}

void CZqView::GetLayoutRect(RECT* out)
{
    if (out != nullptr)
        ::SetRectEmpty(out);
}

void CZqView::GetTitleText(CString* out) const
{
    if (out != nullptr)
        out->Empty();
}

void CZqView::SetViewRect(const RECT& rect)
{
    if (::EqualRect(&viewRect, &rect))
        return;
    viewRect = rect;
    RedrawHost();
}

ChartOpenRequest* CZqView::GetCurrentRequest()
{
    for (ZqHistoryEntry& entry : history) {
        // Key 0 means that no history entry is current, so the open request is used. The returned
        // pointer refers into the history vector and is valid only until that vector changes.
        if (entry.key != currentHistory || currentHistory == 0)
            continue;
        if (StockEntry* stock = FindStock(&entry.request.stock, false))
            entry.request.stock = stock->key;
        return &entry.request;
    }
    if (StockEntry* stock = GetCurrentStock(0))
        openRequest.stock = stock->key;
    return &openRequest;
}

uint8_t* CZqView::BuildRequest(int a, int b, int16_t* length, int c, int d, int e, int f)
{
    if (activePane != nullptr)
        return activePane->BuildRequest(a, b, length, c, d, e, f);
    if (length != nullptr)
        *length = 0;
    return nullptr;
}

void CZqView::SerializeActivePane(CArchive& ar)
{
    // The record is one presence byte, followed by the pane's own data when the byte is 1. On
    // loading, a byte 0 leaves the active pane as it is.
    if (ar.IsStoring()) {
        const uint8_t present = activePane != nullptr ? 1 : 0;
        ar << present;
        if (present)
            activePane->Serialize(ar);
        return;
    }
    uint8_t present = 0;
    ar >> present;
    // A page that stored a pane this host cannot show stops here rather than misread.
    if (present != 0) {
        if (activePane == nullptr)
            AfxThrowArchiveException(CArchiveException::badClass, nullptr);
        activePane->Serialize(ar);
    }
}
