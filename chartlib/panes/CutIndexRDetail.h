// CCutIndexRDetail: the right-hand column of an index page with a title of the index's
// name, its quote rows and the list of its constituents' trades; a double click on a row
// opens that row's security in the main window.
#pragma once
#include <deque>
#include <memory>
#include "chartlib/objects/CutBase.h"

class CDrawRIndexInfo;
class CDrawRTickDetail;
class CDrawTitle;
struct DragStockInfo;

constexpr int kIndexDetailListKind = 5;
constexpr WPARAM kIndexDetailDragCode = 4096;
constexpr int16_t kIndexTitleColorId = 8;
constexpr UINT kIndexTitleFormat = 37;  // DT_CENTER | DT_VCENTER | DT_SINGLELINE

class CCutIndexRDetail : public CCutBase {
public:
    CCutIndexRDetail(const RECT& rect, const StockEntry* security, CZqView* pHost);

    void Serialize(CArchive&) override {}
    int SetBounds(const RECT* rect, CZqView* pHost) override;
    int OnMouseWheel(UINT flags, short delta, int x, int y) override;
    int OnLButtonDown(UINT, int, int, int) override { return 0; }
    int OnLButtonDblClk(UINT flags, int x, int y, int extra) override { return OpenListStock(flags, x, y, extra); }
    int HoverTest(UINT flags, int x, int y) override;
    int OnKeyMessage(UINT key, UINT repeat, UINT keyFlags) override;
    uint8_t* BuildRequest(int stockSlot, int sequence, int16_t* length, int kind, int a, int b, int c) override;
    int SetStock(StockEntry* security) override;
    int Layout(const RECT* rect, CZqView* pHost, int keepShare) override;
    CString GetNameAt(POINT point) const;

    int OpenListStock(UINT flags, int x, int y, int extra);
    // The code text of the row under a list cell (1-based cell number), empty outside.
    CString RowCodeText(int cellNumber) const;
    // The 1-based number of the list cell under the point, 0 outside the cells.
    int ListCellAt(int x, int y) const;

    CDrawRIndexInfo* infoTable = nullptr;
    CDrawTitle* title = nullptr;
    int32_t lineHeight = 0;
    CDrawRTickDetail* detailList = nullptr;

    // Records posted with "Compile Drag Data": each post has its own, kept until many later
    // posts have gone by, so a queued message never sees a later double click's code.
    static constexpr size_t kKeptDragRecords = 32;
    static const DragStockInfo* LastPostedRecord();

private:
    static std::deque<std::unique_ptr<DragStockInfo>>& PostedRecords();
};
