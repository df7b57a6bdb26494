// CZqView: the pane host, the side of a page view that its chart objects see. It holds the
// object list and the selection, the mouse mode and flag word of the page, and the unit
// conversions and redraw calls that the view implements.
#pragma once
#include <windows.h>
#include "platform/classlib/Point.h"
#include "platform/classlib/PtrList.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/Size.h"

class CArchive;
class CDC;
class CDocument;
class CZqBase;
class MainDataObject;

// Mouse modes of the pane host (other values are the command id of a drawing tool).
constexpr int kZqMouseNone = 0;
constexpr int kZqMousePan = 3;
// Pane-host flag bits used by the base view.
constexpr DWORD kZqFlagTabAtTop = 8;
constexpr DWORD kZqFlagHasTab = 16;
constexpr DWORD kZqFlagBarsAtTop = 32;
constexpr DWORD kZqFlagTopBand = 256;
constexpr DWORD kZqFlagConfineDrag = 0x100000;
constexpr DWORD kZqFlagConfineDone = 0x200000;
constexpr DWORD kZqFlagInSplit = 0x1000000;

class CZqView {
public:
    // Makes the pane hosts' data objects reachable through GetMainDataObject.
    CZqView();
    virtual ~CZqView() = default;
    CZqView(const CZqView&) = delete;
    CZqView& operator=(const CZqView&) = delete;

    // Flags.
    DWORD TestFlag(DWORD dwMask) const { return m_dwFlags & dwMask; }
    void SetFlag(DWORD dwMask, BOOL bRedraw);
    void ClearFlag(DWORD dwMask, BOOL bRedraw);

    // The current figure's pan state.
    BOOL IsPanMode() const;
    BOOL IsSelected(const CZqBase* pObject) const { return m_selection.Find(const_cast<CZqBase*>(pObject)) != NULL; }
    // Adds to the selection (emptied first unless bKeep); nothing when already selected.
    void SelectObject(CZqBase* pObject, BOOL bKeep);

    // Painting the page background over a rectangle; the fill does nothing while printing.
    virtual void PaintBackground(CDC* pDC, LPCRECT lpRect);
    virtual void FillBackground(CDC* pDC, LPCRECT lpRect);
    virtual void PreDraw(CDC* pDC, LPCRECT lpRect) {}
    // The colour of the page background.
    virtual COLORREF GetBackgroundColor() const;

    // Unit conversions, drawing area and redraws (the view's).
    virtual void PointToLogical(CPoint& point) = 0;
    virtual void RectToLogical(CRect& rect) = 0;
    virtual void PointToDevice(CPoint& point) = 0;
    virtual void RectToDevice(CRect& rect) = 0;
    virtual void GetDrawRect(CRect& rect) = 0;
    virtual void InvalidateObject(CZqBase* pObject) = 0;
    virtual void BlitLastFrame(CDC* pDC) = 0;
    virtual void SetTotalSize(int cx, int cy, int nMode) = 0;
    virtual void RedrawHost() = 0;
    virtual CDocument* GetPageDocument() = 0;
    // The window the host draws in (chart objects capture the mouse and draw drag frames on it).
    virtual HWND GetHostWindow() const { return NULL; }

    // Drawn-line operations of the page (the drawn-line list, delete all, properties, a
    // fourth, delete); 0 where the page has none.
    virtual int ListDrawnLines() { return 0; }
    virtual int DeleteAllDrawnLines() { return 0; }
    virtual int EditDrawnLine() { return 0; }
    virtual int DrawnLineOperation() { return 0; }
    virtual int DeleteDrawnLine() { return 0; }

    // Asks for the page's data again and repaints it; the base host has nothing to ask for.
    virtual void Refresh() {}

    // The data object of the page frame the host belongs to; the frame sets it.
    virtual MainDataObject* GetDataObject() const { return m_pDataObject; }
    void SetDataObject(MainDataObject* pData) { m_pDataObject = pData; }

    // The pane host's record of the page file; the base host has none.
    virtual void SerializeHost(CArchive& ar) {}
    virtual void ReleaseAuxiliary() {}

    CPtrList m_objects;    // CZqDrawObj*, owned by the view
    CPtrList m_selection;  // CZqDrawObj*, members of m_objects
    int m_nMouseMode = kZqMouseNone;
    UINT m_nLastMouseMessage = 0;
    DWORD m_dwFlags = 0;
    WORD m_wHostWord = 0;
    CZqBase* m_pCurrentFigure = nullptr;
    CZqBase* m_pSpecialFigures[2] = {};
    MainDataObject* m_pDataObject = nullptr;
};
