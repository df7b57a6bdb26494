// Seeded random mouse, key and character messages and clipboard texts on a real grid, paged
// and normal, from no rows to 5,000: nothing traps, the focus cell stays inside the grid or
// is none, and the pointer is never left confined.
#include <gtest/gtest.h>
#include <ole2.h>
#include <random>
#include <string>
#include "CursorClipLog.h"
#include "GridInputFixtures.h"
#include "GridTestFolder.h"
#include "tickdesk/grid/GridPasteText.h"

namespace {

using ZqGridInputFuzz = GridTestFolder;

// Lengths run from 0 to most inclusive, so an empty text turns up too.
std::string RandomText(std::mt19937& random, size_t most)
{
    static const char kPieces[] = "0123456789ab ,\t\n\r-+.\xb9\xc9";
    std::string text(random() % (most + 1), ' ');
    // About one character in eight is a raw byte of any value, zero included. The rest come from
    // kPieces, where the minus 1 keeps the literal's own closing zero out of the draw.
    for (char& c : text)
        c = random() % 8 == 0 ? static_cast<char>(random()) : kPieces[random() % (sizeof(kPieces) - 1)];
    return text;
}

// If the clipboard can't be opened, the earlier contents stay and the round goes on with them.
// Once SetClipboardData takes the block the system owns it, so it isn't freed here.
void PutText(const std::string& text, bool terminate)
{
    if (!::OpenClipboard(NULL))
        return;
    ::EmptyClipboard();
    // A 3-byte text asks for 5 bytes with a terminator and 4 without, so the write just past the
    // text fits both ways.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + (terminate ? 1 : 0) + 1);
    if (char* p = static_cast<char*>(::GlobalLock(block))) {
        std::memcpy(p, text.data(), text.size());
        p[text.size()] = terminate ? '\0' : 'x';
        ::GlobalUnlock(block);
        ::SetClipboardData(CF_TEXT, block);
    }
    ::CloseClipboard();
}

TEST(GridPasteTextFuzz, FieldsStayInsideTheLimitsAndHoldNoSeparators)
{
    // The fixed seed gives the same sequence on every run, so a failing round can be repeated.
    std::mt19937 random(9104);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = RandomText(random, 300);
        // Both limits run from 0 to 7. A limit of 0 lines must give an empty result.
        const int lines = static_cast<int>(random() % 8);
        const int fields = static_cast<int>(random() % 8);
        const auto cut = SplitPasteText(text.data(), text.size(), lines, fields);
        ASSERT_LE(static_cast<int>(cut.size()), lines);
        for (const auto& line : cut) {
            ASSERT_LE(static_cast<int>(line.size()), fields);
            // With fields at 0, this and the bound above can both hold only when there are no
            // lines at all.
            ASSERT_FALSE(line.empty());
            for (const CString& field : line) {
                const std::string value = static_cast<LPCSTR>(field);
                if (value == " ")
                    continue;  // an empty line
                EXPECT_EQ(value.find_first_of(",\t\n"), std::string::npos);
                // Empty fields are allowed, as between two commas, and front() and back() need at
                // least one character.
                if (!value.empty()) {
                    EXPECT_NE(value.front(), ' ');
                    EXPECT_NE(value.back(), ' ');
                }
            }
        }
    }
    // Nothing past the size is read, and a zero byte ends the text.
    const char bytes[] = {'1', ',', '2', '\0', '3'};
    // The array has no closing zero after the '3', so the size of 5 is the only bound there. The
    // zero at index 3 has to end the text after "1" and "2".
    const auto cut = SplitPasteText(bytes, sizeof(bytes), 5, 5);
    ASSERT_EQ(cut.size(), 1u);
    ASSERT_EQ(cut[0].size(), 2u);
    EXPECT_EQ(std::string(cut[0][1]), "2");
    EXPECT_TRUE(SplitPasteText(bytes, 0, 5, 5).empty());
}

TEST_F(ZqGridInputFuzz, RandomInputKeepsTheFocusInsideAndThePointerFree)
{
    ::OleInitialize(nullptr);
    CursorClipLog::Install();
    std::mt19937 random(9111);
    // The counts include the heading row, so 1 means no data rows and 5001 means 5,000.
    const int rowCounts[] = {1, 2, 31, 400, 5001};
    static const UINT kKeys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_TAB,
                                 VK_ESCAPE, VK_DELETE, VK_F1, VK_F9, VK_F11, VK_RETURN, 'A', 'C', 'V', 'X'};
    for (const int rows : rowCounts)
        for (const bool paged : {false, true}) {
            // No OLE drag of the selection here: its loop waits for a real button.
            InputGridFixture f(rows, 6, kGridEditable | kGridRowResize | kGridNotify);
            InputGrid& grid = *f.grid;
            grid.SetGridStyle(grid.GetGridStyle() & ~kGridDragOut);
            if (paged) {
                grid.SetPagedMode(TRUE);
                grid.RecalcSectionRows(rows, -1, 0);
            }
            for (int batch = 0; batch < 60; ++batch) {
                for (int i = 0; i < 12; ++i) {
                    // Points run from -50 to 649 across and from -40 to 479 down. The cast to LONG
                    // comes before the subtraction, since an unsigned result would wrap instead of
                    // going negative.
                    const POINT point = {static_cast<LONG>(random() % 700) - 50, static_cast<LONG>(random() % 520) - 40};
                    // Each coordinate is cut to 16 bits: -50 travels as 0xFFCE and is negative
                    // again only when read as signed.
                    const LPARAM at = MAKELPARAM(point.x, point.y);
                    const WPARAM buttons = (random() % 2 ? MK_LBUTTON : 0) | (random() % 4 == 0 ? MK_SHIFT : 0) |
                                           (random() % 4 == 0 ? MK_CONTROL : 0);
                    // While the in-place edit is open, about a third of the key and character
                    // messages go to it. Posting dispatches nothing, so the edit may be gone by
                    // the time its message is reached.
                    const HWND target = f.Edit() != NULL && random() % 3 == 0 ? f.Edit() : grid.m_hWnd;
                    switch (random() % 9) {
                    case 0: ::PostMessageA(grid.m_hWnd, WM_LBUTTONDOWN, buttons | MK_LBUTTON, at); break;
                    case 1: ::PostMessageA(grid.m_hWnd, WM_LBUTTONUP, buttons & ~MK_LBUTTON, at); break;
                    case 2:
                    case 3: ::PostMessageA(grid.m_hWnd, WM_MOUSEMOVE, buttons, at); break;
                    case 4: ::PostMessageA(grid.m_hWnd, WM_LBUTTONDBLCLK, buttons | MK_LBUTTON, at); break;
                    case 5: ::PostMessageA(grid.m_hWnd, random() % 2 ? WM_RBUTTONDOWN : WM_RBUTTONUP, buttons, at); break;
                    case 6: ::PostMessageA(target, WM_KEYDOWN, kKeys[random() % std::size(kKeys)], 1); break;
                    case 7: ::PostMessageA(target, WM_CHAR, 32 + random() % 90, 1); break;
                    default: SetModifierKeys(random() % 4 == 0, random() % 3 == 0); break;
                    }
                }
                // Six texts per grid, at batches 0, 10 and so on to 50, each serving the ten
                // batches up to the next.
                if (batch % 10 == 0)
                    PutText(RandomText(random, 2000), random() % 2 == 0);
                // Every batch ends with the button up, so that no drag loop waits on.
                ::PostMessageA(grid.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
                PumpPosted();
                // Modifiers are let go here, so a Ctrl or Shift left down by one batch doesn't
                // carry into the next.
                SetModifierKeys(false, false);
                const GridCellId focus = grid.GetFocusCell();
                // Row 0, the heading, and column 0 count as inside. Outside that only {-1, -1}
                // passes, so a half-cleared focus such as {-1, 3} fails.
                const bool inside = focus.row >= 0 && focus.row < grid.GetRowCount() && focus.col >= 0 &&
                                    focus.col < grid.GetColumnCount();
                ASSERT_TRUE(inside || focus == (GridCellId{-1, -1}))
                    << rows << " rows, paged " << paged << ", focus " << focus.row << "," << focus.col;
                ASSERT_FALSE(CursorClipLog::Confined()) << rows << " rows, batch " << batch;
            }
        }
    ::OleUninitialize();
}

}  // namespace
