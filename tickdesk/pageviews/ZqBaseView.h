// CZqBaseView: the view every page view derives from. A scroll view that is also the pane
// host of its chart objects: it owns the objects and the selection, draws them through an
// off-screen bitmap in hundredths of an inch, runs the mouse model (hover selection, rubber
// band, Shift-click, dragging, drawing tools), passes keys to the objects and on to the page
// frame, hands every server answer to every object and exports its drawing as a bitmap.
#pragma once
#include "chartlib/objects/ZqView.h"
#include "platform/classlib/Bitmap.h"
#include "platform/classlib/ScrollView.h"
#include "platform/classlib/String.h"

class CArchive;
class CZqDrawObj;
class CZqSplitViewBase;
class CVelCoolTab;

// Drag states of the mouse model.
enum ZqDragState : int { kDragNone = 0, kDragRubberBand = 1, kDragMove = 2, kDragByObject = 3 };
// The hit code of a drag during which the object confines the cursor.
constexpr int kHitConfinedDrag = -32000;
// Commands of the drawing tools and the drawn-line operations.
constexpr UINT kCmdDrawToolFirst = 30291;
constexpr UINT kCmdDrawToolLast = 30310;
constexpr UINT kCmdDrawingLast = 30321;
// Program cursors of the mouse modes.
constexpr UINT kCursorDrawTool = 28552;
constexpr UINT kCursorDrawText = 28557;
constexpr UINT kCursorPanMode = 28558;

// What PassKeyToWizard hands a key to: the page frame's keyboard-wizard service, which the
// frame puts in place.
using WizardKeyHandler = void (*)(CWnd* pView, UINT nChar);
void SetWizardKeyHandler(WizardKeyHandler handler);

// While set (a page framework step that rebuilds table windows), no page counts as being in
// table mode.
void SetTableModeSuppressed(bool suppressed);
bool IsTableModeSuppressed();
// The program's pan-mode cursor.
HCURSOR PanModeCursor();

class CZqBaseView : public CScrollView, public CZqView {
    DECLARE_DYNCREATE(CZqBaseView)
public:
    CZqBaseView();
    ~CZqBaseView() override;

    // Drawing steps around the chart objects.
    virtual void DrawBackground(CDC* pDC) {}
    virtual void DrawForeground(CDC* pDC, const CRect& rcDraw) {}
    virtual void DrawTopLayer(CDC* pDC, const CRect& rcDraw) {}
    // Offers the key to the selected objects, then to all; non-zero when one took it.
    virtual int HandleObjectKey(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Sets the cursor of the mouse mode; non-zero ends the mouse-move handling.
    virtual int SetToolCursor(UINT nFlags, CPoint point);
    // The Gann tools' parameter dialogs (112 square, 113 hexagon): 1 after OK.
    int RunParamDialog(int code, void* block) override;

    // "大单...": the big-order window.
    afx_msg void OnMassDataCommand();
    afx_msg virtual void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg virtual void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg virtual void OnRButtonUp(UINT nFlags, CPoint point);
    // "VEL Comm Data": every chart object receives the notification record.
    virtual LRESULT OnCommData(WPARAM wParam, LPARAM lParam);
    // "VEL PRINT ONPRINT" (DC, print information) from this process: OnPrint; 0.
    virtual LRESULT OnPrintMessage(WPARAM wParam, LPARAM lParam);
    virtual void OnContextMenuHook(CWnd* pWnd, CPoint point) {}
    // The page's own key handling, offered every key before the default step; non-zero
    // when the page took it.
    virtual int OnPageKey(UINT nChar, UINT nRepCnt, UINT nFlags) { return 0; }
    // The key step after the view: activates the frame's page view; 0 when an object took it.
    virtual int KeyDownDefault(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Hands a key that no view took to the page frame's keyboard wizard.
    virtual void PassKeyToWizard(UINT nChar);
    // A stock the page frame offers the page with a code (4096: a chosen stock); 0 when the
    // page has no use for it.
    virtual int HandleStockCommand(int nCode, const StockEntry* pStock) { return 0; }
    virtual CZqSplitViewBase* GetParentSplitView();
    virtual void ExportPicture() {}
    virtual int ExportView(LPCSTR lpszFile, int nKind, CWnd* pParent);
    // Renders the drawing area into the bitmap (made here) and onto the window; 1.
    virtual int DrawToBitmap(CBitmap* pBitmap);
    virtual void OnAfterLayout() {}
    virtual CWnd* GetOuterPageView() { return nullptr; }
    virtual CWnd* GetCaptionWnd() { return nullptr; }
    virtual CWnd* GetTabWnd() { return nullptr; }
    // Takes the caption and tab-strip room out of the rectangle.
    virtual void AddBarsHeight(CRect& rect);
    // Places the caption bar and the tab strip; nPos ends at the strip's edge.
    virtual void LayoutBars(int& nPos, const CRect& rcClient);
    virtual CVelCoolTab* GetCoolTab() { return m_pCoolTab; }
    // Takes the strip over (the old one is deleted).
    void SetCoolTab(CVelCoolTab* pTab);
    // Writes the drawing area as a BMP file; 1 on success, 0 otherwise.
    virtual int SaveViewBitmap(LPCSTR lpszFile, CWnd* pWnd, int nKind);
    // Top margin of the printed page, in printer pixels.
    virtual int GetPrintTopMargin() { return 0; }
    virtual int QueryState() { return 1; }
    virtual int QueryCommand(int, int) { return 0; }

    // Scroll view steps.
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // One logical unit is a hundredth of an inch on every device.
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnInitialUpdate() override;
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;
    // A document update never repaints a page by itself.
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override {}
    void OnDraw(CDC* pDC) override;
    void Serialize(CArchive& ar) override;

    // Pane host.
    void PointToLogical(CPoint& point) override;
    void RectToLogical(CRect& rect) override;
    void PointToDevice(CPoint& point) override;
    void RectToDevice(CRect& rect) override;
    void GetDrawRect(CRect& rect) override;
    void InvalidateObject(CZqBase* pObject) override;
    HWND GetHostWindow() const override { return m_hWnd; }
    // The page entries of the pane host that the view answers.
    // The object's area, or the active pane's without one.
    void RedrawObject(CZqBase* pObject) override;
    // The property sheet "属性" of a drawn line, shown for the properties command only: a press
    // on a line hands over the same items, and a sheet there would stop every drag.
    int EditLineProperties(void* items) override;
    void PrepareDC(CDC* pDC, CPrintInfo* pInfo) override { OnPrepareDC(pDC, pInfo); }
    void GetLayoutRect(RECT* out) override;
    CWnd* GetWindowObject() override { return this; }
    int ShowPopupMenu(HMENU menu, int x, int y, HWND window, UINT flags, int a, int b) override;
    void BlitLastFrame(CDC* pDC) override;
    void SetTotalSize(int cx, int cy, int nMode) override;
    void RedrawHost() override;
    CDocument* GetPageDocument() override;
    BOOL IsParentSplitView();
    BOOL IsInSplitLayout();
    // Deletes what the view owns: preview window, chart objects, tab strip, auxiliary
    // object and the back buffer.
    void ReleasePaneObjects();
    // Lays out the tab strip.
    virtual void RecalcTabLayout();

    // The first visible object under the logical point, or null.
    CZqDrawObj* FindObjectAt(CPoint ptLogical);
    // A press on the object: its handle code, which the object then sees once more.
    int PressHitTest(CZqDrawObj* pObject, CPoint logical, UINT nFlags);
    void SetObjectCursor(const CZqDrawObj* pObject, int nHitCode);
    // Draws every object in list order (selection marks only on an active screen view).
    void DrawObjects(CDC* pDC, const CRect& rcDraw);
    void DrawObject(CDC* pDC, CZqDrawObj* pObject, const CRect& rcDraw);
    // Adds every visible object under the logical rectangle to the selection.
    void SelectObjectsInRect(const CRect& rcLogical, BOOL bKeep);
    // Empties the selection and redraws what was selected.
    void ClearSelection();
    // After a click: the view's unit becomes active and the main window gets the keys.
    void ActivateAfterClick();

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) { return TRUE; }
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point) {}
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point) { OnContextMenuHook(pWnd, point); }
    afx_msg LRESULT OnCommDataMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrintMessageEntry(WPARAM wParam, LPARAM lParam) { return OnPrintMessage(wParam, lParam); }
    afx_msg void OnDrawingToolCommand(UINT nID);

    BOOL IsActive() const { return m_bActive; }
    int GetDragState() const { return m_nDragState; }
    int GetHitCode() const { return m_nHitCode; }
    CRect GetBackBufferRect() const { return m_rcBackBuffer; }
    const CBitmap& GetBackBuffer() const { return m_backBuffer; }

    CString m_strViewText;
    BYTE m_bCaptionShown;
    int m_printMetrics[7];
    CWnd* m_pPrintWnd;  // the preview window while it exists (owned)
    CVelCoolTab* m_pCoolTab;   // the view's tab strip (owned)
    int m_nPrintLeftMargin = 0;  // left margin of the printed page, printer pixels
    // Set once the strip's owner shows and hides it itself (a page's indicator strip);
    // until then the layout shows it only with a choice of tabs.
    bool m_bStripShownByOwner = false;

    // --- printing: one sheet of header, the page's picture and footer
    enum PrintMetric : int { kPrintCharWidth, kPrintCharHeight, kPrintDeviceWidth, kPrintDeviceHeight,
                             kPrintPageWidth, kPrintPageHeight, kPrintBodyHeight };
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    virtual void PrintHeader(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
    // The text of the first parent outward whose text is not empty.
    virtual CString GetPrintTitle();
    // String 57346 (none in the program: empty).
    virtual CString GetPrintSubtitle();
    afx_msg void OnFilePrintPreview();
    // The view's preview window: the live one shown again, else a new one; FALSE on failure.
    virtual BOOL ShowPrintPreview();
    // 1 while the preview window of m_pPrintWnd exists (the window clears it as it goes).
    int m_nPreviewOpen = 0;

protected:
    // Paints the drawing steps into the target (background mode transparent).
    void RenderSteps(CDC* pDC, const CRect& rcArea, const CRect& rcDraw, bool bTopLayers);
    // The drawing rectangle less the tab strip and the top band of flag 256 (device units).
    void CalcDrawRect(CRect& rect);
    // Printing: the drawing through a screen bitmap, inverted and stretched to twice its
    // size onto the printer; FALSE when no bitmap could be made.
    BOOL PrintThroughBitmap(CDC* pPrinter, const CRect& rcDraw);
    // The drawing rectangle in logical units.
    CRect LogicalDrawRect();
    void DrawRubberBand(CPoint ptFrom, CPoint ptTo);
    void ShowArrow();

    BOOL m_bActive;
    int m_nDragState;
    int m_nHitCode;
    UINT m_nButtonFlags;
    CPoint m_ptPressDev, m_ptCurrentDev;
    CPoint m_ptPressLog, m_ptLastLog;
    CPoint m_ptLastRaw;
    CBitmap m_backBuffer;
    CRect m_rcBackBuffer;
    CRect m_rcLastObject;   // the object rectangle invalidated last
    CRect m_rcLastInvalid;  // and the area that was invalidated for it
    BOOL m_bMode3Flag;
    bool m_bLinePropertiesAsked = false;  // the properties command is running

    // Flat-style menus: WM_INITMENUPOPUP, WM_MEASUREITEM, WM_DRAWITEM and WM_MENUCHAR.
    afx_msg LRESULT OnMenuStyleMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The outermost parent of the main window, found once and remembered.
CWnd* GetTopLevelMainWindow();
