/*
 * Paints a two-column order-book panel for a Hong Kong security from data kept at the last quote.
 * BuildRows lays out 22 cells as two groups of 11, and the fixed cell numbers in the fill and draw
 * methods depend on that layout. FillHKQuote stores the block in keptBlock and reads the formatted
 * best prices back into bidText and askText; Draw works from these three. SetStocks empties the
 * block when the table gets its stock. BuildRows has to run before drawing, since filledRows
 * bounds the cells that may be used.
 */
#include "chartlib/quotepanels/DrawRHKBuySell.h"
#include <cstdio>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/HKQuoteDelay.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/Pen.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr int16_t kBackground = 4;       // "背景"
constexpr int16_t kFixedText = 5;        // "固定文本"
constexpr int16_t kNameText = 6;         // "名称文本"
constexpr int16_t kRise = 9;             // "上涨"
constexpr int16_t kFall = 10;            // "下跌"
constexpr int16_t kFlat = 11;            // "平盘"
constexpr int16_t kLine = 17;            // "横线"
constexpr int16_t kBuyTitle = 129;       // "港股买盘标题背景"
constexpr int16_t kSellTitle = 130;      // "港股卖盘标题背景"
constexpr int16_t kCodeFont = 2020;      // "标题代码字体"
constexpr int16_t kNameFont = 2004;      // "名称标题文本"
constexpr int16_t kQueueFont = 2027;     // "港股买卖盘字体"
constexpr COLORREF kBand = RGB(156, 148, 156);
// Cell 2 anchors the painting: its top ends the strip with code and name, and its right edge
// divides the bid half from the ask half.
constexpr int kReferenceCell = 2;
constexpr int kSharesTitleCell = 3;
// Last cell of the first group. Only its top and bottom are used, because the bar spans both
// groups.
constexpr int kBarCell = 10;

COLORREF Color(int16_t id, COLORREF fallback)
{
    const COLORREF* c = DisplayColor(id);
    return c != nullptr ? *c : fallback;
}

// Null when the font item is missing; the callers then draw with the font already selected.
CFont* FontById(int16_t id)
{
    FontItem* item = GetPublicData()->FindFontItem(id);
    return item != nullptr ? item->font : nullptr;
}

// " (%03d)", or thousands and millions of orders as " (%02dK)" / " (%02dM)".
void AppendOrders(char* out, size_t size, int orders)
{
    // The caller's snprintf has terminated the text, so used is below size and size - used cannot
    // wrap around.
    const size_t used = std::strlen(out);
    // The integer divisions drop the remainder: 1999 orders give " (01K)", whereas Scaled rounds
    // 1999 to 2.00K.
    if (orders < 1000)
        std::snprintf(out + used, size - used, " (%03d)", orders);
    else if (orders < 1000000)
        std::snprintf(out + used, size - used, " (%02d%s)", orders / 1000, "K");
    else
        std::snprintf(out + used, size - used, " (%02d%s)", orders / 1000000, "M");
}

// The space goes on the cell's outer side: in front for text aligned left, behind for text aligned
// right. So 12500 becomes " 12.50K" or "12.50K ". Zero is formatted as 0, not left blank.
CString Scaled(int value, bool leading)
{
    CString text;
    if (value >= 1000000)
        text.Format(leading ? " %.2fM" : "%.2fM ", value * 0.000001);
    else if (value < 1000)
        text.Format(leading ? " %d" : "%d ", value);
    else
        text.Format(leading ? " %.2fK" : "%.2fK ", value * 0.001);
    return text;
}

}  // namespace

int FormatQueueCell(char* out, size_t size, int shares, int orders)
{
    // Tested before anything is written, so after a result of 0 the buffer still holds whatever it
    // held before.
    if (out == nullptr || size == 0 || shares < 1 || orders < 1)
        return 0;
    if (shares < 1000)
        std::snprintf(out, size, " %d%s", shares, "");
    else if (shares < 1000000)
        std::snprintf(out, size, " %.2f%s", shares * 0.001, "K");
    else
        std::snprintf(out, size, " %.2f%s", shares * 0.000001, "M");
    // For 12500 shares and 3 orders the buffer now holds " 12.50K", and this call appends "
    // (003)".
    AppendOrders(out, size, orders);
    return 1;
}

int FormatSharesAndOrders(CString& sharesText, CString& ordersText, int shares, int orders)
{
    sharesText = Scaled(shares, true);
    ordersText = Scaled(orders, false);
    return 1;
}

CDrawRHKBuySell::CDrawRHKBuySell(const RECT& rect) : CDrawRHKTable(rect)
{
    AddStyle(0x4001000);
    SetName("[港股-买卖盘报价]");
}

int CDrawRHKBuySell::BuildRows(CZqView* pHost)
{
    const COLORREF* fixed = FixedTextColor();
    auto row = [&](uint16_t flags, uint16_t format) {
        RTableLineDef def;
        def.Init(0, "", flags, format, fixed, nullptr, 0);
        return def;
    };
    // The definitions are in cell order: 4, then 7, 3 and 8 more, which makes 22. Cells 0 to 10
    // form the left group and 11 to 21 the right one, so cell 4 + k lies level with cell 15 + k.
    std::vector<RTableLineDef> rows = {row(0x4A00, DT_RIGHT), row(0xCA00, DT_CENTER), row(0x4A00, DT_CENTER),
                                       row(0xCA00, DT_CENTER)};
    for (int i = 0; i < 7; ++i)
        rows.push_back(row(0x4A00, DT_RIGHT));
    for (uint16_t flags : {0xCA00, 0x4A00, 0xCA00})
        rows.push_back(row(flags, DT_CENTER));
    for (int i = 0; i < 8; ++i)
        rows.push_back(row(0x4A00, DT_RIGHT));
    RTableLineDef column;
    column.Init(0, "", 0x8A00, DT_RIGHT, fixed, nullptr, 0);
    const RTableLineDef columns[] = {column};
    // Taken from the list itself, so that the bounds tests in the draw methods follow the rows
    // built here.
    filledRows = static_cast<int32_t>(rows.size());
    return SetupTable(0, 1, 11, 2, GetPublicData()->FindFontItem(2003), PS_INSIDEFRAME, 1, 1, DisplayColor(kLine),
                      DisplayColor(18), columns, rows, pHost);
}

uint8_t* CDrawRHKBuySell::BuildRequest(const StockEntry** outStock, uint8_t, int16_t* length, DispatchArgs* lists)
{
    // Zeroed ahead of the stock test, so that both null returns report a length of 0.
    if (length != nullptr)
        *length = 0;
    const StockEntry* mine = GetStockRecord();
    if (mine == nullptr)
        return nullptr;
    if (outStock != nullptr)
        *outStock = mine;
    if (lists != nullptr)
        lists->stocks.push_back(GetStockRecord());
    return nullptr;
}

int CDrawRHKBuySell::SetStocks(const StockEntry* stocks, int count, CZqView* pHost)
{
    const int result = CDrawRHKTable::SetStocks(stocks, count, pHost);
    if (GetStockRecord() != nullptr && (pHost != nullptr || host != nullptr)) {
        // Levels of the previous stock must not appear under the new code. With the empty block
        // each level is drawn as 0 and the bar is split in the middle.
        keptBlock = HKQuoteBlock{};
        PutText(1, "买入价");
        PutText(3, "股数(盘数)");
        PutText(10, "卖出价");
        PutText(12, "股数(盘数)");
    }
    return result;
}

void CDrawRHKBuySell::FillHKQuote(const HKQuoteBlock& b, const QuoteCommonBlock&)
{
    // Delayed Hong Kong quotes leave the table as it was.
    if (HKQuoteDelay != 0)
        return;
    // Kept before the test for main data: the levels and the bar need no price unit, so they can
    // follow the block even when the prices cannot be formatted.
    keptBlock = b;
    if (!HasMainData())
        return;
    const int64_t R = ReferenceOr(0);
    const int64_t P = PriceUnit();
    const int16_t D = static_cast<int16_t>(PriceDecimals());
    char text[48];
    PutText(1, "买入价");
    PutNumber(2, b.bid, R, P, D);
    // The formatted text is read back because DrawTitles picks the price's colour by its leading
    // sign.
    GetCellText(2, bidText);
    // The space holds the right-aligned price off the edge of its half.
    bidText += " ";
    PutText(3, "股数(盘数)");
    // FormatQueueCell leaves text untouched for an empty level, so its result has to be checked;
    // otherwise the cell would repeat the level before it.
    for (int k = 0; k < 5; ++k)
        PutText(4 + k, FormatQueueCell(text, sizeof text, b.bidVolumes[k], b.bidOrders[k]) != 0 ? text : "");
    PutText(10, "卖出价");
    PutNumber(11, b.ask, R, P, D);
    GetCellText(11, askText);
    askText += " ";
    PutText(12, "股数(盘数)");
    for (int k = 0; k < 5; ++k)
        PutText(13 + k, FormatQueueCell(text, sizeof text, b.askVolumes[k], b.askOrders[k]) != 0 ? text : "");
}

// Summed in double, so that ten 32-bit volumes cannot overflow. Bids of 300 against asks of 100
// give 300 / 400 = 0.75.
double CDrawRHKBuySell::BidRatio() const
{
    double bids = 0, all = 0;
    for (int k = 0; k < 5; ++k) {
        bids += keptBlock.bidVolumes[k];
        all += static_cast<double>(keptBlock.bidVolumes[k]) + keptBlock.askVolumes[k];
    }
    return all != 0 ? bids / all : 0.5;
}

// With a DC the grid is drawn on each call. The rest is drawn only when cell 2 exists, meets the
// clip and ends no lower than the clip does; an empty clip stands for the whole table. The band
// has to be filled before DrawTitles paints the two halves over it.
void CDrawRHKBuySell::Draw(CDC* pDC, const CRect& update)
{
    if (pDC == nullptr)
        return;
    CFont* font = labelFont != nullptr ? labelFont->font : nullptr;
    CFont* oldFont = font != nullptr ? pDC->SelectObject(font) : nullptr;
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->GetTextColor();
    DrawGrid(pDC);

    CRect clip(update);
    clip.NormalizeRect();
    RECT reference{}, shares{};
    CRect meet;
    const bool shown = kReferenceCell < filledRows && GetCellRect(0, kReferenceCell, &reference) != 0 &&
                       (clip.IsRectEmpty() || (meet.IntersectRect(&reference, &clip) && reference.bottom <= clip.bottom));
    if (shown) {
        const int bottom = clip.IsRectEmpty() ? bounds.bottom : clip.bottom;
        CPen line(PS_SOLID, 1, Color(kLine, RGB(128, 128, 128)));
        CPen* oldPen = pDC->SelectObject(&line);
        pDC->MoveTo(reference.right, reference.top - 1);
        pDC->LineTo(reference.right, bottom);
        // The pen is destroyed at the end of this block, so the old one must be selected again
        // first.
        pDC->SelectObject(oldPen);
        const bool hasShares = GetCellRect(0, kSharesTitleCell, &shares) != 0;
        if (hasShares) {
            CBrush band(kBand);
            // Reaches two pixels beyond the box of DrawTitles at top and bottom, which leaves the
            // band visible as a frame.
            const RECT area{reference.left, reference.top - 1, bounds.right + 1, shares.bottom - 5};
            pDC->FillRect(&area, &band);
        }
        if (const StockEntry* mine = GetStockRecord()) {
            CRect strip(bounds.left, bounds.top, bounds.right, reference.top - 1);
            pDC->SetTextColor(Color(kNameText, RGB(255, 255, 0)));
            const CString code = mine->key.GetCode();
            // Must be selected before the code is measured: the box is as wide as the code in this
            // font plus one pixel, and the name is centred in the remaining width.
            if (CFont* codeFont = FontById(kCodeFont))
                pDC->SelectObject(codeFont);
            CRect codeBox(strip.left, strip.top, strip.left + pDC->GetTextExtent(code).cx + 1, strip.bottom);
            pDC->DrawText(code, code.GetLength(), &codeBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            if (CFont* nameFont = FontById(kNameFont))
                pDC->SelectObject(nameFont);
            const CString name = mine->GetName();
            CRect nameBox(codeBox.right, strip.top, strip.right, strip.bottom);
            pDC->DrawText(name, name.GetLength(), &nameBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        if (hasShares)
            DrawTitles(pDC, reference, shares, clip);
        // The strip and the titles select fonts of their own, while the levels are drawn in the
        // table's label font.
        if (font != nullptr)
            pDC->SelectObject(font);
        DrawLevels(pDC);
        DrawRatioBar(pDC);
    }
    if (oldFont != nullptr)
        pDC->SelectObject(oldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
}

void CDrawRHKBuySell::DrawTitles(CDC* pDC, const RECT& reference, const RECT& shares, const CRect& clip)
{
    const CRect box(bounds.left + 2, reference.top + 1, bounds.right - 2, shares.bottom - 7);
    CRect meet;
    // A clip that ends above the bottom of the box skips both halves.
    if (!clip.IsRectEmpty() && (!meet.IntersectRect(&box, &clip) || box.bottom > clip.bottom))
        return;
    if (CFont* queueFont = FontById(kQueueFont))
        pDC->SelectObject(queueFont);
    const COLORREF background = Color(kBackground, RGB(0, 0, 0));
    // Paints one half on a fresh background, label at the left and price at the right. The sign
    // selects the colour and is then cut off: "+12.30 " is drawn as "12.30 " in the rise colour. A
    // price without a sign gets the flat colour.
    auto half = [&](CRect area, const char* label, COLORREF labelColor, const CString& price) {
        pDC->FillSolidRect(&area, background);
        pDC->SetTextColor(labelColor);
        pDC->DrawText(label, -1, &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        // Before the first fill the price text is empty and has no first character to read.
        const char sign = price.IsEmpty() ? ' ' : price[0];
        pDC->SetTextColor(sign == '+' ? Color(kRise, RGB(255, 0, 0))
                                      : (sign == '-' ? Color(kFall, RGB(0, 255, 0)) : Color(kFlat, RGB(255, 255, 255))));
        const CString shown = sign == '+' || sign == '-' ? price.Mid(1) : price;
        pDC->DrawText(shown, shown.GetLength(), &area, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    };
    half(CRect(box.left, box.top, reference.right, box.bottom), "买", Color(kBuyTitle, RGB(255, 0, 0)), bidText);
    // These two pixels and the one added below leave a gap of three between the halves, where the
    // band shows through.
    CRect right(reference.right + 2, box.top, box.right, box.bottom);
    right.left += 1;
    half(right, "卖", Color(kSellTitle, RGB(0, 128, 0)), askText);
}

// Builds 12 pairs, a heading and five levels for the bids and the same for the asks. Both texts of
// a pair share one cell, shares at its left and orders at its right.
void CDrawRHKBuySell::DrawLevels(CDC* pDC)
{
    std::vector<std::pair<CString, CString>> pairs;
    auto side = [&](const int32_t* volumes, const uint16_t* orders) {
        pairs.emplace_back(" 股 数", "盘 数 ");
        for (int k = 0; k < 5; ++k) {
            CString s, o;
            FormatSharesAndOrders(s, o, volumes[k], orders[k]);
            pairs.emplace_back(s, o);
        }
    };
    side(keptBlock.bidVolumes, keptBlock.bidOrders);
    side(keptBlock.askVolumes, keptBlock.askOrders);
    pDC->SetTextColor(Color(kFixedText, RGB(255, 255, 255)));
    for (size_t n = 0; n < pairs.size(); ++n) {
        // Pairs 0 to 5 go to cells 4 to 9 and pairs 6 to 11 to cells 15 to 20. The first ask level
        // is pair 7, so it lands in 15 + 1 = 16, level with the first bid level in cell 5.
        const int cell = n < 6 ? 4 + static_cast<int>(n) : 15 + static_cast<int>(n - 6);
        RECT area;
        if (cell >= filledRows || GetCellRect(0, cell, &area) == 0)
            break;
        pDC->DrawText(pairs[n].first, pairs[n].first.GetLength(), &area, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        pDC->DrawText(pairs[n].second, pairs[n].second.GetLength(), &area, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
}

void CDrawRHKBuySell::DrawRatioBar(CDC* pDC)
{
    RECT row;
    if (kBarCell >= filledRows || GetCellRect(0, kBarCell, &row) == 0)
        return;
    const int left = bounds.left, right = bounds.right;
    // With left 0, right 200 and a ratio of 0.75 the split is 0 + 150 - 1 = 149. Both rectangles
    // use it as their common edge, so no gap opens between the colours.
    const int split = left + static_cast<int>((right - left) * BidRatio()) - 1;
    pDC->FillSolidRect(CRect(left, row.top, split, row.bottom), Color(kBuyTitle, RGB(255, 0, 0)));
    pDC->FillSolidRect(CRect(split, row.top, right + 6, row.bottom), Color(kSellTitle, RGB(0, 128, 0)));
}
