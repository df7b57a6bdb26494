// CDrawRHKRelated: the securities the Hong Kong static data names as related to a security
// (related stocks, call and put warrants), paged in four columns under a title band, with
// the record's note text at the bottom. Built when the table gets its stock.
#pragma once
#include "chartlib/quotepanels/DrawRPagedList.h"

struct HKStaticRecord;

class CDrawRHKRelated : public CDrawRPagedList {
public:
    explicit CDrawRHKRelated(const RECT& rect);

    // n item rows per column (the pane passes 3), then two note rows.
    int BuildRows(CZqView* pHost, int n);
    int SetStocks(const StockEntry* stocks, int count, CZqView* pHost) override;
    // record null: no record.
    void Fill(const HKStaticRecord* record);
    static CString GetNoteText(const HKStaticRecord* record);
    void Draw(CDC* pDC, const CRect& update) override;
    // Opens the related security under the point.
    int OnLButtonDown(UINT flags, int x, int y, int extra) override;

    CString noteText;
    int32_t itemRows = 3;
};
