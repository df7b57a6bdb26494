// The index panes of the right-hand column: their layouts, clicks, stock changes and the
// security a double click on the detail list opens.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <string>
#include "chartlib/objects/DrawTitle.h"
#include "chartlib/objects/tests/ChartTestHost.h"
#include "chartlib/panes/CutIndexRDetail.h"
#include "chartlib/panes/CutIndexRDetailEx.h"
#include "chartlib/panes/CutIndexRTrend.h"
#include "chartlib/panes/CutStockTrend.h"
#include "chartlib/panes/RightPaneFactory.h"
#include "chartlib/quotepanels/DrawRIndexInfo.h"
#include "chartlib/quotepanels/DrawRStockTitle.h"
#include "chartlib/quotepanels/DrawRTickDetail.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"

namespace {

// Keeps the command codes in the order they arrive and ignores their payload, so a test can
// compare the whole sequence at once.
class CommandRecorder : public MainDataObject {
public:
    int OnAppCommand(int code, void*) override
    {
        commands.push_back(code);
        return 1;
    }
    std::vector<int> commands;
};

// Common ground for the right-hand panes: fixture markets, a host and a recording data object.
// Tests call ReleaseData on the panes they fill before the markets are freed in TearDown.
class IndexRightPanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeAllMarkets();
        RegisterFixtureMarkets();
        host.SetDataObject(&data);
        // The public data is shared by the tests of the process, so the defaults are loaded only
        // when the colour entry is not there yet.
        if (GetPublicData()->FindColorItem(4) == nullptr)
            GetPublicData()->LoadDefaults();
    }
    void TearDown() override
    {
        // The recorder is declared after the host and so is destroyed before it; detaching it here
        // keeps the host from holding a dead pointer.
        host.SetDataObject(nullptr);
        FreeAllMarkets();
    }
    StockEntry* Find(MarketType word, const char* code)
    {
        const StockKey key = FixtureKey(word, code);
        return FindStock(&key, false);
    }
    StockEntry* Index() { return Find(0x1100, "1A0001"); }

    TestHost host;
    CommandRecorder data;
};

// Gives the index table's height in pixels, not a fraction; the layout test divides it by the
// height of table and chart together.
int Share(const CCutIndexRTrend& pane)
{
    return CRect(pane.infoTable->bounds).Height();
}

// What an index table of the pane makes of a rectangle (it fits its rows into it).
CRect Fitted(CCutIndexRTrend& pane, CZqView* host, const RECT& wanted)
{
    // A separate table with the same rows and stock works out the expected rectangle, so the tests
    // need no fixed pixel heights. Rows and stock are set before SetBounds because the fit depends
    // on them.
    CDrawRIndexInfo table(&pane);
    table.SetHost(host);
    table.BuildRows(host);
    table.SetStocks(pane.stock, 1, host);
    table.SetBounds(&wanted, host);
    return CRect(table.bounds);
}

TEST_F(IndexRightPanes, FactoryMakesThePanesOfTheGroupKinds)
{
    std::unique_ptr<CCutBase> trend(MakeRightIndexPane(5, RECT{}, Index(), &host));
    std::unique_ptr<CCutBase> detail(MakeRightIndexPane(6, RECT{}, Index(), &host));
    std::unique_ptr<CCutBase> detailEx(MakeRightIndexPane(7, RECT{}, Index(), &host));
    EXPECT_NE(nullptr, dynamic_cast<CCutIndexRTrend*>(trend.get()));
    EXPECT_NE(nullptr, dynamic_cast<CCutIndexRDetail*>(detail.get()));
    // Kind 6 must give the plain detail pane and not its Ex form, which is kind 7.
    EXPECT_EQ(nullptr, dynamic_cast<CCutIndexRDetailEx*>(detail.get()));
    EXPECT_NE(nullptr, dynamic_cast<CCutIndexRDetailEx*>(detailEx.get()));
    for (CCutBase* pane : {trend.get(), detail.get(), detailEx.get()}) {
        EXPECT_STREQ("[大盘-右小图基本信息]", pane->GetName());
        EXPECT_EQ(kIndexRightPaneState, pane->stateBits & kIndexRightPaneState);
        pane->ReleaseData();
    }
    // Without a stock the pane creates no children, so a press and a request must both cope with
    // null members and answer 0 and null.
    auto* t = static_cast<CCutIndexRTrend*>(MakeRightIndexPane(5, RECT{}, nullptr, &host));
    EXPECT_EQ(nullptr, t->nameTable) << "no stock, no children";
    EXPECT_EQ(0, t->OnLButtonDown(0, 1, 1, 0));
    EXPECT_EQ(nullptr, t->BuildRequest(0, 1, nullptr, 0, 0, 0, 0));
    delete t;
}

TEST_F(IndexRightPanes, TrendMiniPaneJoinsTheFigureList)
{
    CCutIndexRTrend pane(RECT{}, Index(), &host);
    ASSERT_NE(nullptr, pane.miniPane);
    EXPECT_STREQ("[大盘-右小图势]", pane.miniPane->GetName());
    EXPECT_NE(0u, pane.miniPane->TestStyle(kTrendSmallChart));
    ASSERT_EQ(1, pane.children.GetSize());
    EXPECT_EQ(pane.miniPane, pane.children.GetAt(0));
    // The pane's own three figures come first and the mini chart's follow in their own order, so
    // child i of the chart stands at 3 + i.
    EXPECT_EQ(3 + pane.miniPane->children.GetSize(), pane.figures.GetSize());
    for (INT_PTR i = 0; i < pane.miniPane->children.GetSize(); ++i)
        EXPECT_EQ(pane.miniPane->children.GetAt(i), pane.figures.GetAt(3 + i));
    pane.ReleaseData();
    // Releasing must empty the list along with the mini pane, because the list holds pointers to
    // that pane's figures.
    EXPECT_EQ(0, pane.figures.GetSize());
    EXPECT_EQ(nullptr, pane.miniPane);
}

TEST_F(IndexRightPanes, TrendLayoutSharesEnlargesAndComesBackToHalves)
{
    CCutIndexRTrend pane(RECT{}, Index(), &host);
    const CRect whole(0, 0, 200, 500);
    pane.SetBounds(&whole, &host);
    const int nameBottom = pane.nameTable->bounds.bottom;
    ASSERT_GT(nameBottom, 0);
    // Everything below the name table is shared out. With a name table ending at 20, space is 480
    // and the table is offered the strip from 20 to 260.
    const int space = whole.bottom - nameBottom;
    EXPECT_EQ(Fitted(pane, &host, {0, nameBottom, 200, nameBottom + space / 2}), CRect(pane.infoTable->bounds));
    EXPECT_EQ(pane.infoTable->bounds.bottom + kIndexTrendGap, pane.miniPane->bounds.top);
    EXPECT_EQ(whole.bottom - 3, pane.miniPane->bounds.bottom);
    // Keep-share takes the table's part of the union of table and chart.
    const RECT small{0, nameBottom, 200, nameBottom + 50};
    // Forces the table to an uneven share first; from equal halves the keep-share layout could not
    // be told from the default one.
    pane.infoTable->SetBounds(&small, &host);
    // With the name table ending at 20, a table 50 high and the chart ending at 497, part is 50 /
    // 477, about 0.105. Times a space of 480 that gives 50 after cutting off the fraction.
    const double part = static_cast<double>(Share(pane)) / (pane.miniPane->bounds.bottom - nameBottom);
    pane.Layout(&whole, &host, 1);
    const int kept = static_cast<int>(part * space);
    // Guards the test itself: if the kept height equalled half the space, the next check would
    // prove nothing.
    ASSERT_NE(space / 2, kept);
    EXPECT_EQ(Fitted(pane, &host, {0, nameBottom, 200, nameBottom + kept}), CRect(pane.infoTable->bounds));

    EXPECT_EQ(0, pane.OnLButtonDblClk(0, 10, 300, 0)) << "the double click is not consumed";
    // The double click returns 0 and yet toggles the state: the table is hidden and the chart
    // takes over its room, still ending 3 pixels above the bottom.
    EXPECT_EQ(1, pane.IsEnlarged());
    EXPECT_EQ(0, pane.infoTable->IsVisible());
    EXPECT_EQ(CRect(0, nameBottom, 200, 497), CRect(pane.miniPane->bounds));
    const CRect taller(0, 0, 200, 700);
    pane.SetBounds(&taller, &host);
    EXPECT_EQ(CRect(0, nameBottom, 200, 697), CRect(pane.miniPane->bounds)) << "a resize keeps it enlarged";
    pane.OnLButtonDblClk(0, 10, 300, 0);
    EXPECT_EQ(0, pane.IsEnlarged());
    EXPECT_NE(0, pane.infoTable->IsVisible());
    // The share of about 50 pixels set earlier is forgotten: leaving the enlarged state halves the
    // space of the new, taller rectangle.
    EXPECT_EQ(Fitted(pane, &host, {0, nameBottom, 200, nameBottom + (700 - nameBottom) / 2}),
              CRect(pane.infoTable->bounds))
        << "back to halves whatever the share before";
    EXPECT_EQ(pane.infoTable->bounds.bottom + kIndexTrendGap, pane.miniPane->bounds.top);
    pane.ReleaseData();
}

TEST_F(IndexRightPanes, DetailTitleHeightIsTheMeasuredLine)
{
    CCutIndexRDetail pane(RECT{}, Index(), &host);
    // Measures the title font directly on the host window's DC. If the font entry is missing,
    // nothing is selected and the DC's current font is measured instead.
    HDC dc = ::GetDC(host.window);
    const FontItem* font = GetPublicData()->GetFontMember(kTitleFontId);
    HGDIOBJ old = font != nullptr && font->font != nullptr ? ::SelectObject(dc, font->font->GetSafeHandle()) : NULL;
    TEXTMETRICA tm{};
    ::GetTextMetricsA(dc, &tm);
    // The former font goes back before the DC is released, so the pane's font does not stay
    // selected in it.
    if (old != NULL)
        ::SelectObject(dc, old);
    ::ReleaseDC(host.window, dc);
    // For a font 16 high with no external leading the line is 16 + 0 + 2 = 18 pixels.
    EXPECT_EQ(tm.tmHeight + tm.tmExternalLeading + 2, pane.lineHeight);
    const CRect whole(0, 0, 220, 480);
    pane.SetBounds(&whole, &host);
    EXPECT_EQ(CRect(0, 0, 220, pane.lineHeight), CRect(pane.title->bounds));
    EXPECT_EQ(pane.lineHeight, pane.infoTable->bounds.top);
    // Title, table and list stack without gaps, and the list takes what is left down to the pane's
    // bottom at 480.
    EXPECT_EQ(pane.infoTable->bounds.bottom, pane.detailList->bounds.top);
    EXPECT_EQ(480, pane.detailList->bounds.bottom);
    EXPECT_EQ(kIndexDetailListKind, pane.detailList->ListKind());
    EXPECT_STREQ("[大盘-右小图明]", pane.detailList->GetName());
    EXPECT_EQ(kIndexTitleFormat, pane.title->format);
    pane.ReleaseData();
}

TEST_F(IndexRightPanes, PressesLeftOfTheTargetOpenTheMultiStockPage)
{
    CCutIndexRTrend trend(RECT{}, Index(), &host);
    CCutIndexRDetail detail(RECT{}, Index(), &host);
    CCutIndexRDetailEx detailEx(RECT{}, Index(), &host);
    // The panes start at x = 20 so that there is room to press left of them: x = 15 is 5 pixels
    // outside the edge, x = 9 is 11.
    const CRect whole(20, 0, 220, 480);
    trend.SetBounds(&whole, &host);
    detail.SetBounds(&whole, &host);
    detailEx.SetBounds(&whole, &host);
    const int nameY = (trend.nameTable->bounds.top + trend.nameTable->bounds.bottom) / 2;
    const int titleY = detailEx.lineHeight / 2;
    EXPECT_EQ(1, trend.OnLButtonDown(0, 15, nameY, 0));
    EXPECT_EQ(0, trend.OnLButtonDown(0, 9, nameY, 0)) << "11 pixels left is outside";
    // The same press is refused by the plain detail pane and taken by the Ex pane.
    EXPECT_EQ(0, detail.OnLButtonDown(0, 15, titleY, 0));
    EXPECT_EQ(1, detailEx.OnLButtonDown(0, 15, titleY, 0));
    EXPECT_EQ(0, detailEx.OnLButtonDown(0, 100, 400, 0));
    // Two hits, one on the trend pane and one on the Ex pane, give exactly two commands; the
    // presses answered with 0 must add none.
    EXPECT_EQ((std::vector<int>{kMultiStockPageCommand, kMultiStockPageCommand}), data.commands);
    host.SetDataObject(nullptr);
    EXPECT_EQ(1, trend.OnLButtonDown(0, 15, nameY, 0)) << "a hit without a data object still answers 1";
    host.SetDataObject(&data);
    for (CCutBase* pane : {static_cast<CCutBase*>(&trend), static_cast<CCutBase*>(&detail),
                           static_cast<CCutBase*>(&detailEx)})
        pane->ReleaseData();
}

TEST_F(IndexRightPanes, TrendSameStockTouchesNothingDetailAlwaysSets)
{
    CCutIndexRTrend trend(RECT{}, Index(), &host);
    CCutIndexRDetail detail(RECT{}, Index(), &host);
    const CRect whole(0, 0, 200, 500);
    trend.SetBounds(&whole, &host);
    detail.SetBounds(&whole, &host);
    StockEntry same;
    // A copy at another address, so the pane has to recognise the same stock by its contents and
    // not by its pointer.
    same.CopyFrom(Index());
    // Clears what the layout recorded, so that any entry found afterwards comes from SetStock.
    host.redraws.clear();
    // A marker that refilling the table would overwrite; finding it again shows that the cells
    // were not rewritten.
    trend.nameTable->SetCellText(0, 0, "marked", nullptr);
    trend.SetStock(&same);
    EXPECT_TRUE(host.redraws.empty());
    CString cell;
    trend.nameTable->GetCellText(0, cell);
    EXPECT_STREQ("marked", cell) << "the same 52 bytes leave the tables alone";
    StockEntry* other = Find(0x1100, "1A0002");
    ASSERT_NE(nullptr, other);
    trend.SetStock(other);
    // The new key has to reach the mini chart as well as the pane, or the two would show different
    // stocks.
    EXPECT_EQ(0, std::memcmp(&other->key, &trend.miniPane->GetStockRecord()->key, sizeof(StockKey)));
    EXPECT_EQ(0, std::memcmp(&other->key, &trend.stock->key, sizeof(StockKey)));

    detail.title->text = "changed";
    detail.SetStock(&same);
    // The detail pane refills its title even for an equal stock. The name is a fixed-size field,
    // so it is read with its length and not as a terminated string.
    EXPECT_STREQ(CString(Index()->name, kStockNameSize).GetString(), detail.title->text.GetString());
    trend.ReleaseData();
    detail.ReleaseData();
}

// A detail list with rows written in: each row's first cell a code.
class DetailClicks : public IndexRightPanes {
protected:
    void SetUp() override
    {
        // The base fixture goes first, as the pane needs the markets and the data object it sets
        // up.
        IndexRightPanes::SetUp();
        // A window that is not shown but belongs to this thread, so messages posted to it wait in
        // this thread's queue until a test takes them.
        main.Attach(::CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, NULL, NULL, nullptr, nullptr));
        app.m_pMainWnd = &main;
        pane = std::make_unique<CCutIndexRDetail>(RECT{}, Index(), &host);
        const CRect whole(0, 0, 240, 480);
        pane->SetBounds(&whole, &host);
        // The tests click in the third column, so a narrower list would make their cell positions
        // meaningless.
        ASSERT_GE(pane->detailList->columns, 3);
    }
    void TearDown() override
    {
        // The queue is emptied while the window still exists, and the application's pointer to it
        // is cleared before it is destroyed.
        Drain();
        pane->ReleaseData();
        pane.reset();
        app.m_pMainWnd = nullptr;
        ::DestroyWindow(main.Detach());
        IndexRightPanes::TearDown();
    }
    void Row(int row, const char* code)
    {
        // Just the first cell holds the code and the others an x, so reading the code from the
        // clicked column would not find a security.
        for (int c = 0; c < pane->detailList->columns; ++c)
            pane->detailList->SetCellText(c, row, c == 0 ? code : "x", nullptr);
    }
    // The middle of a cell, which keeps the click away from the borders to its neighbours.
    POINT CellPoint(int column, int row)
    {
        RECT cell{};
        EXPECT_EQ(1, pane->detailList->GetCellRect(column, row, &cell));
        return {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }
    bool Take(MSG* msg)
    {
        // Both filter bounds are the same message number, so other messages stay in the queue;
        // PM_REMOVE makes each one count once.
        return ::PeekMessageA(msg, main.GetSafeHwnd(), message, message, PM_REMOVE) != FALSE;
    }
    void Drain()
    {
        MSG msg;
        while (Take(&msg)) {
        }
    }
    CWinApp app{"idx_right"};
    CWnd main;
    std::unique_ptr<CCutIndexRDetail> pane;
    // Windows gives the same number for the same string, so registering it here yields the number
    // any other registration of this text gets.
    const UINT message = ::RegisterWindowMessageA("Compile Drag Data");
};

TEST_F(DetailClicks, ThirdColumnOfSecondRowOpensThatRowsSecurity)
{
    Row(0, "600000");
    Row(1, "1A0002");
    const POINT at = CellPoint(2, 1);
    const int number = pane->ListCellAt(at.x, at.y);
    // Cells are numbered row by row from 1: row 1, column 2 is columns + 2 + 1, which is 6 in a
    // list of three columns.
    EXPECT_EQ(pane->detailList->columns + 3, number);
    EXPECT_STREQ("1A0002", pane->RowCodeText(number));
    pane->OnLButtonDblClk(0, at.x, at.y, 0);
    MSG msg;
    ASSERT_TRUE(Take(&msg));
    EXPECT_EQ(kIndexDetailDragCode, msg.wParam);
    EXPECT_TRUE(AfxCameFromThisProcess(msg.hwnd, msg.message, msg.wParam, msg.lParam));
    // The lParam is a plain pointer, which means something only within this process; hence the
    // check above it that the message came from here.
    const auto* first = reinterpret_cast<const DragStockInfo*>(msg.lParam);
    const StockKey wanted = FixtureKey(0x1100, "1A0002");
    EXPECT_EQ(0, std::memcmp(&wanted, &first->key, sizeof wanted));
    // One double click posts one message.
    EXPECT_FALSE(Take(&msg));

    // A later double click posts its own record: the first is not overwritten.
    const POINT top = CellPoint(1, 0);
    pane->OnLButtonDblClk(0, top.x, top.y, 0);
    ASSERT_TRUE(Take(&msg));
    EXPECT_NE(first, reinterpret_cast<const DragStockInfo*>(msg.lParam));
    // The first record is compared again after the second post, so it must have kept both its
    // memory and its contents.
    EXPECT_EQ(0, std::memcmp(&wanted, &first->key, sizeof wanted));
    // The code is found under market type 0x1101 although the pane's own index is of type 0x1100,
    // so the lookup is not tied to the pane's type.
    const StockKey shanghai = FixtureKey(0x1101, "600000");
    EXPECT_EQ(0, std::memcmp(&shanghai, &reinterpret_cast<const DragStockInfo*>(msg.lParam)->key, sizeof shanghai));
}

TEST_F(DetailClicks, UnknownCodesEmptyCellsAndNoMainWindowPostNothing)
{
    Row(0, "ZZZ999");
    MSG msg;
    const POINT unknown = CellPoint(0, 0);
    EXPECT_EQ(0, pane->OnLButtonDblClk(0, unknown.x, unknown.y, 0));
    EXPECT_FALSE(Take(&msg));
    // The last pixel inside the 240 by 480 pane, far from the single row written so far, so there
    // is no code to open.
    EXPECT_EQ(0, pane->OnLButtonDblClk(0, 239, 479, 0));
    Row(1, "600000");
    // The row now holds a known code, so the missing main window is the one thing left that can
    // stop the post.
    app.m_pMainWnd = nullptr;
    const POINT known = CellPoint(0, 1);
    EXPECT_EQ(0, pane->OnLButtonDblClk(0, known.x, known.y, 0));
    EXPECT_FALSE(Take(&msg));
    app.m_pMainWnd = &main;
}

}  // namespace
