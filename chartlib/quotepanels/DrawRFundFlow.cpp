/*
 * Shows one stock's money flow in four order sizes, as a pie on top and an inflow and an outflow
 * panel below. OnUpdate takes the amounts from an answer whose first record matches the stock, and
 * Recalc derives totals and shares from them. Drawing only reads those arrays, so Recalc has to
 * follow each change of the amounts, as it does in SetStock and OnUpdate. One category index runs
 * through names, amounts, shares and colours alike.
 */
#include "chartlib/quotepanels/DrawRFundFlow.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/PanelRequest.h"
#include "chartlib/quotepanels/SelectedFont.h"
#include "chartlib/settings/GdiPlusFlat.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/Font.h"
#include "shared/market/CommNotify.h"
#include "shared/market/LocalStaticRecord.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockCompare.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr const char* kCategoryNames[kFundFlowCategories] = {"特大", "大单", "中单", "小单"};
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kTitleStrip = 24;
constexpr int kPieTitleRoom = 24;
// 25000 yuan become 2.5 万.
constexpr float kYuanToWan = 0.0001f;

// COLORREF keeps red in the lowest byte while GDI+ wants alpha, red, green, blue from the top
// down, so red and blue trade places: RGB(255, 0, 0) becomes 0xFFFF0000.
DWORD Opaque(COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// An amount the figure can show; a float that is no number counts as nothing.
float Amount(float yuan) { return std::isfinite(yuan) ? yuan * kYuanToWan : 0.0f; }

// The 16-pixel 宋体 of the rows, normal and bold, made once.
CFont* RowFont(bool bold)
{
    // The statics own both fonts; callers only borrow the pointer and must not delete it.
    static std::unique_ptr<CFont> normal(CPublicData::CreateFontByName("宋体", 16, 0));
    static std::unique_ptr<CFont> heavy(CPublicData::CreateFontByName("宋体", 16, 2));
    return bold ? heavy.get() : normal.get();
}

void Text(HDC dc, const char* text, RECT rect, UINT format, COLORREF color)
{
    ::SetTextColor(dc, color);
    ::DrawTextA(dc, text, -1, &rect, format | DT_SINGLELINE | DT_NOPREFIX);
}

// Turns amounts into percentages of their sum: 20, 10, 10 and 0 add up to 40 and give 50, 25, 25
// and 0.
void Shares(const float* amounts, float* total, float* shares)
{
    *total = 0;
    for (int i = 0; i < kFundFlowCategories; ++i) {
        shares[i] = 0;
        *total += amounts[i];
    }
    // The shares are already zero at this point, so a zero total leaves them so and avoids the
    // division.
    if (*total == 0)
        return;
    for (int i = 0; i < kFundFlowCategories; ++i)
        shares[i] = amounts[i] / *total * 100;
}

}  // namespace

CDrawRFundFlow::CDrawRFundFlow(const RECT& rect) : CZqDrawObj(rect) { stock = new StockEntry; }

int CDrawRFundFlow::SetStock(const StockEntry* rec)
{
    if (rec == nullptr)
        return 0;
    // The amounts are cleared along with the change of stock, so figures of the earlier one are
    // not shown under the new one while its answer is awaited.
    SetStockRecord(rec);
    std::fill(std::begin(inflow), std::end(inflow), 0.0f);
    std::fill(std::begin(outflow), std::end(outflow), 0.0f);
    std::fill(std::begin(inflowExtra), std::end(inflowExtra), 0.0f);
    std::fill(std::begin(outflowExtra), std::end(outflowExtra), 0.0f);
    // Brings totals and shares to zero as well; the pie is drawn from these, not from the amounts.
    Recalc();
    return 1;
}

uint8_t* CDrawRFundFlow::BuildRequest(const StockEntry* rec, uint8_t sequence, int16_t* length, int flag) const
{
    if (length != nullptr)
        *length = 0;
    if (rec == nullptr)
        return nullptr;
    // flag chooses between two request types, and OnUpdate accepts answers of either. The object's
    // id goes into the packet as requester.
    return BuildPanelRequest(flag != 0 ? kFundFlowRequestAlt : kFundFlowRequest, sequence, id, rec->key, length);
}

uint8_t* CDrawRFundFlow::BuildRequest(int, int sequence, int16_t* length, int flag, int, int, int)
{
    return BuildRequest(stock, static_cast<uint8_t>(sequence), length, flag);
}

int CDrawRFundFlow::OnUpdate(void* pNewData, CZqView* pView)
{
    const auto* notice = static_cast<const CommNotify*>(pNewData);
    if (notice == nullptr || notice->subKind != kCommComplete || notice->data == nullptr || stock == nullptr)
        return 0;
    const auto* p = static_cast<const uint8_t*>(notice->data);
    const int length = notice->total;
    // Ensures that the whole first record is present, so the reads at fixed offsets below need no
    // further checks.
    if (length < kAnswerRecordsAt + kFundFlowAnswerRead)
        return 0;
    const uint16_t type = ValueAt<uint16_t>(p, 0);
    if ((type != kFundFlowRequest && type != kFundFlowRequestAlt) || ValueAt<int16_t>(p, 16) <= 0)
        return 0;
    const uint8_t* entry = p + kAnswerRecordsAt;
    // Only the first record is examined. An answer for a stock that has since been replaced fails
    // the comparison and is dropped.
    const StockKey key = ValueAt<StockKey>(entry, 0);
    if (!IsSameStock(&key, &stock->key))
        return 0;
    for (int i = 0; i < kFundFlowCategories; ++i) {
        // Each block is read as two integers and two floats. The order differs between them: the
        // integers have outflow first, the floats inflow first.
        const size_t at = kFundFlowBlockAt + static_cast<size_t>(i) * kFundFlowBlockSize;
        outflowExtra[i] = static_cast<float>(ValueAt<int32_t>(entry, at));
        inflowExtra[i] = static_cast<float>(ValueAt<int32_t>(entry, at + 4));
        inflow[i] = Amount(ValueAt<float>(entry, at + 8));
        outflow[i] = Amount(ValueAt<float>(entry, at + 12));
    }
    Recalc();
    repaintRect = bounds;
    Redraw(pView != nullptr ? pView : host);
    return 1;
}

void CDrawRFundFlow::Recalc()
{
    Shares(inflow, &inflowTotal, inflowShare);
    Shares(outflow, &outflowTotal, outflowShare);
}

CString CDrawRFundFlow::MainText(float sum)
{
    char text[64];
    // The sum is padded to eight characters, so 12.5 is written as three blanks and 12.50.
    std::snprintf(text, sizeof text, "主力:%8.2f万", static_cast<double>(sum));
    return CString(text);
}

CString CDrawRFundFlow::RowText(float amount, float share)
{
    char text[80];
    // The share is padded to five characters: 7.25 takes one leading blank, 12.50 none. The
    // doubled percent sign prints a single one.
    std::snprintf(text, sizeof text, "%.2f万 %5.2f%%", static_cast<double>(amount), static_cast<double>(share));
    return CString(text);
}

CFont* CDrawRFundFlow::TitleFont(CDC* pDC)
{
    // The lambda runs on the first call only, so the resolution of that first DC decides the size
    // for all later ones.
    static std::unique_ptr<CFont> font = [pDC] {
        NoteLocalStaticBuilt("CDrawRFundFlow::TitleFont");
        LOGFONTA lf{};
        const int dpi = pDC != nullptr ? ::GetDeviceCaps(pDC->GetSafeHdc(), LOGPIXELSY) : 96;
        // Twelve points in pixels: at 96 dpi this is -16. The negative sign asks for character
        // height without internal leading.
        lf.lfHeight = -::MulDiv(12, dpi, 72);
        // Measured in tenths of a degree anticlockwise, so 2700 makes the line run down the page.
        lf.lfEscapement = 2700;
        lf.lfOrientation = 900;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
        lf.lfClipPrecision = CLIP_CHARACTER_PRECIS;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "@宋体");
        auto made = std::make_unique<CFont>();
        made->CreateFontIndirect(&lf);
        return made;
    }();
    return font.get();
}

void CDrawRFundFlow::Draw(CDC* pDC, const CRect&)
{
    if (pDC == nullptr)
        return;
    HDC dc = pDC->GetSafeHdc();
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    const int l = bounds.left, t = bounds.top, r = bounds.right, b = bounds.bottom;
    // The pie gets the top third and the panels share the rest: a height of 300 splits into 100,
    // 100 and 100.
    const int pieBottom = t + (b - t) / 3;
    DrawPie(pDC, RECT{l, t, r, pieBottom});
    const int middle = pieBottom + (b - pieBottom) / 2;
    DrawPanel(pDC, RECT{l, pieBottom, r, middle}, "资金流入", inflow, inflowShare, kFundInflowColors);
    DrawPanel(pDC, RECT{l, middle, r, b}, "资金流出", outflow, outflowShare, kFundOutflowColors);
    ::SetBkMode(dc, oldMode);
}

void CDrawRFundFlow::DrawPie(CDC* pDC, const RECT& area) const
{
    const GdiPlusFlat* gdip = GetGdiPlusFlat();
    // Without GDI+ only the pie is missing; Draw goes on to the panels.
    if (gdip == nullptr || pDC == nullptr)
        return;
    void* graphics = nullptr;
    if (gdip->createFromHdc(pDC->GetSafeHdc(), &graphics) != 0 || graphics == nullptr)
        return;
    int radius = std::min((area.right - area.left) / 2, (area.bottom - area.top - kPieTitleRoom) / 2);
    if (radius > 12)
        radius -= 6;
    const int cx = (area.left + area.right) / 2;
    const int cy = (area.bottom + area.top - kPieTitleRoom) / 2;
    const float side = (radius + 32) * 1.4f;
    const float x = static_cast<float>(cx - radius);
    const float y = static_cast<float>(cy - radius);
    // Creates and releases a brush for each slice; if the brush cannot be made, that slice is left
    // out.
    auto slice = [&](float start, float sweep, COLORREF color) {
        void* brush = nullptr;
        if (gdip->createSolidFill(Opaque(color), &brush) != 0 || brush == nullptr)
            return;
        gdip->fillPie(graphics, brush, x, y, side, side, start, sweep);
        gdip->deleteBrush(brush);
    };
    // Angles run clockwise from the right, so -90 is the top and this half covers the right side.
    // With no inflow it is filled in the first category's colour.
    if (inflowTotal == 0) {
        slice(-90, 180, kFundInflowColors[0]);
    } else {
        float start = -90;
        for (int i = 0; i < kFundFlowCategories; ++i) {
            if (inflowShare[i] == 0)
                continue;
            // 100 percent spans half a circle, hence 1.8 degrees per percent: a share of 50 sweeps
            // 90 degrees.
            const float sweep = inflowShare[i] * 1.8f;
            slice(start, sweep, kFundInflowColors[i]);
            // Rounding could carry the sum slightly past 180 degrees; the limit keeps the next
            // slice from starting beyond the bottom.
            start = std::min(start + sweep, 90.0f);
        }
    }
    if (outflowTotal == 0) {
        slice(90, 180, kFundOutflowColors[0]);
    } else {
        float start = 90;
        // The left half runs on from the bottom up to the top, so going backwards puts the first
        // category next to the top on both sides.
        for (int i = kFundFlowCategories - 1; i >= 0; --i) {
            if (outflowShare[i] == 0)
                continue;
            slice(start, outflowShare[i] * 1.8f, kFundOutflowColors[i]);
            // The same 1.8 degrees per percent as the sweep, written as 0.005 * 360.
            start += outflowShare[i] * 0.005f * 360;
        }
    }
    gdip->deleteGraphics(graphics);
}

void CDrawRFundFlow::DrawPanel(CDC* pDC, const RECT& rect, const char* title, const float* amounts,
                               const float* shares, const COLORREF* colors) const
{
    HDC dc = pDC->GetSafeHdc();
    const int left = rect.left + 1, top = rect.top + 1, right = rect.right - 1, bottom = rect.bottom - 1;
    HPEN grey = ::CreatePen(PS_SOLID, 1, kFundFrameColor);
    // The previous pen has to be selected again before DeleteObject, since GDI does not delete a
    // pen still selected into a DC.
    HGDIOBJ oldPen = ::SelectObject(dc, grey);
    const POINT frame[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    ::Polyline(dc, frame, 5);

    {
        SelectedFont font(dc, TitleFont(pDC));
        TEXTMETRICA metrics{};
        ::GetTextMetricsA(dc, &metrics);
        // The advance of each character along the turned line; a renderer that measures a
        // turned font across the line gives its height, which a square character shares.
        const int length = static_cast<int>(std::strlen(title));
        std::vector<std::pair<int, int>> characters;  // (bytes, advance)
        int total = 0;
        for (int i = 0; i < length;) {
            // A double-byte character must be measured and drawn as one unit. A lead byte with
            // nothing after it counts as a single byte, so the loop never reads past the end.
            const int n = ::IsDBCSLeadByte(static_cast<BYTE>(title[i])) && i + 1 < length ? 2 : 1;
            SIZE one{};
            ::GetTextExtentPoint32A(dc, title + i, n, &one);
            const int advance = one.cx > 0 ? one.cx : one.cy;
            characters.emplace_back(n, advance);
            total += advance;
            i += n;
        }
        // Turned a quarter clockwise: the text runs down from its start, its top to the right.
        const int x = left + (kTitleStrip + metrics.tmHeight) / 2;
        // Centres the title along the strip: a total of 64 in a height of 100 starts 18 pixels
        // down.
        int y = top + (bottom - top - total) / 2;
        ::SetTextColor(dc, kWhite);
        int at = 0;
        for (const auto& [n, advance] : characters) {
            ::TextOutA(dc, x, y, title + at, n);
            y += advance;
            at += n;
        }
    }
    ::MoveToEx(dc, left + kTitleStrip, top, nullptr);
    ::LineTo(dc, left + kTitleStrip, bottom);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(grey);

    // Five equal bands: the sum on top, then one for each category.
    const int h = (bottom - top) / 5;
    float sum = 0;
    for (int i = 0; i < kFundFlowCategories; ++i)
        sum += amounts[i];
    {
        SelectedFont font(dc, RowFont(false));
        Text(dc, MainText(sum), RECT{left + kTitleStrip, top, right, top + h}, DT_LEFT | DT_VCENTER, kWhite);
    }
    for (int k = 1; k <= kFundFlowCategories; ++k) {
        // Multiplying before dividing keeps rounding from adding up: with a height of 103, h is
        // 20, yet the fourth row starts at 82, not 80.
        const int rowTop = top + k * (bottom - top) / 5;
        // Starts at 27, just right of the title strip, and ends at 41, where the category name
        // begins.
        RECT square{left + 27, rowTop + 3, left + 41, rowTop + h - 3};
        HBRUSH brush = ::CreateSolidBrush(colors[k - 1]);
        ::FillRect(dc, &square, brush);
        ::DeleteObject(brush);
        {
            SelectedFont font(dc, RowFont(false));
            Text(dc, kCategoryNames[k - 1], RECT{left + 41, rowTop, left + 79, rowTop + h}, DT_CENTER | DT_VCENTER,
                 kWhite);
        }
        SelectedFont font(dc, RowFont(true));
        Text(dc, RowText(amounts[k - 1], shares[k - 1]), RECT{left + 79, rowTop + 3, right, rowTop + h - 3},
             DT_RIGHT | DT_VCENTER, kFundAmountColor);
    }
}
