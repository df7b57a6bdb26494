#include "chartlib/objects/ZqView.h"
#include "chartlib/objects/ZqBase.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"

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
    if (IsLiveDataObject(m_pDataObject) && m_pDataObject->GetDefaultHost() == this)
        m_pDataObject->SetDefaultHost(nullptr);
    m_pDataObject = pData;
    if (pData != nullptr && pData->GetDefaultHost() == nullptr)
        pData->SetDefaultHost(this);
}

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
    return m_pCurrentFigure != nullptr && m_pCurrentFigure->TestStyle(kZqStylePanMode) != 0;
}

void CZqView::SelectObject(CZqBase* pObject, BOOL bKeep)
{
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
