// CZqDrawObj: a chart object that draws itself, with eight resize handles, its own copy of
// a stock record, the history-replay interface and the number texts of quote figures.
#pragma once
#include <cstddef>
#include <cstdint>
#include "chartlib/objects/ZqBase.h"

// Subclasses supply Draw and may override GetHandle and GetHandleCount together: the handle
// methods loop from 1 to that count and ask GetHandle for each point.
class CZqDrawObj : public CZqBase, public ZqReplay {
    DECLARE_DYNCREATE(CZqDrawObj)
public:
    CZqDrawObj() = default;
    explicit CZqDrawObj(const RECT& rect) : CZqBase(rect) {}
    ~CZqDrawObj() override;

    void Serialize(CArchive& ar) override;
    int IsChartObject() const override { return 1; }
    void ReleaseData() override;
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    void SetVisible(bool bVisible, CZqView* pHost) override;
    // The record stays the object's own: ReleaseData deletes it, so a caller must neither free it
    // nor keep the pointer past that.
    StockEntry* GetStockRecord() const override { return stock; }
    // Copies rec over the own record when both name the same StockKey.
    int RefreshStockRecord(const StockEntry* rec) override;

    // --- added operations
    virtual int GetHandleCount() const { return 8; }
    virtual void GetHandle(POINT* out, int i) const;
    virtual HCURSOR GetHandleCursor(int i) const;
    virtual void Draw(CDC*, const CRect&) {}
    // Draws for state 1 or 2 with kZqStyleHandles set, and nothing when Intersects refuses the
    // clip box, as it does while visible is 0.
    virtual void DrawHandles(CDC* pDC, int state);
    virtual void MoveBy(const POINT* delta, CZqView* pHost);
    // Returns the number of the handle under the point, or 0 when there is none; a and b are
    // ignored here.
    virtual int HitTestHandles(int x, int y, CZqView* pHost, int a, int b);
    // Edges that merely touch do not count, and an object with an empty rectangle, such as a flat
    // line, meets nothing.
    virtual int Intersects(const RECT* rect) const;
    virtual void MoveHandleTo(int i, int x, int y, CZqView* pHost);
    virtual void AfterHitTest(int, CZqView*) {}
    // Deletes the object itself, so it must have come from new and nothing may touch it after the
    // call.
    virtual void Release() { delete this; }
    virtual int OnKeyDown(UINT, UINT, UINT, CZqView*) { return 0; }
    virtual void FillLayoutSnapshot(void*, int) {}
    // Null leaves the present record in place.
    virtual void SetStockRecord(const StockEntry* rec);
    virtual int SetStock(StockEntry*) { return 0; }
    virtual int GetCursorRecord(void*, int, int, int) { return 0; }

    // --- replay
    bool IsInReplay() const override { return inReplay != 0; }
    int GetReplayLast() const override { return replayLast; }
    int GetReplayFirst() const override { return replayFirst; }
    // Sets the flag alone: replayFirst and replayLast keep their values through BeginReplay and
    // EndReplay.
    void BeginReplay() override { inReplay = 1; }
    void EndReplay() override { inReplay = 0; }
    void ReplayStep(int) override {}
    bool GetBarDate(int, int) const override { return false; }
    // No bars are held at this level, so a subclass that replays must override this and
    // GetBarDate.
    int FindNearestByDate(int) const override { return -1; }
    void DrawReplay(CDC*, UINT) override {}

    // --- quote texts into buffer (cut to size, terminated)
    static void FormatNumber(int32_t value, int32_t reference, int32_t scale, int16_t digits, char* out,
                             size_t size, uint8_t flags);
    static void FormatUnsignedNumber(int32_t value, int32_t reference, int32_t scale, int16_t digits, char* out,
                                     size_t size, uint8_t flags);
    static void FormatDouble(double value, int32_t reference, int32_t scale, int16_t digits, char* out, size_t size,
                             uint8_t flags);
    static void FormatDoubleNumber(double value, int32_t reference, int32_t scale, int16_t digits, char* out,
                                   size_t size, uint8_t flags)
    {
        FormatDouble(value, reference, scale, digits, out, size, flags);
    }

    uint8_t inReplay = 0;
    int32_t replayFirst = 0;
    int32_t replayWord2 = 0;
    int32_t replayLast = 0;
    int32_t replayWord4 = 0;
    uint32_t reserved;  // the K-line figure's unit width during a replay
    // Taken from the archive's m_pDocument on loading; Serialize does not write it.
    void* ownerRef = nullptr;
    int32_t extra = 0;
    // Null until SetStockRecord first makes the copy.
    StockEntry* stock = nullptr;  // owned
};
