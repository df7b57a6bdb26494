// The grid's print job into a memory DC standing in for the printer.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <string>
#include <vector>
#include "GridTestFolder.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/PrintInfo.h"
#include "tickdesk/grid/GridPrintMetrics.h"
#include "tickdesk/grid/ZqGridCtrl.h"

namespace {

using GridPrintTest = GridTestFolder;

// Gives a grid a real parent window for one test. The destructor destroys it, and Windows destroys
// child windows with their parent, so a test destroys its grid first, while the host is still in
// scope.
class PrintHost {
public:
    PrintHost() { wnd.CreateEx(0, nullptr, "print host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, NULL, NULL); }
    ~PrintHost() { wnd.DestroyWindow(); }
    CWnd wnd;
};

// Records what the job prints, page by page; the paper size is the test's.
class PrintedGrid : public CZqGridCtrl {
public:
    using CZqGridCtrl::CZqGridCtrl;
    // Only the two page-size queries are faked; others reach the base class with the real DC.
    // Changing paperWidth or paperHeight before PrintJob is how a test picks its paper.
    int GetPrinterCaps(CDC* dc, int index) override
    {
        if (index == HORZRES)
            return paperWidth;
        if (index == VERTRES)
            return paperHeight;
        return CZqGridCtrl::GetPrinterCaps(dc, index);
    }
    int StartJob(CDC*, const DOCINFOA* document) override
    {
        documentName = document->lpszDocName;
        return 1;
    }
    // Opens a new Page record. Texts and rows drawn afterwards go to pages.back(), so this has to
    // run before anything is drawn for a page.
    int StartJobPage(CDC*) override
    {
        pages.emplace_back();
        return 1;
    }
    // EndPage reports failure with zero or less, so setting endPageResult to 0 stands for a page
    // the printer refused.
    int EndJobPage(CDC*) override { return endPageResult; }
    int EndJob(CDC*) override { return ++ended; }
    int AbortJob(CDC*) override { return ++aborted; }
    void DrawPrintText(CDC* dc, const CString& text, RECT* rect, UINT format) override
    {
        texts.emplace_back(static_cast<LPCSTR>(text));
        // Text may be drawn before the first page is open, and back() on an empty vector is
        // undefined, so such text goes into the overall list only.
        if (!pages.empty())
            pages.back().texts.emplace_back(static_cast<LPCSTR>(text));
        CZqGridCtrl::DrawPrintText(dc, text, rect, format);
    }
    BOOL DrawCell(CDC* dc, int row, int col, RECT* rect, BOOL erase, int mark, CFont* font, const GridFlash* flash) override
    {
        // A row is noted once, at its first non-fixed column, and repeated draws of the same row
        // in succession add nothing. Rows are not filtered, so a heading drawn through here at
        // that column would be noted too.
        if (!pages.empty() && col == GetFixedColumnCount() && (pages.back().rows.empty() || pages.back().rows.back() != row))
            pages.back().rows.push_back(row);
        return CZqGridCtrl::DrawCell(dc, row, col, rect, erase, mark, font, flash);
    }
    int ShowGridMessage(LPCSTR text, LPCSTR, UINT) override
    {
        messages.emplace_back(text);
        return IDOK;
    }
    struct Page {
        std::vector<int> rows;
        std::vector<std::string> texts;
    };
    std::vector<Page> pages;
    std::vector<std::string> texts;
    std::vector<std::string> messages;
    std::string documentName;
    int paperWidth = 2400;
    int paperHeight = 3400;
    int endPageResult = 1;
    int ended = 0;
    int aborted = 0;
};

// Adds one heading row to dataRows and sets rows 20 high, the height the page arithmetic in the
// tests relies on. Column 1 holds the row's own number.
PrintedGrid* MakeGrid(CWnd* parent, int dataRows)
{
    auto* grid = new PrintedGrid(dataRows + 1, 3, 1, 1);
    grid->Create(CRect(0, 0, 600, 440), parent, 0);
    grid->SetRowHeights(20);
    for (int row = 1; row <= dataRows; ++row)
        grid->SetCellText(row, 1, std::to_string(row).c_str());
    return grid;
}

TEST_F(GridPrintTest, RowsSplitIntoPagesByTheBodyHeight)
{
    PrintHost host;
    PrintedGrid* grid = MakeGrid(&host.wnd, 45);
    // At 20 per row, 400 holds 20 rows, so pages start at 1, 21 and 41. At 399 only 19 whole rows
    // fit, which moves the starts to 1, 20 and 39.
    EXPECT_EQ(grid->PrintPageStarts(400), (std::vector<int>{1, 21, 41}));
    EXPECT_EQ(grid->PrintPageStarts(399), (std::vector<int>{1, 20, 39}));
    EXPECT_EQ(grid->PrintPageStarts(5).size(), 45u);  // a row taller than the body still gets a page
    grid->DestroyWindow();
}

TEST_F(GridPrintTest, EachPagePrintsItsRowsHeaderAndFooter)
{
    PrintHost host;
    PrintedGrid* grid = MakeGrid(&host.wnd, 45);
    CDC printer;
    printer.Attach(::CreateCompatibleDC(NULL));
    printer.m_bPrinting = TRUE;
    CPrintInfo info;
    ASSERT_EQ(grid->PrintJob(&printer, &info), TRUE);
    const GridPrintMetrics& metrics = GetGridPrintMetrics();
    ASSERT_GT(metrics.charWidth, 0);
    EXPECT_EQ(metrics.paperWidth, 2400);
    EXPECT_EQ(metrics.pageHeight, ::MulDiv(metrics.pageWidth, 3400, 2400));
    EXPECT_EQ(metrics.bodyHeight, metrics.pageHeight - 6 * metrics.charHeight - grid->GetFixedRowHeight());
    const std::vector<int> starts = grid->PrintPageStarts(metrics.bodyHeight);
    // An assertion, not an expectation, because the loop below indexes starts by page.
    ASSERT_EQ(grid->pages.size(), starts.size());
    ASSERT_GT(starts.size(), 1u);
    // Runs on across the pages, so a skipped or repeated row shows at once; after 45 rows it
    // stands at 46.
    int next = 1;
    for (size_t page = 0; page < grid->pages.size(); ++page) {
        const auto& printed = grid->pages[page];
        ASSERT_FALSE(printed.rows.empty());
        EXPECT_EQ(printed.rows.front(), starts[page]);
        for (int row : printed.rows)
            EXPECT_EQ(row, next++);
        // Also keeps size() - 2 below from wrapping around, as it is unsigned.
        ASSERT_GE(printed.texts.size(), 3u);
        EXPECT_EQ(printed.texts[0], "报价表");
        EXPECT_EQ(printed.texts[printed.texts.size() - 2],
                  "第 " + std::to_string(page + 1) + " 页,共 " + std::to_string(starts.size()) + " 页");
        EXPECT_EQ(printed.texts.back().size(), 19u);  // yyyy/mm/dd-hh:mm:ss
    }
    EXPECT_EQ(next, 46);
    EXPECT_EQ(grid->ended, 1);
    EXPECT_EQ(grid->aborted, 0);
    EXPECT_FALSE(grid->IsPrinting());

    // A failed page ends the job and aborts it.
    grid->pages.clear();
    // The same rows took more than one page above, so a single recorded page proves that the job
    // stopped at the failure. The counters are not reset: aborted was 0 until here.
    grid->endPageResult = 0;
    EXPECT_EQ(grid->PrintJob(&printer, &info), FALSE);
    EXPECT_EQ(grid->pages.size(), 1u);
    EXPECT_EQ(grid->aborted, 1);
    ::DeleteDC(printer.Detach());
    grid->DestroyWindow();
}

TEST_F(GridPrintTest, NoRowsOrNoPaperPrintsNoPage)
{
    PrintHost host;
    CDC printer;
    printer.Attach(::CreateCompatibleDC(NULL));
    // Only the heading row exists, so there is nothing to print.
    PrintedGrid* empty = MakeGrid(&host.wnd, 0);
    CPrintInfo info;
    EXPECT_EQ(empty->PrintJob(&printer, &info), FALSE);
    EXPECT_TRUE(empty->pages.empty());
    PrintedGrid* noPaper = MakeGrid(&host.wnd, 10);
    noPaper->paperWidth = 0;
    CPrintInfo second;
    EXPECT_EQ(noPaper->PrintJob(&printer, &second), FALSE);
    EXPECT_TRUE(noPaper->pages.empty());
    // Neither EndJob nor AbortJob may run when the job is refused before its first page.
    EXPECT_EQ(noPaper->ended + noPaper->aborted, 0);
    ::DeleteDC(printer.Detach());
    empty->DestroyWindow();
    noPaper->DestroyWindow();
}

}  // namespace
