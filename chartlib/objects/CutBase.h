// CCutBase: a pane of a chart page, which owns its figures and divider bars and hands
// mouse input, keys and answers on to them, can show one figure alone, keeps two cursor
// labels and an optional floating quote box, and stores its own security with the page.
#pragma once
#include "chartlib/objects/ZqDrawObj.h"

constexpr uint32_t kCutTimeLabelStyle = 0x2000;
constexpr uint32_t kCutValueLabelStyle = 0x4000;
constexpr uint32_t kCutCursorStyle = 0x100000;
constexpr DWORD kOptionFloatBoxRight = 0x100000;
constexpr int kFloatBoxWidth = 50;

class CCutBase : public CZqDrawObj {
    DECLARE_DYNCREATE(CCutBase)
public:
    CCutBase() = default;
    explicit CCutBase(const RECT& rect) : CZqDrawObj(rect) {}
    CCutBase(const RECT& rect, CCutBase* owner, CZqView* host, int extra);
    ~CCutBase() override;

    // --- overrides
    void Serialize(CArchive& ar) override;
    void ReleaseData() override;
    void AfterMove() override;
    void OnNotify(CZqView* pHost, int code, LPARAM param) override;
    int OnLButtonDown(UINT flags, int x, int y, int extra) override;
    int OnLButtonDblClk(UINT flags, int x, int y, int extra) override;
    int HoverTest(UINT flags, int x, int y) override;
    int AttachHost(CZqView* pHost, int withSelf) override;
    int RestoreState() override;
    void* GetContext() const override { return context; }
    void SetContext(void* value) override { context = value; }
    void PlaceFloating(int show, RECT rect) override;
    void SetMode(int value) override { crossHair = value; }
    void GetTimeTip(CString* out, int index, CString* work, int type) const override;
    int OnUpdate(void* pNewData, CZqView* pView) override;
    int OnNotifyData(WPARAM a, LPARAM b) override;
    // The line commands (codes 0 to 6), offered to the visible figures.
    int OnPaneCommand(int, int code, int force) override;

    // --- pane entries
    virtual int Layout(const RECT* rect, CZqView* pHost, int flag);
    virtual int IsMaximised() const { return maximised != nullptr ? 1 : 0; }
    virtual void ShowOnly(CZqBase* figure);
    virtual void ToggleMaximise(CZqBase* figure);
    virtual int AttachMaximised(CZqBase* figure);
    virtual CZqBase* DetachFromHost(CZqBase* obj, int withSelf);
    virtual int ResetFigureCursors();
    virtual int ChangePainterStyle(uint32_t set, uint32_t clear);
    virtual int OnContextMenuAt(UINT flags, int x, int y);
    virtual void Hook4(void*, void*, void*, void*) {}
    virtual void SetCursor(int, int, CZqView*) {}
    virtual void AddCompareStock(void*) {}
    virtual void KeepCompareStock(StockEntry*) {}
    virtual int HasCompareStock() const { return compareStock != nullptr ? 1 : 0; }
    virtual int HasOverlays() const { return 0; }
    virtual void SetFloatBoxKind(const void* record, int spare, int kind, CZqView* pHost, int spare2);
    virtual int GetCursorIndex() const { return -1; }
    virtual CZqBase* GetMainFigure() const { return nullptr; }
    virtual CZqBase* GetTimeAxisFigure() const { return nullptr; }
    virtual CZqBase* GetHoverFigure() const { return nullptr; }
    virtual int GetPointPosition(int, int, int) { return 0; }
    virtual int GetIntervalRecord(int) { return 0; }
    // Entries of the panes the host opens: the lower figure of a trend pane, its "TICK"
    // flag, the K-line period of a stock; the pane classes override.
    virtual void SetLowerFigure(int kind) {}
    virtual void ClearTickFlag() {}
    virtual int SwitchPeriod(int period, StockEntry* stock) { return 0; }
    // The painter parts of a figure that the pane resets; the figure classes override.
    virtual int FigureCursorBar(CZqBase*) const { return -1; }
    virtual void ResetFigureCursor(CZqBase*) {}
    virtual uint32_t* FigurePainterStyle(CZqBase*) const { return nullptr; }

    // --- own operations
    CZqBase* FigureAt(POINT point) const;
    void CreateCursorLabels(CZqView* pHost);
    void CreateFloatBox(int kind, CZqDrawObj** box);
    // Adds an owned figure or divider, also to the hit-test order.
    void AddFigure(CZqBase* figure);
    void AddDivider(CZqBase* divider);

    CZqDrawObj* timeLabel = nullptr;
    CZqDrawObj* valueLabel = nullptr;
    CZqDrawObj* floatBox = nullptr;
    StockEntry* compareStock = nullptr;
    CZqBase* maximised = nullptr;
    void* context = reinterpret_cast<void*>(static_cast<intptr_t>(-1));
    int crossHair = 0;
    uint8_t hasCursorLabels = 0;
    int floatBoxKind = 0;
    CPtrArray dividers;  // CZqBase*, owned
    CPtrArray figures;   // CZqBase*, owned
    POINT lastMouse[2] = {};
    int lastMouseWord = 0;

private:
    CZqBase* ChildAt(int x, int y, uint8_t stateMask) const;
    void ReleaseOwned(CPtrArray& list);
    void DropPart(CZqDrawObj*& part);
};
