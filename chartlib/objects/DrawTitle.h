// CDrawTitle: one line or block of text in a rectangle, in the title font of the display
// settings and a colour item of them; panes make their titles again, so nothing is saved.
#pragma once
#include "chartlib/objects/ZqDrawObj.h"

struct ColorItem;

constexpr int16_t kTitleFontId = 2004;  // "名称标题文本"

class CDrawTitle : public CZqDrawObj {
    DECLARE_DYNCREATE(CDrawTitle)
public:
    CDrawTitle() = default;
    CDrawTitle(const RECT& rect, LPCSTR titleText, ColorItem* colorItem, UINT drawFormat);

    void SetTitleText(LPCSTR titleText, CZqView* pHost);

    void Serialize(CArchive&) override {}
    int IsChartObject() const override { return 1; }
    void Draw(CDC* pDC, const CRect& clip) override;

    CString text;
    ColorItem* color = nullptr;
    UINT format = 0;
};
