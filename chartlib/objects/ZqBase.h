// CZqBase: what every chart object of a page shares (panes, figures, tables, titles,
// divider bars, drawn lines): its id, name, style word, interaction bits, rectangles, owner
// pane and pane host, its archive form and the scans that find its stock in an answer.
// Beside the primary operations it carries the data-receiver and the name interfaces.
#pragma once
#include <windows.h>
#include <cstdint>
#include "chartlib/objects/ZqInterfaces.h"
#include "platform/classlib/Object.h"
#include "platform/classlib/Point.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/PtrList.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/String.h"

class CArchive;
class CCutBase;
class CDC;
class CWnd;
class CZqView;
class StockEntry;

// Style bits the base classes read; the others belong to the subclasses.
constexpr uint32_t kZqStyleHandles = 0x4;
constexpr uint32_t kZqStyleNoIntersect = 0x8;
constexpr uint32_t kZqStylePanMode = 0x8000;  // panes: the mouse pans the chart
constexpr uint32_t kZqStyleHidden = 0x2000000;
constexpr uint32_t kZqStyleDisabled = 0x4000000;

// Interaction bits (stateBits).
constexpr uint8_t kZqStateInteractive = 0x01;
constexpr uint8_t kZqStateGroup = 0x04;
constexpr uint8_t kZqStateClicks = 0x08;
constexpr uint8_t kZqStateHover = 0x10;

// Capability bits of GetCapabilities: what the base view may call while dragging.
constexpr DWORD kZqTakesDragTo = 1;
constexpr DWORD kZqTakesSetBounds = 2;

// An object that draws itself some other way than through Draw (a layered picture).
class CZqOverlay {
public:
    virtual ~CZqOverlay() = default;
    virtual BOOL DrawsItself() const = 0;
    virtual void DrawOverlay(CDC* pDC, const CRect& rcDraw) = 0;
};

class CZqBase : public CObject, public ZqDataReceiver, public ZqNamed {
    DECLARE_DYNCREATE(CZqBase)
public:
    CZqBase();
    explicit CZqBase(const RECT& rect);
    ~CZqBase() override;
    CZqBase(const CZqBase&) = delete;
    CZqBase& operator=(const CZqBase&) = delete;

    // --- primary operations, in their fixed order
    void Serialize(CArchive& ar) override;
    virtual int IsChartObject() const { return 1; }
    virtual int TestState(int16_t mask) const { return static_cast<int8_t>(stateBits) & mask; }
    virtual void AddState(uint8_t bits) { stateBits = static_cast<uint8_t>(stateBits | bits); }
    virtual void SetHost(CZqView* pHost) { host = pHost; }
    virtual void SetOwner(CCutBase* pOwner) { owner = pOwner; }
    virtual int SetText(LPCSTR) { return 0; }
    virtual void ReleaseData() {}
    virtual void MoveTo(RECT rect);
    virtual RECT* GetRect(RECT* out) const;
    virtual int SetBounds(const RECT*, CZqView*) { return 0; }
    // Hook slot: the layered picture of an object that draws itself.
    virtual CZqOverlay* GetOverlay() { return nullptr; }
    virtual int OnMouseWheel(UINT, short, int, int) { return 0; }
    virtual void SetVisible(bool bVisible, CZqView* pHost);
    virtual int IsVisible() const { return (style & kZqStyleHidden) != 0 ? 0 : visible; }
    virtual void GetBounds(RECT* out) const;
    virtual void GetBoundsForLayout(RECT* out) const { GetBounds(out); }
    virtual void GetRepaintRect(RECT* out) const;
    virtual uint32_t GetStyle() const { return style; }
    virtual void ResetLinks() {}
    virtual int AddLinkedA(CZqBase*) { return 0; }
    virtual int AddLinkedB(CZqBase*) { return 0; }
    // Hook slots: preparation before a special figure draws, and what the base view may
    // call while dragging it.
    virtual int PrepareDraw(CZqView*) { return 0; }
    virtual DWORD GetCapabilities() const { return 0; }
    virtual int EditProperties() { return 0; }
    virtual void SetDataWords(int32_t a, int32_t b)
    {
        data1 = a;
        data2 = b;
    }
    virtual int GetDragLimits(RECT* out, int x, int y);
    virtual void AfterMove() {}
    virtual void OnNotify(CZqView*, int, LPARAM) {}
    virtual void OnChildMoved(CZqBase*) {}
    virtual void HookAfterChildMoved() {}
    virtual int IsActive() const { return IsVisible() != 0 && TestState(kZqStateInteractive) != 0 ? 1 : 0; }
    virtual void RedrawRect(RECT r);
    virtual void Redraw(CZqView* pHost);
    virtual int Export(LPCSTR path, int kind, CWnd* pWindow);
    virtual int GetSetParams(void*, int) { return 0; }
    virtual int BuildTitleItems(void*, int) { return 0; }
    virtual void DrawBackground(CDC*) {}
    virtual void HookTwo(void*, void*) {}
    virtual int OnLButtonDown(UINT flags, int x, int y, int extra);
    virtual int OnLButtonDblClk(UINT, int, int, int) { return 0; }
    virtual int OnLButtonUp(UINT, int, int, int) { return IsVisible() != 0 ? 1 : 0; }
    virtual int OnMouseMove(UINT, int, int, int)
    {
        IsVisible();
        return 0;
    }
    virtual int OnRButtonDown(UINT, int, int, int, int) { return 0; }
    virtual int OnRButtonUp(UINT, int, int, int, int) { return 0; }
    virtual int HoverTest(UINT, int, int) { return 0; }
    virtual int OnKeyMessage(UINT, UINT, UINT) { return 1; }
    virtual StockEntry* GetStockRecord() const { return nullptr; }
    virtual int AttachHost(CZqView*, int) { return 0; }
    virtual void RequestData() {}
    virtual uint8_t* BuildRequest(int, int, int16_t* length, int, int, int, int)
    {
        if (length != nullptr)
            *length = 0;
        return nullptr;
    }
    // The answer scans take the answer's length: every count and record is checked against
    // the bytes received.
    virtual int FindOwnRecordD(const void* answer, int length, const StockEntry* stock) const;
    virtual int FindOwnRecordC(const void* answer, int length, const StockEntry* stock) const;
    // list is a CPtrArray of record pointers into the answer.
    virtual int FindOwnRecordRT(const void* answer, int length, const void** out, const StockEntry* stock,
                                CPtrArray* list, void* spare) const;
    virtual int IsOwnStockAnswer(const void* answer, int length, const StockEntry* stock) const;
    // The requester word of a record is the asking object's id, never its address.
    virtual int IsTargetOf(const void* record) const;
    virtual int OnDropData(WPARAM, LPARAM) { return 0; }
    virtual int HighlightDropTarget(WPARAM, LPARAM) { return 0; }
    virtual int OnPaneCommand(int, int, int) { return 0; }
    virtual int OnMouseMoveAfter(UINT, int, int, int, int) { return 0; }
    virtual int GetDataWindowText(void*, int, int) { return 0; }
    virtual int RestoreState() { return 0; }
    virtual void* GetContext() const { return nullptr; }
    virtual void SetContext(void*) {}
    virtual void Enable(bool bEnable)
    {
        if (bEnable)
            ClearStyle(kZqStyleDisabled);
        else
            AddStyle(kZqStyleDisabled);
    }
    virtual void PlaceFloating(int, RECT) {}
    virtual void GetDrawInfoFolder(CString* out) const;
    virtual int OnCommand(UINT, LPARAM) { return 0; }
    virtual CString* GetBackMenuText(LPARAM) { return nullptr; }
    virtual int GetMenuId(UINT, int, int) { return -1; }
    virtual void SetMode(int) {}
    virtual void* GetSourceObject() const { return nullptr; }
    virtual void* LookupItem(WPARAM, LPARAM) { return nullptr; }
    virtual int RecalcPercentRange() { return 0; }
    virtual double GetMaxPercent() const { return 50.0; }
    virtual double GetMinPercent() const { return -50.0; }
    virtual void GetTimeTip(CString* out, int, CString*, int) const
    {
        if (out != nullptr)
            out->Empty();
    }
    virtual int RefreshStockRecord(const StockEntry*) { return 0; }

    // --- data receiver
    CZqView* GetHost() const override;
    int OnUpdateEx(int, void* pNewData, CZqView* pView, int) override;
    int OnUpdateExAlt(int, void* pNewData, CZqView* pView, int) override;
    int OnUpdate(void*, CZqView*) override { return 0; }
    int OnNotifyData(WPARAM, LPARAM) override { return 0; }

    // --- name
    const CString* SetName(LPCSTR text) override;
    CString GetName() const override { return name; }

    // --- helpers
    uint32_t AddStyle(uint32_t bits) { return style |= bits; }
    void ClearStyle(uint32_t bits) { style &= ~bits; }
    uint32_t TestStyle(uint32_t mask) const { return style & mask; }
    void SetDragMode(uint8_t mode) { dragMode = mode; }
    void SetTag(uint8_t value) { tag = value; }
    int HasTag(int16_t value) const { return static_cast<int8_t>(tag) == value ? 1 : 0; }
    // Takes newId (and the drag mode) only above the process counter, compared unsigned.
    int AssignId(int32_t newId, uint8_t mode);
    CZqBase* GetChild(int index) const;
    CZqBase* FindChildById(int32_t childId) const;
    // Children, bounds and owner of another object; 0 for null or itself.
    int CopyFrom(const CZqBase* other);
    // The value the process's id counter holds now.
    static uint32_t CurrentIdCounter();
    // The next id of the process-wide counter.
    static int32_t NextObjectId();

    // A host's window, or null.
    HWND HostWindow(CZqView* pHost) const;

    CString name;
    int32_t id = 0;
    CPtrArray children;  // CZqBase*, owned by the subclass that adds them
    uint8_t dragMode = 2;
    uint8_t stateBits = 0;
    CCutBase* owner = nullptr;
    CZqView* host = nullptr;
    CRect bounds;
    CRect repaintRect;
    int32_t data1 = 0;
    int32_t data2 = 0;
    uint32_t style = 0;
    uint8_t visible = 1;
    uint8_t tag = 0;

private:
    static uint32_t s_idCounter;
};

// The room a composite-free answer's records may take: length minus the 20-byte head.
constexpr int kAnswerRecordsAt = 20;
