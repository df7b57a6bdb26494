// The owner-drawn drag list and settings list as real windows under the virtual display:
// reordering by a drop, the owner's calls, the swatches drawn into a memory DC, the option
// switch, the pop-up list's keys and its end, the colour messages and freeing the records.
#include <gtest/gtest.h>
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "chartlib/settings/DisplayItems.h"
#include "platform/classlib/Font.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/tests/SharedPointer.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/OwnerDrawDragListBox.h"
#include "tickdesk/pages/SettingListBox.h"
#include "SettingsTestSupport.h"

namespace {

// The owner of the lists: a dialog of the settings dialogs would be one.
class OwnerWnd : public RecordingWnd, public DragListOwner {
public:
    // The rows in the order they were committed, so a test can check which row was reported as
    // well as how many.
    std::vector<int> committed;
    int doubleClicks = 0;
    std::vector<std::string> chosenTexts;
    void CommitDragListRow(COwnerDrawDragListBox*, int nRow) override { committed.push_back(nRow); }
    void OnDragListDblClk(COwnerDrawDragListBox*, const char* text) override
    {
        ++doubleClicks;
        EXPECT_STREQ(text, "");
    }
};

// A page frame that is only a window; it keeps the texts handed to it.
class StandInFrame : public CZqChildFrame {
public:
    std::vector<std::string> dragTexts;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The order of the conditions matters: lParam is read as a CString pointer only after
        // AfxCameFromThisProcess has accepted the message.
        if (message == GetRegisteredMessageId(kMsgCompileDragData) && wParam == kDragDataPopupText &&
            AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            dragTexts.push_back(static_cast<LPCSTR>(*reinterpret_cast<const CString*>(lParam)));
        // Every message, a recorded one included, goes straight to Windows, so none of
        // CZqChildFrame's own handling runs in these tests.
        return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    }
    // The frame is a member of the fixture and was not made with new, so it must not delete itself
    // when its window is destroyed.
    void PostNcDestroy() override {}
};

// Draws one row into a bitmap filled with back and returns a single pixel. A result equal to back
// therefore means that the row did not paint there, which is why tests pass an unusual colour such
// as RGB(9, 9, 9).
COLORREF PixelAfterDraw(CListBox& list, int index, UINT state, UINT action, int x, int y, COLORREF back)
{
    HDC screen = ::GetDC(NULL);
    HDC hdc = ::CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 200, 20);
    ::ReleaseDC(NULL, screen);
    // The previous bitmap is kept so that it can be selected back; a bitmap still selected into a
    // DC cannot be deleted.
    HGDIOBJ old = ::SelectObject(hdc, bitmap);
    RECT all = {0, 0, 200, 20};
    HBRUSH brush = ::CreateSolidBrush(back);
    ::FillRect(hdc, &all, brush);
    ::DeleteObject(brush);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = static_cast<UINT>(index);
    dis.itemAction = action;
    dis.itemState = state;
    dis.hwndItem = list.m_hWnd;
    dis.hDC = hdc;
    // The row starts at 0, 0 whatever its index, so x and y are positions within the row.
    dis.rcItem = all;
    dis.itemData = list.GetItemData(index);
    // Called directly, so the state and action are exactly those passed in and no real repaint is
    // involved.
    list.DrawItem(&dis);
    const COLORREF pixel = ::GetPixel(hdc, x, y);
    ::SelectObject(hdc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(hdc);
    return pixel;
}

class ListsTest : public ::testing::Test, public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        // Must come first, because the watched ids in the next line are looked up among the
        // registered messages.
        RegisterProgramMessages();
        owner.watched = {kSettingRowChosen, WM_LBUTTONDOWN, GetRegisteredMessageId(kMsgCommData)};
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 400, 400, NULL, NULL));
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "page frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
        // The lists find their page frame through this global pointer. TearDown sets it back to
        // null before the frame's window is destroyed.
        SetCurrentPageFrame(&frame);
    }
    void TearDown() override
    {
        SetCurrentPageFrame(nullptr);
        // Empty entries replace the dialog functions a test may have set, so none of them reaches
        // the next test.
        SetSettingListDialogs({});
        frame.DestroyWindow();
        owner.DestroyWindow();
    }
    // LBS_HASSTRINGS makes the list box keep the row texts itself, which LB_GETTEXT reads back,
    // and LBS_NOTIFY makes it send its selection and double-click notices.
    static constexpr DWORD kListStyle =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY;
    void MakeSettingList(CSettingListBox& list, int id = 300)
    {
        ASSERT_TRUE(list.Create(kListStyle, CRect(0, 0, 300, 300), &owner, id));
        // 20 pixels is also the height of the bitmap in PixelAfterDraw.
        list.SetItemHeight(0, 20);
    }
    static SettingItem Record(uint8_t kind, uint8_t subKind, uint32_t a, uint32_t b, const char* text)
    {
        return SettingItem::Of(kind, subKind, a, b, text);
    }
    // The cursor over a client point of the list, then the selection and its notice.
    static void ClickRow(CSettingListBox& list, int row, int x)
    {
        CRect rect;
        list.GetItemRect(row, &rect);
        POINT p = {rect.left + x, (rect.top + rect.bottom) / 2};
        ::ClientToScreen(list.m_hWnd, &p);
        // OnSelChange gets no position, so the real pointer has to be over the row before it is
        // called. If the pointer cannot be placed, the test stops here with the reason.
        ASSERT_TRUE(PlacePointer(p)) << "another program kept the pointer away";
        // SetCurSel sends no selection notice to the parent, so the handler is called by hand
        // afterwards.
        list.SetCurSel(row);
        list.OnSelChange();
    }

    OwnerWnd owner;
    StandInFrame frame;
};

TEST_F(ListsTest, DropMovesARowBeforeTheRowUnderThePoint)
{
    // The moved row lands directly before the target. For {2, 5} row r2 is taken out, r5 moves up
    // to index 4 and r2 goes in at 4, which is also the selection. For {5, 2} nothing shifts ahead
    // of the target, so the index is 2. {2, 3} is already in place, so nothing moves and the new
    // list keeps no selection.
    struct Case {
        int source, target;
        std::vector<std::string> order;
        int selected;
    } cases[] = {
        {2, 3, {"r0", "r1", "r2", "r3", "r4", "r5"}, -1},
        {2, 2, {"r0", "r1", "r2", "r3", "r4", "r5"}, -1},
        {2, 5, {"r0", "r1", "r3", "r4", "r2", "r5"}, 4},
        {5, 2, {"r0", "r1", "r5", "r2", "r3", "r4"}, 2},
        {0, 5, {"r1", "r2", "r3", "r4", "r0", "r5"}, 4},
    };
    for (const Case& c : cases) {
        COwnerDrawDragListBox list;
        ASSERT_TRUE(list.Create(kListStyle, CRect(0, 0, 200, 300), &owner, 200));
        DragListRecord records[6];
        for (int i = 0; i < 6; ++i) {
            records[i].value = i;
            records[i].text.Format("r%d", i);
            // The list gets the address of a record in the local array, not a copy. The window is
            // destroyed at the end of each round while the array still exists.
            list.SetItemDataPtr(list.AddString(records[i].text), &records[i]);
        }
        CRect row;
        list.GetItemRect(c.target, &row);
        POINT p = {row.left + 5, (row.top + row.bottom) / 2};
        ::ClientToScreen(list.m_hWnd, &p);
        // Dropped takes a screen point, hence the conversion above.
        list.Dropped(c.source, CPoint(p));
        for (int i = 0; i < 6; ++i) {
            // The data pointer and the text kept by the list box are separate, so both are
            // checked: a drop that moved only one would leave a row showing another record's text.
            const auto* record = static_cast<DragListRecord*>(list.GetItemDataPtr(i));
            EXPECT_STREQ(record->text, c.order[i].c_str()) << c.source << " onto " << c.target << " row " << i;
            char text[16] = {};
            ::SendMessageA(list.m_hWnd, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            EXPECT_STREQ(text, c.order[i].c_str());
        }
        EXPECT_EQ(list.GetCurSel(), c.selected) << c.source << " onto " << c.target;
        list.Dropped(-1, CPoint(p));  // no source: nothing
        EXPECT_STREQ(static_cast<DragListRecord*>(list.GetItemDataPtr(0))->text, c.order[0].c_str());
        list.DestroyWindow();
    }
}

TEST_F(ListsTest, DragListCallsItsOwnerByKind)
{
    COwnerDrawDragListBox list;
    ASSERT_TRUE(list.CListBox::Create(kListStyle, CRect(0, 0, 200, 300), &owner, 200));
    list.SetItemHeight(0, 20);
    DragListRecord records[3];
    for (auto& r : records)
        list.SetItemDataPtr(list.AddString("x"), &r);
    // With rows 20 pixels high, row x 20 + 10 is the middle of the row; row 2 is clicked at y 50.
    // The release has to follow, because a list box tracks the mouse after a press.
    auto click = [&](int row) {
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, row * 20 + 10));
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, row * 20 + 10));
    };
    list.m_nKind = COwnerDrawDragListBox::kCommitOnLeave;
    click(0);  // nothing selected before
    click(0);  // the same row
    click(2);  // leaves row 0
    // Three clicks give one commit, and it carries row 0, the row being left, not row 2, the one
    // clicked.
    EXPECT_EQ(owner.committed, std::vector<int>{0});
    EXPECT_EQ(list.GetCurSel(), 2);
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    // A double click reaches the owner only for kIconRows, so the count is still 0 for the commit
    // kind.
    EXPECT_EQ(owner.doubleClicks, 0);
    list.m_nKind = COwnerDrawDragListBox::kIconRows;
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(owner.doubleClicks, 1);
    // The kind was changed on the live list, and the clicks since then added no commit.
    EXPECT_EQ(owner.committed.size(), 1u);

    // Frames: blue on a selected row, white where a row lost its selection.
    EXPECT_EQ(PixelAfterDraw(list, 0, ODS_SELECTED, ODA_DRAWENTIRE, 0, 0, RGB(9, 9, 9)), RGB(0, 125, 250));
    EXPECT_EQ(PixelAfterDraw(list, 0, 0, ODA_SELECT, 0, 0, RGB(9, 9, 9)), RGB(255, 255, 255));
    // An unselected row drawn in full leaves the frame pixel alone; white appears only with
    // ODA_SELECT, where it wipes out an earlier blue frame.
    EXPECT_EQ(PixelAfterDraw(list, 0, 0, ODA_DRAWENTIRE, 0, 0, RGB(9, 9, 9)), RGB(9, 9, 9));
    list.DestroyWindow();
}

TEST_F(ListsTest, ColourSwatchShowsTheLineOnlyForALineStyle)
{
    CSettingListBox list;
    MakeSettingList(list);
    // This points into the shared settings, not at a copy. The pen values changed below are put
    // back from saved at the end.
    ColorItem* colour = GetPublicData()->GetColorList().GetAt(0);
    const ColorItem saved = *colour;
    list.InsertItem(0, nullptr);
    // The record holds the colour's id and its own yellow, so the swatch colour comes from the
    // record while the pen comes from the shared item with that id.
    const SettingItem record = Record(SettingItem::kColour, 0, static_cast<uint16_t>(colour->id), RGB(255, 255, 0), "颜色");
    list.InsertItem(1, &record);
    struct Case {
        int32_t style, width;
        // A line is expected only with a style of 0 or more and a width above 0: style -1 fails at
        // width 2, and PS_SOLID fails at width 0.
        bool line;
    } cases[] = {{PS_SOLID, 1, true}, {PS_SOLID, 0, false}, {-1, 2, false}, {PS_SOLID, 3, true}};
    for (const Case& c : cases) {
        colour->penStyle = c.style;
        colour->penWidth = c.width;
        // y 10 is the middle of the 20-pixel row, where the line runs. y 4 below is still inside
        // the swatch but clear of the line, even at width 3.
        const COLORREF middle = PixelAfterDraw(list, 1, 0, ODA_DRAWENTIRE, 30, 10, RGB(9, 9, 9));
        EXPECT_EQ(middle, c.line ? RGB(0, 0, 0) : RGB(255, 255, 0)) << c.style << "/" << c.width;
        EXPECT_EQ(PixelAfterDraw(list, 1, 0, ODA_DRAWENTIRE, 30, 4, RGB(9, 9, 9)), RGB(255, 255, 0));
        // Beyond the line's four fifths and outside the swatch.
        EXPECT_EQ(PixelAfterDraw(list, 1, 0, ODA_DRAWENTIRE, 52, 10, RGB(9, 9, 9)), RGB(255, 255, 0));
        EXPECT_EQ(PixelAfterDraw(list, 1, 0, ODA_DRAWENTIRE, 120, 2, RGB(9, 9, 9)), RGB(9, 9, 9));
    }
    // A record made from nothing is a black colour row; a row without a record draws nothing.
    EXPECT_EQ(PixelAfterDraw(list, 0, 0, ODA_DRAWENTIRE, 30, 10, RGB(9, 9, 9)), RGB(0, 0, 0));
    const int bare = list.AddString("bare");
    // AddString stores a text but no record, and even the selected state paints nothing for such a
    // row.
    EXPECT_EQ(PixelAfterDraw(list, bare, ODS_SELECTED, ODA_DRAWENTIRE, 30, 10, RGB(9, 9, 9)), RGB(9, 9, 9));
    colour->penStyle = saved.penStyle;
    colour->penWidth = saved.penWidth;
    list.DestroyWindow();
}

TEST_F(ListsTest, CheckOptionSwitchesOnlyInsideItsSwatch)
{
    OptionItem* option = nullptr;
    OptionItemArray& options = GetPublicData()->GetOptionList();
    // The key serves as a bit mask below. With a key of 0 the masked flags would be 0 in either
    // state, and the switch could not be seen.
    for (INT_PTR i = 0; i < options.GetSize() && option == nullptr; ++i)
        if (options.GetAt(i)->type == kOptionBit && options.GetAt(i)->key != 0)
            option = options.GetAt(i);
    ASSERT_NE(option, nullptr);
    const uint32_t mask = static_cast<uint32_t>(option->key);
    uint32_t& flags = GetPublicData()->m_displayFlags[0];
    // Clears the bit so that the first click on the swatch is known to switch it on.
    flags &= ~mask;
    CSettingListBox list;
    MakeSettingList(list);
    const SettingItem record = Record(SettingItem::kOption, SettingItem::kCheckOption, static_cast<uint16_t>(option->id), 0, "选项");
    list.InsertItem(0, &record);
    list.InsertItem(1, &record);
    // The list's own copy of the record, which is what a click changes and what the owner is
    // handed in wParam.
    SettingItem* row = list.GetRecord(0);
    EXPECT_EQ(PixelAfterDraw(list, 0, 0, ODA_DRAWENTIRE, 5, 7, RGB(9, 9, 9)), RGB(255, 255, 255));

    ClickRow(list, 0, 40);  // the text: only selected
    EXPECT_EQ(flags & mask, 0u);
    EXPECT_EQ(row->valueB, 0u);
    ASSERT_EQ(owner.Count(kSettingRowChosen), 1);
    EXPECT_EQ(owner.seen.back().wParam, reinterpret_cast<WPARAM>(row));

    ClickRow(list, 0, 8);  // the swatch: switched on
    EXPECT_EQ(flags & mask, mask);
    // The shared flag and the row's valueB must change together; the row keeps the mask itself
    // when on and 0 when off.
    EXPECT_EQ(row->valueB, mask);
    EXPECT_EQ(PixelAfterDraw(list, 0, 0, ODA_DRAWENTIRE, 5, 7, RGB(9, 9, 9)), RGB(0, 120, 0));
    ClickRow(list, 0, 8);  // and off again
    EXPECT_EQ(flags & mask, 0u);
    EXPECT_EQ(row->valueB, 0u);
    // Each of the three clicks sends the notice, whether or not it hit the swatch.
    EXPECT_EQ(owner.Count(kSettingRowChosen), 3);
    list.DestroyWindow();
}

TEST_F(ListsTest, FontRowTakesTheChosenFont)
{
    FontItem* font = GetPublicData()->FindFontItem(2009);
    ASSERT_NE(font, nullptr);
    // Takes the place of the modal font dialog, which would wait for a user. It changes the font
    // through the reference and returns true as if OK had been pressed.
    SetSettingListDialogs({[](CWnd*, LOGFONTA& lf) {
                               lf.lfHeight = -21;
                               lstrcpyA(lf.lfFaceName, "SimSun");
                               return true;
                           },
                           {}, {}, {}, {}});
    CSettingListBox list;
    MakeSettingList(list);
    const SettingItem record = Record(SettingItem::kFont, SettingItem::kCheckOption, 2009, 0, "字体");
    list.InsertItem(0, &record);
    ClickRow(list, 0, 30);  // outside the 18 pixels
    // The click at x 30 only selects, so no dialog function ran and the text is unchanged.
    EXPECT_STREQ(list.GetRecord(0)->text, "字体");
    ClickRow(list, 0, 5);
    LOGFONTA chosen = {};
    // Read back from the font object itself, so the test proves that the shared font was replaced
    // and not only the row's text.
    font->font->GetLogFont(&chosen);
    EXPECT_EQ(chosen.lfHeight, -21);
    CString expected;
    expected.Format(" %s ( SimSun,-21. ) ", static_cast<LPCSTR>(font->name));
    EXPECT_STREQ(list.GetRecord(0)->text, expected);
    // Undoes the change to the shared font. The font pointer is not used after this.
    GetPublicData()->LoadDefaults();
    list.DestroyWindow();
}

TEST_F(ListsTest, ColourMessagesSetTheCurrentRowsColour)
{
    CSettingListBox list;
    MakeSettingList(list);
    ColorItem* colour = GetPublicData()->GetColorList().GetAt(1);
    const COLORREF saved = colour->color;
    const SettingItem colourRow = Record(SettingItem::kColour, 0, static_cast<uint16_t>(colour->id), 0, "c");
    const SettingItem linkRow = Record(SettingItem::kLink, 0, 0, 5, "l");
    list.InsertItem(0, &colourRow);
    list.InsertItem(1, &linkRow);
    // The message is answered with 1 even when no row is selected, so the return value does not
    // tell whether a colour was set.
    EXPECT_EQ(list.SendMessage(kSettingColourChosen2, RGB(1, 2, 3), 0), 1);  // no selection
    list.SetCurSel(0);
    for (UINT message : {kSettingRowChosen, kSettingColourChosen2, kSettingColourChosen3, kSettingSetColour}) {
        // The message's low byte goes into the blue part, so rounds with different low bytes
        // expect different colours and one left over from the round before does not pass.
        const COLORREF value = RGB(10, 20, static_cast<int>(message & 0xFF));
        EXPECT_EQ(list.SendMessage(message, value, 0), 1);
        EXPECT_EQ(list.GetRecord(0)->valueB, value);
        // The row's record and the shared colour item are separate stores, and both have to
        // follow.
        EXPECT_EQ(colour->color, value);
    }
    list.SetCurSel(1);
    EXPECT_EQ(list.SendMessage(kSettingSetColour, RGB(7, 7, 7), 0), 1);  // not a colour row
    // The link row keeps its 5, as these messages write valueB only on a colour row.
    EXPECT_EQ(list.GetRecord(1)->valueB, 5u);
    EXPECT_EQ(list.SendMessage(kSettingAnswerOne, 0, 0), 1);

    // The second entry is the colour dialog. It writes the chosen colour through the reference,
    // and true means accepted.
    SetSettingListDialogs({{}, [](CWnd*, COLORREF& c) {
                               c = RGB(200, 100, 50);
                               return true;
                           },
                           {}, {}, {}});
    list.SetCurSel(0);
    EXPECT_EQ(list.SendMessage(kSettingChooseColour, 0, 0), 1);
    EXPECT_EQ(colour->color, RGB(200, 100, 50));
    EXPECT_EQ(list.GetRecord(0)->valueB, RGB(200, 100, 50));
    colour->color = saved;
    list.DestroyWindow();
}

TEST_F(ListsTest, EnterOnALinkRowHandsItsValueToTheOwner)
{
    CSettingListBox list;
    MakeSettingList(list);
    const SettingItem link = Record(SettingItem::kLink, 0, 1234, 0, "link");
    const SettingItem dead = Record(SettingItem::kLink, 0, 0, 0, "none");
    list.InsertItem(0, &link);
    list.InsertItem(1, &dead);
    const UINT commData = GetRegisteredMessageId(kMsgCommData);
    list.SetCurSel(0);
    list.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    list.SetCurSel(1);
    list.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    // Both rows got Enter but only one message arrived: a link with value 0 sends nothing.
    ASSERT_EQ(owner.Count(commData), 1);
    // The owner gets the list's window handle in wParam and the link's first value in lParam.
    EXPECT_EQ(owner.seen.back().wParam, reinterpret_cast<WPARAM>(list.m_hWnd));
    EXPECT_EQ(owner.seen.back().lParam, 1234);

    // A click tells the parent the point itself.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(33, 25));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(33, 25));
    ASSERT_EQ(owner.Count(WM_LBUTTONDOWN), 1);
    for (const SeenMessage& seen : owner.seen)
        if (seen.message == WM_LBUTTONDOWN) {
            EXPECT_EQ(seen.wParam, static_cast<WPARAM>(MK_LBUTTON));
            EXPECT_EQ(seen.lParam, MAKELPARAM(33, 25));
        }
    list.DestroyWindow();
}

TEST_F(ListsTest, PopupHandsEnterToThePageFrameKeepsEscapeAndEndsWithTheFocus)
{
    // The test never deletes this object, because the pop-up ends itself when it loses the focus.
    CSettingListBox* popup = new CSettingListBox;
    // The pop-up is given the address of this pointer and sets it to null when it goes, so the
    // holder can tell whether the object still exists.
    CSettingListBox* holder = popup;
    ASSERT_TRUE(popup->CreatePopup(&holder, WS_VSCROLL | WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                                   CRect(20, 20, 220, 220), &owner));
    EXPECT_EQ(popup->GetStyle() & (WS_POPUP | WS_CHILD), static_cast<DWORD>(WS_POPUP));
    EXPECT_NE(::GetWindowLongA(popup->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    const SettingItem first = Record(SettingItem::kInert, 0, 0, 0, "600000 浦发银行");
    popup->InsertItem(0, &first);
    owner.ShowWindow(SW_SHOW);
    popup->ShowWindow(SW_SHOW);
    // The pop-up has to have the focus first, otherwise moving it to the owner later would take
    // nothing away.
    popup->SetFocus();
    popup->SetCurSel(0);
    popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    // An ASSERT, because the lines below use popup and must not run if Escape had ended it.
    ASSERT_EQ(holder, popup);
    EXPECT_TRUE(::IsWindow(popup->m_hWnd));
    popup->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(frame.dragTexts, std::vector<std::string>{"600000 浦发银行"});
    ::SetFocus(owner.m_hWnd);  // the pop-up loses the focus: it is gone, and says so
    // Only holder is checked here; popup itself may no longer be used.
    EXPECT_EQ(holder, nullptr);
}

TEST_F(ListsTest, RecordsAreCopiedOwnedAndFreed)
{
    CSettingListBox list;
    MakeSettingList(list);
    SettingItem source = Record(SettingItem::kColour, 0, 4, 7, "源");
    ASSERT_EQ(list.InsertItem(0, &source), 0);
    source.text = "changed";
    // Changing the source after the insert leaves the row alone, so the list holds its own copy of
    // the text.
    EXPECT_STREQ(list.GetRecord(0)->text, "源");
    list.InsertItem(1, nullptr);
    EXPECT_EQ(list.GetRecord(1)->kind, 0);
    list.DeleteItem(0);
    EXPECT_EQ(list.GetRecordCount(), 1u);
    EXPECT_EQ(list.GetCount(), 1);
    // Frees the records but keeps the rows: the record count falls to 0 while the list box still
    // has its one row. GetRecord then returns null and drawing that row does nothing.
    EXPECT_EQ(list.SendMessage(kSettingDeleteAllData, 0, 0), 0);
    EXPECT_EQ(list.GetRecordCount(), 0u);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetRecord(0), nullptr);
    EXPECT_EQ(PixelAfterDraw(list, 0, ODS_SELECTED, ODA_DRAWENTIRE, 0, 0, RGB(9, 9, 9)), RGB(9, 9, 9));

    // Sorted by value B.
    COMPAREITEMSTRUCT compare = {};
    // These two records belong to the test and never enter the list; CompareItem works only on the
    // pointers in the structure.
    SettingItem a = Record(1, 0, 0, 5, "a"), b = Record(1, 0, 0, 9, "b");
    compare.itemData1 = reinterpret_cast<ULONG_PTR>(&a);
    compare.itemData2 = reinterpret_cast<ULONG_PTR>(&b);
    EXPECT_EQ(list.CompareItem(&compare), -1);
    compare.itemData1 = reinterpret_cast<ULONG_PTR>(&b);
    compare.itemData2 = reinterpret_cast<ULONG_PTR>(&a);
    EXPECT_EQ(list.CompareItem(&compare), 1);
    compare.itemData2 = reinterpret_cast<ULONG_PTR>(&b);
    EXPECT_EQ(list.CompareItem(&compare), 0);
    list.DestroyWindow();
}

// Counts the allocated blocks in all heaps of the process, so a difference between two calls shows
// memory that was not freed, whichever heap it came from.
size_t BusyHeapEntries()
{
    HANDLE heaps[256];
    const DWORD count = ::GetProcessHeaps(256, heaps);
    size_t busy = 0;
    // GetProcessHeaps may report more heaps than the array holds, so the loop also stops at 256.
    for (DWORD i = 0; i < count && i < 256; ++i) {
        // A zeroed entry tells HeapWalk to start at the first block. The heap is locked around the
        // walk so that other threads cannot change it meanwhile.
        PROCESS_HEAP_ENTRY entry = {};
        ::HeapLock(heaps[i]);
        while (::HeapWalk(heaps[i], &entry))
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
                ++busy;
        ::HeapUnlock(heaps[i]);
    }
    return busy;
}

TEST_F(ListsTest, RecordsAreFreedWithTheList)
{
    auto cycle = [this] {
        CSettingListBox list;
        MakeSettingList(list);
        // The text is long enough to need a heap block of its own, so a leaked text would show in
        // the count as well.
        const SettingItem record = Record(SettingItem::kColour, 0, 4, 7, "一个相当长的设置行文本，不放进短字符串");
        for (int i = 0; i < 3; ++i)
            list.InsertItem(i, &record);
        list.DestroyWindow();
    };
    // Warm-up rounds, so that blocks allocated once and then kept are already there when the first
    // count is taken.
    for (int i = 0; i < 50; ++i)
        cycle();
    const size_t before = BusyHeapEntries();
    for (int i = 0; i < 1000; ++i)
        cycle();
    const size_t after = BusyHeapEntries();
    // 1000 rounds with 3 records each make 3000 records, so even one leaked block per record is
    // ten times the 300 allowed for unrelated allocations.
    EXPECT_LT(after, before + 300) << before << " -> " << after;  // 3000 or more when records leak
}

TEST_F(ListsTest, InformationListsMeasureAndPaintInTheInformationColours)
{
    CSettingListBox info;
    // The id is what makes this an information list, with its own row height and background.
    MakeSettingList(info, CSettingListBox::kInfoListId);
    MEASUREITEMSTRUCT measure = {};
    info.MeasureItem(&measure);
    HDC hdc = ::GetDC(info.m_hWnd);
    // Text metrics describe the font selected in the DC, so the information font has to be
    // selected before they are read.
    HGDIOBJ old = ::SelectObject(hdc, GetPublicData()->FindFontItem(2009)->font->GetSafeHandle());
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hdc, &tm);
    ::SelectObject(hdc, old);
    ::ReleaseDC(info.m_hWnd, hdc);
    EXPECT_EQ(measure.itemHeight, static_cast<UINT>(tm.tmHeight + tm.tmExternalLeading));

    HDC screen = ::GetDC(NULL);
    HDC memory = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 300, 300);
    ::ReleaseDC(NULL, screen);
    HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
    // wParam carries the DC to erase, here a memory DC whose bitmap can be read back. The answer 1
    // tells Windows that the background is done.
    EXPECT_EQ(info.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0), 1);
    EXPECT_EQ(::GetPixel(memory, 150, 150), GetPublicData()->FindColorItem(83)->color);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    info.DestroyWindow();
}

}  // namespace
