// The keyboard menu's text list: its grid, the cursor keys with their wraps, multiple
// selection, clicks, the layout in the host's window and what it draws.
#include <gtest/gtest.h>
#include <windows.h>
#include <vector>
#include "chartlib/objects/DrawList.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/TextListColors.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/tests/MemoryPixels.h"
#include "ChartTestHost.h"

namespace {

// A host without a window of its own that measures in the shared window and records the
// total size it is given.
class SizingHost : public PlainHost {
public:
    // Stays NULL in every test but the one on oversized lists, which sets it before the list is
    // laid out.
    HWND GetHostWindow() const override { return window; }
    // Always leaves three values, so an empty vector means that the list never reported a size.
    // The oversized-list test relies on this.
    void SetTotalSize(int cx, int cy, int mode) override { total = {cx, cy, mode}; }
    void ScrollToRect(const RECT& rect) override { shown.push_back(rect); }
    HWND window = NULL;
    std::vector<int> total;
    std::vector<CRect> shown;
};

// The lists get the addresses of the font, the colour and the host, so these members must outlive
// them. They do, because each list is a local of a test body and is gone before the fixture is
// destroyed.
class ListFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* made = new CFont;
        // The negative height asks for a character height of 14 pixels rather than a cell height,
        // and the tests expect a text height of 16 from it. Without antialiasing each glyph pixel
        // has exactly the text colour, which the pixel counts of the drawing test depend on.
        made->CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         NONANTIALIASED_QUALITY, DEFAULT_PITCH, "Tahoma");
        font.font = made;
        colour.color = RGB(255, 255, 0);
    }
    void Texts(int n, CStringArray& texts)
    {
        const char* names[] = {"1 分时走势", "2 技术分析", "3 报价分析", "4 综合排名", "5 资讯", "6 选股",
                               "7 公式", "8 设置", "9 帮助"};
        // The index wraps after nine names, so a longer list repeats them and a count above 9 is
        // still valid.
        for (int i = 0; i < n; ++i)
            texts.Add(names[i % 9]);
    }
    // The default rectangle gives three columns 450 / 3 = 150 pixels each. The list is returned
    // with its items set and laid out, so its geometry can be read at once.
    std::unique_ptr<CDrawList> Make(int n, int columnCount, int rowCount, uint32_t flags,
                                    const CRect& rect = CRect(0, 0, 450, 120))
    {
        auto list = std::make_unique<CDrawList>(rect, columnCount, rowCount, &font, &colour, flags);
        CStringArray texts;
        Texts(n, texts);
        list->SetItems(texts, &host);
        return list;
    }

    FontItem font;
    ColorItem colour;
    SizingHost host;
};

}  // namespace

TEST(DrawListFlags, KeywordsNameTheLayoutFlags)
{
    // Each keyword stands for a single bit, so the flags can be combined with "|". The match is
    // case sensitive: "cur" gives 0 like an unknown word, and so do the empty string and a null
    // pointer.
    const std::pair<const char*, uint32_t> table[] = {{"CUR", 0x100}, {"INV", 0x200}, {"CDF", 0x400},
                                                      {"MUL", 0x800}, {"COL", 0x1000}, {"CEN", 0x2000},
                                                      {"VCE", 0x4000}, {"RHF", 0x8000}, {"cur", 0},
                                                      {"", 0}};
    for (const auto& [keyword, flag] : table)
        EXPECT_EQ(flag, ListFlagOfKeyword(keyword)) << keyword;
    EXPECT_EQ(0u, ListFlagOfKeyword(nullptr));
}

TEST_F(ListFixture, ConstructorSizesFromTheRectangleAndFont)
{
    // With both counts given, the cells divide the rectangle: 300 / 3 = 100 wide and 100 / 4 = 25
    // high. Centring the 16 pixel text in the row leaves (25 - 16) / 2 = 4 above it, rounded down.
    CDrawList list(CRect(0, 0, 300, 100), 3, 4, &font, &colour, kListMiddle);
    EXPECT_EQ(100, list.cellWidth);
    EXPECT_EQ(16, list.textHeight);
    EXPECT_EQ(25, list.rowHeight);
    EXPECT_EQ(4, list.yOffset);
    // There is no cursor before SetItems; a filled list without multiple selection starts at
    // column 0.
    EXPECT_EQ(-1, list.cursorColumn);
    EXPECT_EQ(GetTextListColor(kTextListSelBack), list.selBackColour);
    // A column count of 0 becomes 1, and the row takes its height from the text, 16 + 4 = 20,
    // instead of from the rectangle. The cursor icon shifts the text right by the width of a
    // system icon.
    CDrawList fits(CRect(0, 0, 300, 100), 0, 0, &font, &colour, kListRowFits | kListCursorIcon);
    EXPECT_EQ(1, fits.columns);
    EXPECT_EQ(20, fits.rowHeight);
    EXPECT_NE(static_cast<HICON>(NULL), fits.cursorIcon);
    EXPECT_EQ(::GetSystemMetrics(SM_CXICON), fits.xOffset);
}

TEST_F(ListFixture, SevenItemsInThreeColumns)
{
    // A row count of 0 leaves the rows to the item count: 7 items in 3 columns need 3 rows, the
    // last with one item. Items run along the rows, so item 6 is at column 6 % 3 = 0 and row 6 / 3
    // = 2.
    auto list = Make(7, 3, 0, 0);
    EXPECT_EQ(3, list->ColumnCount());
    EXPECT_EQ(3, list->RowCount());
    EXPECT_EQ(0, list->cursorColumn);
    EXPECT_EQ(0, list->GetCurrentIndex());
    int column = -1, row = -1;
    list->CellOf(6, &column, &row);
    EXPECT_EQ(0, column);
    EXPECT_EQ(2, row);
    EXPECT_EQ(list->bounds.top + kListTopMargin + 2 * list->rowHeight, list->GetTextRect(6).top);
    // The bounds are drawn in to whole cells, with the top margin added above the rows.
    EXPECT_EQ(list->bounds.left + 3 * list->cellWidth, list->bounds.right);
    EXPECT_EQ(list->bounds.top + kListTopMargin + 3 * list->rowHeight, list->bounds.bottom);

    // From a cell, a key, and where the cursor lands.
    struct Move {
        int column, row;
        UINT key;
        int toColumn, toRow;
    };
    // Only cell (0, 2) of the last row is filled, so a wrap can aim at a cell without an item.
    // Left from (0, 2) aims at (2, 2), index 8, and is cut back to item 6, the cell it came from.
    const Move moves[] = {
        {0, 2, VK_RIGHT, 0, 2},  // the last row holds nothing past column 0
        {0, 2, VK_LEFT, 0, 2},   // wraps to column 2, cut back to the last item
        {0, 1, VK_LEFT, 2, 1},   {2, 1, VK_RIGHT, 0, 1}, {1, 0, VK_RIGHT, 2, 0},
        {1, 1, VK_DOWN, 1, 0},   // row 2 has no column 1: back to the top
        {0, 1, VK_DOWN, 0, 2},   {0, 2, VK_DOWN, 0, 0},
        {1, 0, VK_UP, 1, 1},     // wraps to row 2, cut back to row 1
        {0, 0, VK_UP, 0, 2},
    };
    for (const Move& m : moves) {
        // The cursor is placed directly, so each move starts from its own cell and not from where
        // the one before it ended.
        list->cursorColumn = m.column;
        list->cursorRow = m.row;
        // The key counts as handled even when the cursor ends where it was, as in the first two
        // moves.
        EXPECT_EQ(1, list->OnKeyDown(m.key, 1, 0, &host));
        EXPECT_EQ(m.toColumn, list->cursorColumn) << m.column << "," << m.row << " key " << m.key;
        EXPECT_EQ(m.toRow, list->cursorRow) << m.column << "," << m.row << " key " << m.key;
    }
    ASSERT_FALSE(host.shown.empty());
    // A cursor key has the host scroll the cursor's cell into view. The last move went from (0, 0)
    // up to (0, 2), so that cell is the last one shown.
    EXPECT_EQ(list->GetCellRect(0, 2), host.shown.back());
    EXPECT_EQ(0, list->OnKeyDown('X', 1, 0, &host));
    EXPECT_EQ(0, list->OnKeyDown(VK_RETURN, 1, 0, &host));  // the page's, outside multiple selection
}

TEST_F(ListFixture, ByColumnsItemsRunDownTheColumns)
{
    auto list = Make(7, 3, 0, kListByColumns);
    int column = -1, row = -1;
    // Items 0 to 2 fill column 0 and items 3 to 5 column 1, so item 3 is at column 3 / 3 = 1 and
    // row 3 % 3 = 0. IndexOf is the inverse.
    list->CellOf(3, &column, &row);
    EXPECT_EQ(1, column);
    EXPECT_EQ(0, row);
    EXPECT_EQ(3, list->IndexOf(1, 0));
    EXPECT_EQ(list->GetCellRect(1, 0).left, list->GetTextRect(3).left);
    // Column 2 holds only item 6: Down from it wraps at once.
    list->cursorColumn = 2;
    list->cursorRow = 0;
    list->OnKeyDown(VK_DOWN, 1, 0, &host);
    EXPECT_EQ(0, list->cursorRow);
}

TEST_F(ListFixture, MultipleSelection)
{
    auto list = Make(7, 3, 0, kListMultiple);
    // With multiple selection there is no single current item, so the answer is -1 and the
    // selection set has to be asked instead.
    EXPECT_EQ(-1, list->GetCurrentIndex());
    list->cursorColumn = 1;
    list->cursorRow = 1;
    // Return toggles the item under the cursor, here 1 * 3 + 1 = 4: the first press selects it and
    // the second takes it out again.
    EXPECT_EQ(1, list->OnKeyDown(VK_RETURN, 1, 0, &host));
    EXPECT_TRUE(list->IsSelected(4));
    EXPECT_EQ(1, list->OnKeyDown(VK_RETURN, 1, 0, &host));
    EXPECT_FALSE(list->IsSelected(4));
    list->Select(2, &host);
    list->Select(5, &host);
    EXPECT_EQ(2u, list->selection.size());
    EXPECT_EQ(0, list->OnKeyDown('C', 1, 0, &host));  // no Alt
    EXPECT_EQ(2u, list->selection.size());
    // The Alt state comes in the flags argument. With it, C clears the whole selection; without it
    // the key is left unhandled and the selection stays as it was.
    EXPECT_EQ(1, list->OnKeyDown('C', 1, KF_ALTDOWN, &host));
    EXPECT_TRUE(list->selection.empty());
    // Valid indices are 0 to 6, so 7 is the first one past the end.
    EXPECT_EQ(-1, list->Select(7, &host));
    EXPECT_EQ(-1, list->Select(-1, &host));

    auto single = Make(7, 3, 0, 0);
    EXPECT_EQ(0, single->OnKeyDown('C', 1, KF_ALTDOWN, &host));
    // Without multiple selection Select moves the cursor and leaves the selection set empty, and
    // Alt+C is not handled.
    single->Select(2, &host);
    EXPECT_TRUE(single->selection.empty());
    EXPECT_EQ(2, single->GetCurrentIndex());
}

TEST_F(ListFixture, FindItemMatchesOneByteKeysOnly)
{
    CDrawList list(CRect(0, 0, 300, 100), 3, 0, &font, &colour, kListMultiple);
    CStringArray texts;
    texts.Add("中");
    texts.Add("A");
    texts.Add("AB");
    texts.Add("\xD6");  // a lone lead byte is one byte
    list.SetItems(texts, &host);
    // The whole item must be the one byte: "A" at index 1 matches, while "AB" matches neither of
    // its letters.
    EXPECT_EQ(1, list.FindItem('A'));
    EXPECT_EQ(-1, list.FindItem('B'));
    EXPECT_EQ(3, list.FindItem(0xD6));
    EXPECT_EQ(-1, list.FindItem(0xD6D0));
    CDrawList single(CRect(0, 0, 300, 100), 3, 0, &font, &colour, 0);
    single.SetItems(texts, &host);
    single.Select(2, &host);
    // Outside multiple selection the texts are not searched: the selected index 2 is answered with
    // 2, but 'A' finds nothing although item 1 is "A".
    EXPECT_EQ(2, single.FindItem(2));
    EXPECT_EQ(-1, single.FindItem('A'));
}

TEST_F(ListFixture, ClickGivesIndexPlusOne)
{
    auto list = Make(7, 3, 0, kListMultiple);
    const CRect text = list->GetTextRect(4);
    // Item 4 answers 5, which keeps 0 free for a click that hits nothing.
    EXPECT_EQ(5, list->HitTestHandles(text.left + 2, text.top + 2, &host, 0, 0));
    EXPECT_EQ(1, list->cursorColumn);
    EXPECT_FALSE(list->IsSelected(4));
    // The fourth argument decides what the click does: with 0 it only moves the cursor, with 1 it
    // toggles the item as well.
    EXPECT_EQ(5, list->HitTestHandles(text.left + 2, text.top + 2, &host, 1, 0));
    EXPECT_TRUE(list->IsSelected(4));
    // This point is inside the bounds but in the top margin, above the first row. The next one is
    // just right of the item's text. Neither is on a text, so both answer 0.
    EXPECT_EQ(0, list->HitTestHandles(list->bounds.left + 1, list->bounds.top + 1, &host, 0, 0));
    EXPECT_EQ(0, list->HitTestHandles(text.right + 1, text.top + 2, &host, 0, 0));
}

TEST_F(ListFixture, RowsFitTheTextWithRhf)
{
    // Dividing the height would make rows of 600 / 3 = 200 pixels; the flag keeps them at the text
    // height plus 4. The second list has no flag and gets 300 / 3 = 100.
    auto list = Make(7, 3, 0, kListRowFits, CRect(0, 0, 450, 600));
    EXPECT_EQ(list->textHeight + 4, list->rowHeight);
    auto stretched = Make(7, 3, 0, 0, CRect(0, 0, 450, 300));
    EXPECT_EQ(100, stretched->rowHeight);
    // The column takes the width of the widest text instead of 450 / 3 = 150, which leaves no room
    // to centre in, so the offset is 0.
    auto fitted = Make(7, 3, 0, kListFitText | kListCentred);
    EXPECT_EQ(fitted->maxTextWidth, fitted->cellWidth);
    EXPECT_EQ(0, fitted->xOffset);
}

TEST_F(ListFixture, ListsLargerThanTheWindowShrinkByTheScrollBars)
{
    host.window = SharedHost().window;
    RECT client{};
    ::GetClientRect(host.window, &client);
    auto list = Make(7, 3, 0, 0, CRect(0, 0, 900, 900));
    // Room for both scroll bars is taken off before the division into cells, and the division
    // drops the remainder: a width of 800 would give 3 * 266 = 798.
    const int width = client.right - ::GetSystemMetrics(SM_CXVSCROLL);
    const int height = client.bottom - ::GetSystemMetrics(SM_CYHSCROLL);
    EXPECT_EQ(3 * (width / 3), list->bounds.Width());
    EXPECT_EQ(kListTopMargin + 3 * (height / 3), list->bounds.Height());
    ASSERT_EQ(3u, host.total.size());
    EXPECT_EQ(list->bounds.Width(), host.total[0]);
    EXPECT_EQ(list->bounds.Height(), host.total[1]);
    EXPECT_EQ(2, host.total[2]);
    // A list that fits is left as it is.
    host.total.clear();
    // The host's record was cleared first, so its staying empty shows that no total size was
    // reported for this list.
    auto small = Make(7, 3, 0, 0, CRect(0, 0, 300, 120));
    EXPECT_TRUE(host.total.empty());
    EXPECT_EQ(300, small->bounds.Width());
    // Relayout through MoveBy.
    const POINT size{600, 240};
    // The point is used as a new width and height, not as a distance: the list becomes 600 wide
    // with rows of 240 / 3 = 80.
    small->MoveBy(&size, &host);
    EXPECT_EQ(600, small->bounds.Width());
    EXPECT_EQ(80, small->rowHeight);
}

TEST_F(ListFixture, DrawsCursorFrameCheckerboardAndSelection)
{
    auto list = Make(7, 3, 0, kListCheckerboard);
    MemoryPixels pixels(450, 120);
    pixels.Fill(RGB(0, 0, 0));
    list->Draw(&pixels.dc, CRect(0, 0, 450, 120));
    // The frame runs one pixel outside the text of the cursor item. The right and bottom edges of
    // a rectangle are exclusive, hence the - 1 in the second sample.
    CRect frame = list->GetTextRect(0);
    frame.InflateRect(1, 1);
    EXPECT_EQ(RGB(255, 0, 0), pixels.At(frame.left + 2, frame.top));
    EXPECT_EQ(RGB(255, 0, 0), pixels.At(frame.right - 1, frame.bottom - 1));
    // The colour alternates with column plus row: item 1 at (1, 0) is odd and takes the alternate
    // colour, item 4 at (1, 1) is even and keeps the list's own. Glyph shapes differ between
    // systems, so the counts are only lower limits, except where a colour must be absent.
    const COLORREF alt = GetTextListColor(kTextListAltText)->color;
    EXPECT_GT(pixels.Count(list->GetTextRect(1), alt), 5);       // column 1, row 0
    EXPECT_EQ(0, pixels.Count(list->GetTextRect(1), colour.color));
    EXPECT_GT(pixels.Count(list->GetTextRect(4), colour.color), 5);  // column 1, row 1

    auto multiple = Make(7, 3, 0, kListMultiple | kListCursorIcon);
    // Select also moves the cursor to item 4, which is why the icon is looked for beside that
    // item.
    multiple->Select(4, &host);
    MemoryPixels second(450, 120);
    second.Fill(RGB(0, 0, 0));
    multiple->Draw(&second.dc, CRect(0, 0, 450, 120));
    const CRect selected = multiple->GetTextRect(4);
    // More pixels than one line of the rectangle holds, so the background is filled and not just
    // underlined.
    EXPECT_GT(second.Count(selected, GetTextListColor(kTextListSelBack)->color), selected.Width());
    EXPECT_GT(second.Count(selected, GetTextListColor(kTextListSelText)->color), 5);
    // The cursor icon, left of the cursor item's text, and no red frame.
    const CRect icon(selected.left - multiple->iconWidth, selected.top, selected.left, selected.top + 32);
    EXPECT_GT(second.Count(icon, RGB(255, 0xD7, 0)), 20);
    EXPECT_EQ(0, second.Count(CRect(0, 0, 450, 120), RGB(255, 0, 0)));
}

TEST_F(ListFixture, EmptyListTakesNoKeys)
{
    // Even with 3 rows asked for, a list without items answers one column and one row. It has no
    // cursor, so the arrow keys that a filled list handles are left to the caller.
    CDrawList list(CRect(0, 0, 300, 100), 0, 3, &font, &colour, 0);
    CStringArray none;
    EXPECT_EQ(0, list.SetItems(none, &host));
    EXPECT_EQ(1, list.ColumnCount());
    EXPECT_EQ(1, list.RowCount());
    for (UINT key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_RETURN})
        EXPECT_EQ(0, list.OnKeyDown(key, 1, 0, &host));
    EXPECT_EQ(-1, list.GetCurrentIndex());
}
