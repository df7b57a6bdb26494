// The K-line pane's cross-hair on a real page view window: the key that turns it on changes the
// window's pixels on the cursor's row and column, and a repaint of the whole page (which paints
// the pane twice here, as a page that draws its active pane over the registered objects does)
// shows the lines exactly as before.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <vector>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/objects/tests/FigureFakes.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {
// Paints the pane once more over the registered objects.
class TwicePaintingView : public CZqBaseView {
public:
    CZqDrawObj* pane = nullptr;
    void DrawForeground(CDC* pDC, const CRect& rcDraw) override
    {
        if (pane != nullptr)
            pane->Draw(pDC, rcDraw);
    }
};

// The window's client pixels, read back from its DC.
std::vector<COLORREF> WindowPixels(HWND window, int width, int height)
{
    std::vector<COLORREF> pixels(static_cast<size_t>(width) * height);
    HDC dc = ::GetDC(window);
    HDC mem = ::CreateCompatibleDC(dc);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(mem, bitmap);
    ::BitBlt(mem, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    ::GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = p[i] & 0xFFFFFF;
    ::SelectObject(mem, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(mem);
    ::ReleaseDC(window, dc);
    return pixels;
}

void Pump()
{
    MSG msg;
    for (int round = 0; round < 5; ++round)
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
}

std::vector<BarRecord> Days(int count)
{
    std::vector<BarRecord> bars;
    for (int i = 0; i < count; ++i) {
        BarRecord b{};
        b.date = 20150101 + (i / 28) * 100 + i % 28;
        b.open = 1000 + i;
        b.close = 1005 + i;
        b.high = b.close + 10;
        b.low = b.open - 10;
        b.volume = 1000;
        bars.push_back(b);
    }
    return bars;
}
}  // namespace

TEST(CrossHairWindow, TheKeyShowsTheLinesAndARepaintKeepsThemOnce)
{
    GetPublicData()->LoadDefaults();
    FlushPendingRequests();
    SetDataRequestSender([](const void*, int, uint32_t, int) {});
    FakeServices services;
    MainDataObject data;
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "cross-hair", WS_POPUP | WS_VISIBLE, 40, 40, 600, 400, NULL, NULL));
    auto* view = new TwicePaintingView;  // deletes itself with its window
    ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &frame, AFX_IDW_PANE_FIRST));
    view->SetDataObject(&data);
    view->OnInitialUpdate();
    StockEntry security;
    security.key.type = 0x1101;
    security.key.SetCode("600000");
    CRect area;
    view->GetDrawRect(area);
    view->RectToLogical(area);
    auto pane = std::make_unique<CCutTechAnalysis>(RECT(area), view, &security, 3, 6, 0, 0, nullptr);
    pane->AttachHost(view, 1);
    view->pane = pane.get();
    const std::vector<BarRecord> bars = Days(200);
    pane->mainDataSet->SetRawBars(bars.data(), static_cast<int>(bars.size()));
    pane->ProcessDataSet(pane->mainDataSet, view, 1, nullptr, nullptr);
    CDrawTechKLine* main = pane->GetMainFigure();
    ASSERT_NE(nullptr, main);
    main->SetZoom(2, view, nullptr, -1);
    main->Layout();
    main->ScrollTo(view, 0);
    view->InvalidateRect(nullptr, FALSE);
    view->UpdateWindow();
    Pump();
    const HWND window = view->GetSafeHwnd();
    const std::vector<COLORREF> before = WindowPixels(window, 600, 400);

    ASSERT_NE(0, pane->OnKeyDown(VK_RIGHT, 1, 0, view));
    view->UpdateWindow();
    Pump();
    ASSERT_GE(pane->cursorBar, 0);
    const CrossHairLines lines = pane->CurrentCrossHair();
    ASSERT_GE(lines.x, 0);
    CPoint column(lines.x, (lines.top + lines.bottom) / 2);
    view->PointToDevice(column);
    const std::vector<COLORREF> shown = WindowPixels(window, 600, 400);
    size_t changedOnColumn = 0;
    for (int y = 0; y < 400; ++y)
        changedOnColumn += before[static_cast<size_t>(y) * 600 + column.x] != shown[static_cast<size_t>(y) * 600 + column.x];
    EXPECT_GT(changedOnColumn, 50u) << "the vertical line at device x " << column.x;
    if (lines.y >= 0) {
        CPoint row(lines.left, lines.y);
        view->PointToDevice(row);
        size_t changedOnRow = 0;
        for (int x = 0; x < 600; ++x)
            changedOnRow += before[static_cast<size_t>(row.y) * 600 + x] != shown[static_cast<size_t>(row.y) * 600 + x];
        EXPECT_GT(changedOnRow, 50u) << "the horizontal line at device y " << row.y;
    }

    // A whole repaint, the pane painted twice in it: the same picture.
    view->InvalidateRect(nullptr, FALSE);
    view->UpdateWindow();
    Pump();
    EXPECT_TRUE(shown == WindowPixels(window, 600, 400));

    // The next key moves the line: the old column is as it was before the cross-hair came.
    ASSERT_NE(0, pane->OnKeyDown(VK_RIGHT, 1, 0, view));
    view->UpdateWindow();
    Pump();
    const CrossHairLines moved = pane->CurrentCrossHair();
    ASSERT_NE(lines.x, moved.x);
    const std::vector<COLORREF> after = WindowPixels(window, 600, 400);
    size_t leftOnOldColumn = 0;
    for (int y = 0; y < 400; ++y)
        leftOnOldColumn += before[static_cast<size_t>(y) * 600 + column.x] != after[static_cast<size_t>(y) * 600 + column.x];
    EXPECT_LT(leftOnOldColumn, 10u) << "what is left of the old line";

    view->pane = nullptr;
    pane.reset();
    frame.DestroyWindow();
    SetDataRequestSender(nullptr);
}
