// The demo share's day K-line in the started program with the cross-hair cursor put on a bar by
// the arrow key and the mouse resting over the candles, as on the K-line road before 修改数据:
// the window itself (not the page's back buffer) still shows the candles of the main figure,
// and the data maintenance window opened and closed over it leaves them there.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <algorithm>
#include "chartlib/objects/DrawTechKLine.h"
#include "platform/classlib/ClientDC.h"
#include "tickdesk/pageviews/DataEditWindow.h"

namespace {

// The window's own pixels of its client area, as the screen has them.
struct WindowPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool Read(HWND window)
    {
        RECT client{};
        ::GetClientRect(window, &client);
        width = client.right;
        height = client.bottom;
        if (width <= 0 || height <= 0)
            return false;
        HDC screen = ::GetDC(window);
        HDC memory = ::CreateCompatibleDC(screen);
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB};
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, NULL, 0);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        const bool copied = ::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY) != FALSE;
        ::GdiFlush();
        if (copied)
            pixels.assign(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + width * height);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(window, screen);
        return copied;
    }
    uint32_t At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return ~0u;
        return pixels[static_cast<size_t>(y) * width + x] & 0xFFFFFFu;
    }
};

uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// How many of the figure's shown bars have a pixel of the rise or fall colour on their column
// between their high and their low, in the window's pixels.
int CandlesOnScreen(CViewCutPage* page, CDrawTechKLine* figure)
{
    const ColorItem* rise = GetPublicData()->GetColorMember(41);
    const ColorItem* fall = GetPublicData()->GetColorMember(42);
    if (rise == nullptr || fall == nullptr)
        return -1;
    WindowPixels picture;
    if (!picture.Read(page->GetSafeHwnd()))
        return -1;
    CClientDC dc(page);
    page->OnPrepareDC(&dc);
    int shown = 0;
    const int end = std::min(figure->barCount, figure->firstVisible + figure->visibleCount);
    for (int i = figure->firstVisible; i < end; ++i) {
        const BarRecord& bar = figure->bars[i];
        POINT high = figure->AnchorToPoint(i, bar.high);
        POINT low = figure->AnchorToPoint(i, bar.low);
        if (high.x < 0 || low.x < 0)
            continue;
        dc.LPtoDP(&high);
        dc.LPtoDP(&low);
        bool found = false;
        for (int y = std::min(high.y, low.y); !found && y <= std::max(high.y, low.y); ++y)
            for (int dx = -1; dx <= 1 && !found; ++dx) {
                const uint32_t pixel = picture.At(high.x + dx, y);
                found = pixel == Rgb(rise->color) || pixel == Rgb(fall->color);
            }
        shown += found ? 1 : 0;
    }
    return shown;
}

class KLineCursorRoad : public demo_road::DemoProgramRoad {
protected:
    // 600000's day K-line with the value axis on the left, as the demo program's settings put it
    // (and so the cursor's tip); its candles once they are drawn, or null.
    CDrawTechKLine* OpenCandles(CViewCutPage** page, CCutTechAnalysis** pane)
    {
        GetPublicData()->m_displayFlags[0] &= ~0x100000u;
        *pane = OpenKLinePage("600000", page);
        CDrawTechKLine* candles = *pane != nullptr ? (*pane)->GetMainFigure() : nullptr;
        if (candles == nullptr || !demo_road::PumpUntil([&] { return candles->visibleCount > 20 && candles->barCount > 40; }))
            return nullptr;
        (*page)->UpdateWindow();
        demo_road::Pump();
        return candles;
    }
};

}  // namespace

TEST_F(KLineCursorRoad, TheArrowKeysCursorAndTheDataWindowLeaveTheCandlesOnTheScreen)
{
    CViewCutPage* page = nullptr;
    CCutTechAnalysis* pane = nullptr;
    CDrawTechKLine* candles = OpenCandles(&page, &pane);
    ASSERT_NE(candles, nullptr);
    const int visible = std::min(candles->barCount - candles->firstVisible, candles->visibleCount);
    const int before = CandlesOnScreen(page, candles);
    ASSERT_GE(before * 10, visible * 9) << before << " of " << visible << " candles before the cursor";

    page->SetFocus();
    // Twice: the second step's tip shows what the first one left as the value under the cursor.
    for (int i = 0; i < 2; ++i) {
        page->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
        page->SendMessage(WM_KEYUP, VK_LEFT, 1);
        demo_road::Pump();
    }
    demo_road::Pump();
    page->UpdateWindow();
    demo_road::Pump();
    ASSERT_GE(pane->cursorBar, 0) << "the cursor on a bar";
    // The mouse rests over the candles, as the pointer does on the road's screen.
    const int middle = candles->firstVisible + visible / 2;
    POINT over = candles->AnchorToPoint(middle, candles->bars[middle].close);
    {
        CClientDC dc(page);
        page->OnPrepareDC(&dc);
        dc.LPtoDP(&over);
    }
    page->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(over.x, over.y));
    demo_road::Pump();
    page->UpdateWindow();
    demo_road::Pump();
    // The cursor's tip (the bar's values in a column beside the value axis) stays a narrow box.
    ASSERT_NE(pane->floatBox, nullptr);
    RECT tip{};
    pane->floatBox->GetBounds(&tip);
    EXPECT_TRUE(pane->floatBox->IsVisible());
    EXPECT_LT((tip.right - tip.left) * 4, candles->bounds.Width()) << "the tip over the candles: " << tip.left << ".." << tip.right;
    const int withCursor = CandlesOnScreen(page, candles);
    EXPECT_GE(withCursor * 10, visible * 8) << withCursor << " of " << visible << " candles with the cursor";

    page->SendMessage(WM_COMMAND, 28729, 0);
    demo_road::Pump();
    CWnd* maintain = DataEditWindowPointer();
    ASSERT_NE(maintain, nullptr) << "修改数据 opened the data maintenance window";
    maintain->SendMessage(WM_COMMAND, IDCANCEL, 0);
    demo_road::Pump();
    page->UpdateWindow();
    demo_road::Pump();
    const int after = CandlesOnScreen(page, candles);
    EXPECT_GE(after * 10, visible * 8) << after << " of " << visible << " candles after the data window";
}

// The road's click on the candles: the last falling candle's filled body as the window's pixels
// show it, at the lowest row of its column there (the body's outline), selects the candles and
// paints their selection marks.
TEST_F(KLineCursorRoad, AClickOnTheLastFallingCandlesPaintedBodySelectsTheCandles)
{
    CViewCutPage* page = nullptr;
    CCutTechAnalysis* pane = nullptr;
    CDrawTechKLine* candles = OpenCandles(&page, &pane);
    ASSERT_NE(candles, nullptr);
    ASSERT_NE(candles->GetPainter(), nullptr);
    EXPECT_EQ(candles->GetPainter()->GetSelectedSeries(), -1);
    const ColorItem* fall = GetPublicData()->GetColorMember(42);
    ASSERT_NE(fall, nullptr);
    const uint32_t fill = Rgb(fall->color);
    RECT plot = candles->plotRect;
    {
        CClientDC dc(page);
        page->OnPrepareDC(&dc);
        dc.LPtoDP(reinterpret_cast<POINT*>(&plot), 2);
    }
    WindowPixels before;
    ASSERT_TRUE(before.Read(page->GetSafeHwnd()));
    // A pixel of a falling body: the fill colour two pixels to either side too.
    const auto inBody = [&](int x, int y) {
        return before.At(x, y) == fill && before.At(x - 2, y) == fill && before.At(x + 2, y) == fill;
    };
    POINT body{-1, -1};
    for (int x = std::max(plot.left, plot.right) - 1; x >= std::min(plot.left, plot.right) && body.x < 0; --x)
        for (int y = std::max(plot.top, plot.bottom) - 1; y >= std::min(plot.top, plot.bottom) && body.x < 0; --y)
            if (inBody(x, y))
                body = POINT{x, y};
    ASSERT_GE(body.x, 0) << "a falling candle's filled body on the window";
    // The road's clicks: one that activates the page, 40 pixels to the left, then the body's.
    for (const int dx : {-40, 0}) {
        const LPARAM at = MAKELPARAM(body.x + dx, body.y);
        page->SendMessage(WM_MOUSEMOVE, 0, at);
        page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        page->SendMessage(WM_LBUTTONUP, 0, at);
        demo_road::Pump();
    }
    page->UpdateWindow();
    demo_road::Pump();
    EXPECT_EQ(candles->GetPainter()->GetSelectedSeries(), 241) << "the candles selected at " << body.x << "," << body.y;
    // The marks: small squares inverted over the highs of candles a tenth of the plot apart.
    WindowPixels after;
    ASSERT_TRUE(after.Read(page->GetSafeHwnd()));
    CClientDC dc(page);
    page->OnPrepareDC(&dc);
    int marks = 0;
    const int end = std::min(candles->barCount, candles->firstVisible + candles->visibleCount);
    for (int i = candles->firstVisible; i < end; ++i) {
        POINT high = candles->AnchorToPoint(i, candles->bars[i].high);
        if (high.x < 0)
            continue;
        dc.LPtoDP(&high);
        // A 6-pixel square about the high (a pixel either way for the rounding), under the
        // candle's wick, which is painted over it.
        bool marked = false;
        for (int dy = -1; dy <= 1 && !marked; ++dy)
            for (int dx = -1; dx <= 1 && !marked; ++dx) {
                int inverted = 0;
                for (int y = high.y + dy - 3; y < high.y + dy + 3; ++y)
                    for (int x = high.x + dx - 3; x < high.x + dx + 3; ++x)
                        inverted += after.At(x, y) != ~0u && after.At(x, y) == (before.At(x, y) ^ 0xFFFFFFu) ? 1 : 0;
                marked = inverted >= 24;
            }
        marks += marked ? 1 : 0;
    }
    EXPECT_GE(marks, 5) << "the selection marks on the window";
}
