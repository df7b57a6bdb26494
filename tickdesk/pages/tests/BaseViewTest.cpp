// The base view as a real window with stub chart objects: hover selection, Shift-click,
// the rubber band, dragging, drawing tools, keys, answers, the buffered paint and the
// bitmap export.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/PaneFactory.h"
#include "chartlib/objects/ZqDrawObj.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "platform/classlib/Brush.h"
#include "platform/classlib/ClientDC.h"
#include "platform/classlib/DC.h"
#include "shared/skin/PrintOptions.h"
#include "tickdesk/pageviews/ZqBaseView.h"

namespace {

// A coloured box that can be moved by its bounds and records what reaches it.
class StubObject : public CZqDrawObj {
public:
    // Bounds are in the view's logical units, not pixels, so the tests convert points with
    // Device() before sending the mouse there.
    StubObject(const CRect& rect, COLORREF color) : CZqDrawObj(rect), color(color) {}
    DWORD GetCapabilities() const override { return kZqTakesSetBounds; }
    void Draw(CDC* pDC, const CRect&) override { pDC->FillSolidRect(&bounds, color); }
    int OnKeyDown(UINT nChar, UINT, UINT, CZqView*) override
    {
        // Recorded before answering, so keys also shows the requests this object turned down; a
        // return of 1 claims the key and ends the view's search.
        keys.push_back(nChar);
        return takesKeys ? 1 : 0;
    }
    int OnUpdate(void* pNewData, CZqView*) override
    {
        // Only the address is kept and it is never read through, so a test may pass a pointer to
        // anything.
        answers.push_back(pNewData);
        return 0;
    }

    COLORREF color;
    bool takesKeys = false;
    std::vector<UINT> keys;
    std::vector<void*> answers;
};

class CTestBaseView : public CZqBaseView {
public:
    // A colour no stub uses, so a pixel of it in the back buffer or the exported file can only be
    // background.
    COLORREF GetBackgroundColor() const override { return RGB(10, 20, 30); }
};

class BaseViewTest : public ::testing::Test {
protected:
    // One shown top-level window for the suite: showing one costs seconds under the display.
    static void SetUpTestSuite()
    {
        parent = new CWnd;
        // Shared by every test of the suite, so a test must leave it as it was; only the child
        // view is made anew each time.
        parent->CreateEx(0, nullptr, "base view host", WS_POPUP | WS_VISIBLE, 0, 0, 420, 320, NULL, NULL);
    }
    static void TearDownTestSuite()
    {
        parent->DestroyWindow();
        delete parent;
        parent = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(parent->m_hWnd, nullptr);
        view = new CTestBaseView;  // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), parent,
                                 AFX_IDW_PANE_FIRST));
        // The parent is a plain window and no frame, so the fixture itself makes the calls that a
        // frame would make for a new view.
        view->OnInitialUpdate();
        view->OnActivateView(TRUE, view, nullptr);
        // The list order is a, then b, and the key test relies on it. Between and below the boxes
        // there is free space, for example at (160, 200).
        a = Add(CRect(20, 20, 120, 80), RGB(200, 0, 0));
        b = Add(CRect(200, 20, 300, 80), RGB(0, 200, 0));
    }
    void TearDown() override
    {
        // A test that stops in the middle of a drag may still hold the mouse; letting go here
        // keeps the capture from reaching the next test.
        if (::GetCapture() != NULL)
            ::ReleaseCapture();
        view->DestroyWindow();
    }

    StubObject* Add(const CRect& rect, COLORREF color)
    {
        // The fixture keeps plain pointers and never deletes the object; it goes into the view's
        // own list at the tail, behind those added earlier.
        auto* object = new StubObject(rect, color);
        view->m_objects.AddTail(object);
        return object;
    }
    // The device point of a logical one.
    CPoint Device(int x, int y)
    {
        CPoint point(x, y);
        view->PointToDevice(point);
        return point;
    }
    // SendMessage returns only after the view has handled the message, so a test can check the
    // result on its next line. The point is in client pixels, as a real mouse message carries it.
    void Mouse(UINT message, CPoint point, UINT flags = 0) { view->SendMessage(message, flags, MAKELPARAM(point.x, point.y)); }
    std::vector<CZqDrawObj*> Selection()
    {
        // Copied from head to tail, so a comparison with Objects checks the order of selection as
        // well as its members.
        std::vector<CZqDrawObj*> out;
        for (POSITION pos = view->m_selection.GetHeadPosition(); pos != NULL;)
            out.push_back(static_cast<CZqDrawObj*>(view->m_selection.GetNext(pos)));
        return out;
    }
    using Objects = std::vector<CZqDrawObj*>;

    static CWnd* parent;
    CTestBaseView* view = nullptr;
    StubObject* a = nullptr;
    StubObject* b = nullptr;
};

CWnd* BaseViewTest::parent = nullptr;

TEST_F(BaseViewTest, LogicalUnitsAreHundredthsOfAnInch)
{
    CClientDC dc(view);
    const int dpi = dc.GetDeviceCaps(LOGPIXELSX);
    CPoint point(100, 200);
    view->PointToDevice(point);
    // 100 units are one inch, hence exactly the screen's dots per inch: at 96 dpi x becomes 96,
    // and the way back must give 100 again.
    EXPECT_EQ(point.x, dpi);
    view->PointToLogical(point);
    EXPECT_EQ(point.x, 100);
}

TEST_F(BaseViewTest, HoverSelectsOnlyWhileNothingIsSelected)
{
    Mouse(WM_MOUSEMOVE, Device(150, 150));
    EXPECT_EQ(Selection(), Objects{});
    Mouse(WM_MOUSEMOVE, Device(50, 50));
    EXPECT_EQ(Selection(), Objects{a});
    // The pointer is now over b, but a is already selected from the hover before, so the selection
    // stays.
    Mouse(WM_MOUSEMOVE, Device(250, 50));
    EXPECT_EQ(Selection(), Objects{a});
}

TEST_F(BaseViewTest, ClickShiftClickAndClickOnEmptySpace)
{
    Mouse(WM_LBUTTONDOWN, Device(250, 50), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, Device(250, 50));
    EXPECT_EQ(Selection(), Objects{b});
    Mouse(WM_LBUTTONDOWN, Device(50, 50), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, Device(50, 50));
    EXPECT_EQ(Selection(), Objects{a});
    // Shift appends to the selection, which is why a, clicked first, comes before b.
    Mouse(WM_LBUTTONDOWN, Device(250, 50), MK_LBUTTON | MK_SHIFT);
    Mouse(WM_LBUTTONUP, Device(250, 50), MK_SHIFT);
    EXPECT_EQ(Selection(), (Objects{a, b}));
    // Shift keeps the selection on empty space; a plain click there empties it.
    Mouse(WM_LBUTTONDOWN, Device(160, 200), MK_LBUTTON | MK_SHIFT);
    Mouse(WM_LBUTTONUP, Device(160, 200), MK_SHIFT);
    EXPECT_EQ(Selection(), (Objects{a, b}));
    Mouse(WM_LBUTTONDOWN, Device(160, 200), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, Device(160, 200));
    EXPECT_EQ(Selection(), Objects{});
}

TEST_F(BaseViewTest, RubberBandSelectsWhatItTouches)
{
    // c starts at y 200, below the first band, which spans (10, 10) to (250, 150). That band holds
    // a completely but b, from x 200 to 300, only in part, so touching is enough to be selected.
    StubObject* c = Add(CRect(20, 200, 60, 240), RGB(0, 0, 200));
    Mouse(WM_LBUTTONDOWN, Device(10, 150), MK_LBUTTON);
    EXPECT_EQ(view->GetDragState(), kDragRubberBand);
    EXPECT_EQ(::GetCapture(), view->m_hWnd);
    Mouse(WM_MOUSEMOVE, Device(150, 60), MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, Device(250, 10), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, Device(250, 10));
    EXPECT_EQ(Selection(), (Objects{a, b}));
    EXPECT_EQ(::GetCapture(), (HWND)NULL);
    // Drawn upwards and to the left, the band is normalised first.
    Mouse(WM_LBUTTONDOWN, Device(100, 260), MK_LBUTTON | MK_SHIFT);
    // The corners (100, 260) and (0, 220) make a band of x 0 to 100 and y 220 to 260, which
    // overlaps c at y 200 to 240. Shift keeps a and b, and c joins behind them.
    Mouse(WM_MOUSEMOVE, Device(0, 220), MK_LBUTTON | MK_SHIFT);
    Mouse(WM_LBUTTONUP, Device(0, 220), MK_SHIFT);
    EXPECT_EQ(Selection(), (Objects{a, b, c}));
}

TEST_F(BaseViewTest, DragMovesTheSelectedObjectsByTheLogicalDistance)
{
    // No release follows this press: the second press, with Shift on a, adds a behind b and leaves
    // both ready to be dragged.
    Mouse(WM_LBUTTONDOWN, Device(250, 50), MK_LBUTTON);
    Mouse(WM_LBUTTONDOWN, Device(50, 50), MK_LBUTTON | MK_SHIFT);
    ASSERT_EQ(Selection(), (Objects{b, a}));
    EXPECT_EQ(view->GetDragState(), kDragMove);
    // The expected distance comes from converting both end points and subtracting, because pixels
    // and units do not divide evenly: at 96 dpi, 40 pixels are about 41.7 units.
    const CPoint from = Device(50, 50);
    const CPoint to(from.x + 40, from.y + 30);
    CPoint logicalFrom(from);
    view->PointToLogical(logicalFrom);
    CPoint logicalTo(to);
    view->PointToLogical(logicalTo);
    const int dx = logicalTo.x - logicalFrom.x;
    const int dy = logicalTo.y - logicalFrom.y;
    // A stop on the way: the two steps together must move the boxes exactly as far as one step
    // from start to end, so rounding may not add up over the moves.
    Mouse(WM_MOUSEMOVE, CPoint(from.x + 20, from.y + 10), MK_LBUTTON | MK_SHIFT);
    Mouse(WM_MOUSEMOVE, to, MK_LBUTTON | MK_SHIFT);
    Mouse(WM_LBUTTONUP, to, MK_SHIFT);
    EXPECT_EQ(a->bounds, CRect(20 + dx, 20 + dy, 120 + dx, 80 + dy));
    EXPECT_EQ(b->bounds, CRect(200 + dx, 20 + dy, 300 + dx, 80 + dy));
    EXPECT_EQ(view->GetDragState(), kDragNone);
    // Moves without the button held move nothing.
    Mouse(WM_MOUSEMOVE, CPoint(to.x + 30, to.y));
    // The release ended the drag, so a later move must leave the bounds where they were dropped.
    EXPECT_EQ(a->bounds, CRect(20 + dx, 20 + dy, 120 + dx, 80 + dy));
}

TEST_F(BaseViewTest, DrawingToolLastsUntilTheButtonIsReleased)
{
    view->SendMessage(WM_COMMAND, 30294);
    // The command number itself becomes the mouse mode, and it lasts for one press and release.
    EXPECT_EQ(view->m_nMouseMode, 30294);
    // A press on empty space with a tool chosen starts no rubber band.
    Mouse(WM_LBUTTONDOWN, Device(160, 200), MK_LBUTTON);
    EXPECT_EQ(view->GetDragState(), kDragNone);
    Mouse(WM_LBUTTONUP, Device(160, 200));
    EXPECT_EQ(view->m_nMouseMode, kZqMouseNone);
    view->SendMessage(WM_COMMAND, 30318);  // not a tool: no mode
    EXPECT_EQ(view->m_nMouseMode, kZqMouseNone);
}

TEST_F(BaseViewTest, CharactersReachTheObjectsExceptPlusAndLowerCase)
{
    // a stands before b in the list and refuses, so both see the 'A'. Were b asked first, its 1
    // would end the search and a would record nothing.
    b->takesKeys = true;
    view->SendMessage(WM_CHAR, '+', 1);
    view->SendMessage(WM_CHAR, 'a', 1);
    view->SendMessage(WM_CHAR, 'A', 1);
    EXPECT_EQ(a->keys, std::vector<UINT>{'A'});
    EXPECT_EQ(b->keys, std::vector<UINT>{'A'});
    // The selection is asked first and the first taker ends the search.
    a->keys.clear();
    b->keys.clear();
    // Now b is selected and takes the key, so a is not asked at all although it comes first in the
    // object list.
    view->m_selection.AddTail(b);
    view->SendMessage(WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(b->keys, std::vector<UINT>{VK_UP});
    EXPECT_TRUE(a->keys.empty());
}

TEST_F(BaseViewTest, EveryObjectReceivesTheAnswerOnce)
{
    // a is both an own object and registered; c is registered only (a pane's figure).
    StubObject c(CRect(0, 0, 10, 10), 0);
    view->Register(a);
    view->Register(&c);
    int record = 0;
    // RegisterWindowMessage gives the same number for the same text, so the view recognises the
    // message by this string alone. The record's address travels in the LPARAM.
    view->SendMessage(::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&record));
    EXPECT_EQ(a->answers, std::vector<void*>{&record});
    EXPECT_EQ(b->answers, std::vector<void*>{&record});
    EXPECT_EQ(c.answers, std::vector<void*>{&record});
    // c lives on this function's stack while the view lasts until TearDown, so the view must drop
    // its pointer to c before the function returns.
    view->UnregisterAll();
}

TEST_F(BaseViewTest, InvalidatingTheSameObjectTwiceCoversTheSameArea)
{
    // Pending paints are finished and the rest is validated, so that the update rectangle read
    // below comes from InvalidateObject alone.
    view->UpdateWindow();
    view->ValidateRect(nullptr);
    view->InvalidateObject(a);
    CRect first;
    ASSERT_TRUE(::GetUpdateRect(view->m_hWnd, &first, FALSE));
    view->ValidateRect(nullptr);
    view->InvalidateObject(a);
    CRect second;
    ASSERT_TRUE(::GetUpdateRect(view->m_hWnd, &second, FALSE));
    EXPECT_EQ(first, second);
    CRect device = a->bounds;
    view->RectToDevice(device);
    // The invalidated area is the object's device rectangle with 4 pixels more on each side: a box
    // 96 pixels wide gives an area 104 wide.
    device.InflateRect(4, 4);
    EXPECT_EQ(first, device);
}

TEST_F(BaseViewTest, PaintGoesThroughTheBackBuffer)
{
    // Marks the whole client area; UpdateWindow then paints it before returning, so the buffer
    // holds a finished frame when it is read.
    view->Invalidate(FALSE);
    view->UpdateWindow();
    ASSERT_NE(view->GetBackBuffer().m_hObject, nullptr);
    const CRect rc = view->GetBackBufferRect();
    CClientDC screen(nullptr);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    // SelectObject takes a non-const bitmap, hence the cast; the test only reads pixels.
    CBitmap* old = mem.SelectObject(const_cast<CBitmap*>(&view->GetBackBuffer()));
    const CPoint inA = Device(70, 50);
    const CPoint outside = Device(160, 200);
    // The buffer's first pixel stands for the top left corner of its rectangle, so client points
    // are shifted by rc before the lookup.
    EXPECT_EQ(mem.GetPixel(inA.x - rc.left, inA.y - rc.top), RGB(200, 0, 0));
    EXPECT_EQ(mem.GetPixel(outside.x - rc.left, outside.y - rc.top), RGB(10, 20, 30));
    // A bitmap can be selected into only one device context at a time, so the view gets its buffer
    // back here, free for the next paint.
    mem.SelectObject(old);
}

// The view printed onto an 800 x 600 memory "printer", its mapping back to plain pixels.
class PrintedPage {
public:
    // All the printing happens in the constructor, so print options must be set before a
    // PrintedPage is made.
    explicit PrintedPage(CView* view)
    {
        CClientDC screen(nullptr);
        printer.CreateCompatibleDC(&screen);
        // Made compatible with the screen and not with the printer context: a new memory context
        // holds a monochrome bitmap, and one compatible with it would lose the colours.
        paper.CreateCompatibleBitmap(&screen, 800, 600);
        m_old = printer.SelectObject(&paper);
        // A marker colour that is neither white nor an inverted box, so white found later was
        // painted by the view and is not left over from here.
        printer.FillSolidRect(0, 0, 800, 600, RGB(1, 2, 3));
        // Set before the two calls below, because a memory context does not count as a printer by
        // itself and the view would otherwise take it for a screen.
        printer.m_bPrinting = TRUE;
        view->OnPrepareDC(&printer);
        view->OnDraw(&printer);
        // GetPixel takes logical coordinates, so the mapping set up for printing is undone to let
        // At() address plain pixels.
        printer.SetMapMode(MM_TEXT);
        printer.SetViewportOrg(0, 0);
        printer.SetWindowOrg(0, 0);
    }
    // The members go in reverse order, paper before printer, and a bitmap still selected into a
    // context cannot be deleted.
    ~PrintedPage() { printer.SelectObject(m_old); }
    // The printed pixel of a logical point of the view (hundredths of an inch), moved by
    // (dx, dy) printer pixels.
    COLORREF At(int x, int y, int dx = 0, int dy = 0)
    {
        const int width = ::GetSystemMetrics(SM_CXSCREEN);
        const double scale = width == 800 ? 2.4 : width == 640 ? 1.8 : 3.0;
        // On a 96 dpi context with a screen width other than 800 or 640, a unit is 96 / 3.0 / 100
        // = 0.32 pixel; doubled, the point (70, 50) lands on pixel (44, 32).
        const double perUnit = printer.GetDeviceCaps(LOGPIXELSX) / scale / 100.0;
        return printer.GetPixel(static_cast<int>(2 * x * perUnit) + dx, static_cast<int>(2 * y * perUnit) + dy);
    }

    CDC printer;
    CBitmap paper;

private:
    CBitmap* m_old = nullptr;
};

TEST_F(BaseViewTest, PrintedPictureIsInvertedAtTwiceTheSize)
{
    PrintedPage page(view);
    EXPECT_EQ(page.At(70, 50), RGB(255 - 200, 255, 255));  // inside a, inverted
    EXPECT_EQ(page.At(250, 50), RGB(255, 255 - 200, 255));  // inside b
    EXPECT_EQ(page.At(160, 200), RGB(255, 255, 255));       // no background on paper: white
    // Twice the size: a's right edge lands at twice its screen-scale place.
    EXPECT_EQ(page.At(118, 50), RGB(255 - 200, 255, 255));
    // At 0.32 pixel a unit, a's right edge of 120 falls at 76.8; the probes at 118 and 123 read
    // pixels 75 and 78, one on each side of it.
    EXPECT_EQ(page.At(123, 50), RGB(255, 255, 255));
}

TEST_F(BaseViewTest, PrintingTakesTheMarginsAndTitleOfThePrintOptions)
{
    // The print options are shared by the whole program, so the test puts the defaults back at its
    // end; otherwise later printing would keep these margins and the title.
    GetPrintOptions()->leftMargin = 40;
    GetPrintOptions()->topMargin = 30;
    {
        PrintedPage shifted(view);
        EXPECT_EQ(shifted.At(70, 50, 40, 30), RGB(255 - 200, 255, 255));
        // a's right edge moves by the margins too.
        EXPECT_EQ(shifted.At(118, 50, 40, 30), RGB(255 - 200, 255, 255));
        EXPECT_EQ(shifted.At(123, 50, 40, 30), RGB(255, 255, 255));
    }
    // A title takes a line above the picture, drawn in black.
    GetPrintOptions()->title = "打印标题";
    {
        PrintedPage titled(view);
        // Only pure black counts, in a box of 100 by 30 pixels that begins at the two margins.
        // White paper and the inverted boxes contain none, so a single hit proves that the title
        // was drawn.
        int black = 0;
        for (int y = 30; y < 60; ++y)
            for (int x = 40; x < 140; ++x)
                black += titled.printer.GetPixel(x, y) == RGB(0, 0, 0);
        EXPECT_GT(black, 0);
    }
    *GetPrintOptions() = PrintOptions{};
}

TEST_F(BaseViewTest, ExportWritesABitmapFileOfTheDrawingArea)
{
    char dir[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, dir);
    // The process number keeps test runs going on at the same time from writing to one file.
    const std::string path = std::string(dir) + "baseview_export_" + std::to_string(::GetCurrentProcessId()) + ".bmp";
    ASSERT_EQ(view->ExportView(path.c_str(), 2, nullptr), 1);
    // LR_CREATEDIBSECTION keeps the file's own pixels instead of matching them to the display, so
    // the colours can be compared exactly.
    HBITMAP loaded = static_cast<HBITMAP>(
        ::LoadImageA(NULL, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ASSERT_NE(loaded, nullptr);
    BITMAP info = {};
    ::GetObjectA(loaded, sizeof(info), &info);
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(info.bmWidth, client.Width());
    EXPECT_EQ(info.bmHeight, client.Height());
    HDC mem = ::CreateCompatibleDC(NULL);
    HGDIOBJ old = ::SelectObject(mem, loaded);
    // The picture is as large as the client area, so a device point of the view is also a pixel of
    // the file.
    const CPoint inB = Device(250, 50);
    EXPECT_EQ(::GetPixel(mem, inB.x, inB.y), RGB(0, 200, 0));
    // Near the bottom left corner, where no object lies, so the background must have been exported
    // too.
    EXPECT_EQ(::GetPixel(mem, 2, client.Height() - 2), RGB(10, 20, 30));
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::DeleteObject(loaded);
    ::DeleteFileA(path.c_str());
    EXPECT_EQ(view->ExportView("", 2, nullptr), 0);
}

}  // namespace

namespace {
class KeyPane : public CCutBase {
public:
    int SetStock(StockEntry* stock) override
    {
        // Keeps the pointer it was handed without owning it; the test reads the key of the stock
        // through it.
        shown = stock;
        return 1;
    }
    StockEntry* shown = nullptr;
};
CCutBase* MakeKeyPane(const PaneOpening& opening)
{
    // Made on the heap and handed to the caller; the host comes from the opening, as the maker has
    // no other link to the view.
    auto* pane = new KeyPane;
    pane->SetHost(opening.host);
    return pane;
}
}  // namespace

TEST_F(BaseViewTest, PageKeysAndBackThatNoObjectTookWalkTheCharts)
{
    RegisterFixtureMarkets();
    // Replaces the maker for this kind of pane in the whole program, so that opening a chart below
    // builds a KeyPane that records its stock.
    SetPaneMaker(kPaneKLine, MakeKeyPane);
    MainDataObject data;
    view->SetDataObject(&data);
    ChartOpenRequest request;
    request.openType = 105;
    request.stock = FixtureKey(0x1201, "000001");
    view->OpenChart(request, 1, 1, 0, 0);
    request.stock = FixtureKey(0x1101, "600000");
    view->OpenChart(request, 1, 1, 0, 0);
    // The cast holds only because the maker set above builds a KeyPane for the chart that was
    // opened.
    auto* pane = static_cast<KeyPane*>(view->GetActivePane());
    ASSERT_NE(pane, nullptr);
    // Neither a nor b takes keys, so the key falls through to the view, which moves from 600000 to
    // the next stock, 600001; VK_PRIOR goes back again.
    view->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    ASSERT_NE(pane->shown, nullptr);
    EXPECT_TRUE(pane->shown->key == FixtureKey(0x1101, "600001"));
    view->SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_TRUE(pane->shown->key == FixtureKey(0x1101, "600000"));
    // Back returns to the chart opened first, 000001, and not to 600001: the steps made with the
    // page keys are not stops on the way back.
    view->SendMessage(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_TRUE(view->openRequest.stock == FixtureKey(0x1201, "000001"));
    // The page entries the view answers.
    EXPECT_EQ(view->GetWindowObject(), view);
    EXPECT_EQ(view->GetWindowHandle(), view->m_hWnd);
    EXPECT_EQ(view->ShowPopupMenu(NULL, 0, 0, NULL, 0, 0, 0), 0);
    CRect layout;
    view->GetLayoutRect(&layout);
    CRect draw;
    view->GetDrawRect(draw);
    EXPECT_EQ(layout, draw);
    // data is a local while the view lives until TearDown, so the view releases what it holds and
    // gives up the pointer before data goes.
    view->ReleaseAll();
    view->SetDataObject(nullptr);
    // Takes MakeKeyPane out again, so that tests running later do not get a KeyPane.
    SetPaneMaker(kPaneKLine, nullptr);
    FreeAllMarkets();
}
