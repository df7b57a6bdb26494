// The information-mine index view under the display: its request, the answers it takes and
// refuses, its rows, menu and favourites, its title strip and its page file, with a recording
// page frame over a temporary program folder and the fixture's markets.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/MDIFrameWnd.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/InfoIndexRecord.h"
#include "shared/market/InfoItem.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/InfoRequest.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/InfoOperateNotice.h"
#include "tickdesk/info/ViewInfoIndex.h"
#include "tickdesk/pages/InsertContentMenus.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

// A page frame that keeps its requests and the operate notices it gets.
class NoticeFrame : public CZqChildFrame {
public:
    // Three ways through: WM_CREATE goes straight to DefWindowProc and so skips the creation work
    // of CZqChildFrame, an operate notice is recorded and answered with 0, and the rest goes to
    // the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CREATE)
            return DefWindowProc(message, wParam, lParam);
        // lParam is read as a pointer below, so it must be non-zero and the message must come from
        // this process. Otherwise the message goes on to the base class.
        if (message == GetRegisteredMessageId(kMsgInfoModuleOperate) && lParam != 0 &&
            AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            const auto& notice = *reinterpret_cast<const InfoOperateNotice*>(lParam);
            // This copies the notice but not what its data pointer refers to. That memory belongs
            // to the sender, so the record is copied out separately while the message is still
            // being handled.
            notices.push_back(notice);
            FavoriteRecord record{};
            if (notice.dataKind == kInfoDataFavorite && notice.data != nullptr)
                std::memcpy(&record, notice.data, sizeof record);
            // A zeroed record is pushed for notices of other kinds too, which keeps favorites[i]
            // paired with notices[i].
            favorites.push_back(record);
            return 0;
        }
        return CZqChildFrame::WindowProc(message, wParam, lParam);
    }
    // Keeps a copy of the packet and reports 1 without sending anything, so the tests need no
    // connection.
    int SendRequest(const void* pPacket, int nLength, uint32_t, int) override
    {
        const auto* bytes = static_cast<const uint8_t*>(pPacket);
        sent.emplace_back(bytes, bytes + nLength);
        return 1;
    }
    std::vector<std::vector<uint8_t>> sent;
    std::vector<InfoOperateNotice> notices;
    std::vector<FavoriteRecord> favorites;
};

// The time goes into number as decimal HHMMSS: 93000 is shown as 09:30:00, and 0 stands for no
// time.
InfoItem Item(int32_t date, int32_t time, const char* title)
{
    InfoItem item{};
    item.date = date;
    item.number = time;
    // At most size - 1 bytes are copied, and the zeroed item supplies the terminator when a title
    // is cut.
    std::strncpy(item.title, title, sizeof item.title - 1);
    std::strcpy(item.path, "600000.nws");
    return item;
}

// Builds an answer packet as the view expects it: type at 0, sequence at 2, requester at 4, stock
// key at 8, then the request text, the data length and the data at their named offsets. The caller
// chooses requester, sequence, key and pattern, so a test can make one of them wrong.
std::vector<uint8_t> ListAnswer(uint32_t owner, uint8_t sequence, const StockKey& key, const std::vector<InfoItem>& items,
                                const char* pattern = "%s盘后资讯路径")
{
    // The data opens with a 16-byte header that starts with "zqinfo", and the items follow without
    // gaps. Three items make 16 + 3 * sizeof(InfoItem) bytes.
    std::string data(16, '\0');
    std::memcpy(&data[0], "zqinfo", 6);
    for (const InfoItem& item : items)
        data.append(reinterpret_cast<const char*>(&item), sizeof item);
    std::vector<uint8_t> answer(kInfoAnswerDataAt + data.size(), 0);
    const uint16_t type = 0x0502;
    // Copied in memory order, 0x0502 becomes the bytes 02 05, low byte first.
    std::memcpy(answer.data(), &type, 2);
    answer[2] = sequence;
    std::memcpy(answer.data() + 4, &owner, 4);
    std::memcpy(answer.data() + 8, &key, sizeof key);
    const std::string text = std::string(pattern) + "; ; ;infopath.ini";
    // The text is copied without its terminator; the zero fill of the packet ends it.
    std::memcpy(answer.data() + kInfoAnswerTextAt, text.data(), text.size());
    const int32_t size = static_cast<int32_t>(data.size());
    std::memcpy(answer.data() + kInfoAnswerLengthAt, &size, 4);
    std::memcpy(answer.data() + kInfoAnswerDataAt, data.data(), data.size());
    return answer;
}

// Wraps a packet as one completely received block, with total and done both equal to its size. The
// notice points into the packet and does not copy it, so the vector must outlive the notice and
// must not be resized meanwhile.
CommNotify Notice(const std::vector<uint8_t>& packet)
{
    CommNotify notice{};
    notice.size = sizeof notice;
    notice.event = kCommReceived;
    notice.subKind = kCommComplete;
    notice.total = notice.done = static_cast<int32_t>(packet.size());
    notice.data = packet.data();
    return notice;
}

std::vector<std::string> RowTexts(CVelListCtrlBase& list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list.GetItemCount(); ++i)
        rows.emplace_back(list.GetItemText(i, 0).GetString());
    return rows;
}

// The columns are counted through the header control, which has one item per column.
int ColumnCount(CVelListCtrlBase& list)
{
    HWND header = reinterpret_cast<HWND>(::SendMessageA(list.GetSafeHwnd(), LVM_GETHEADER, 0, 0));
    return static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
}

UINT RowState(CVelListCtrlBase& list, int row)
{
    // The mask limits the answer to the selected and focused bits, so results can be compared with
    // plain constants.
    return static_cast<UINT>(::SendMessageA(list.GetSafeHwnd(), LVM_GETITEMSTATE, row, LVIS_SELECTED | LVIS_FOCUSED));
}

// The texts are held as strings because the caller's pointers need not outlive the call.
struct BoxCall {
    std::string text, caption;
    UINT type;
};
// The message box hook is a plain function without a context argument, so its calls are gathered
// in a global that SetUp empties.
std::vector<BoxCall> g_boxes;
// Returns IDOK at once, so a command under test does not wait for a user.
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT type)
{
    g_boxes.push_back({text, caption, type});
    return IDOK;
}

// Each test gets a real view inside a recording page frame inside a main window, over its own
// program folder and profile file. The market tables are the exception: they are loaded once and
// shared by the tests of the process.
class ViewInfoIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        app = new CWinApp("infoindex");
        free(const_cast<char*>(app->m_pszProfileName));
        app->m_pszProfileName = _strdup(folder.File("Peltomark.ini").c_str());
        // A static local is initialised once per process, so later tests reuse the loaded tables.
        // RegisterFixtureMarkets runs after LoadDefaults has succeeded, and the comma operator
        // turns that call into true. A failure is remembered too and stops each later test at the
        // assertion.
        static const bool loaded = GetPublicData()->LoadDefaults() >= 0 && (RegisterFixtureMarkets(), true);
        ASSERT_TRUE(loaded);
        // The key in the file is the pattern %s盘后资讯路径 with 上证 in place of %s, under the section
        // that is made the current provider next.
        MarketTempFolder::WriteBytes(std::string(GetFolderPath(kFolderSetting)) + "infopath.ini",
                                     "[演示]\r\n上证盘后资讯路径=http://127.0.0.1/info/$code.nws;http://127.0.0.1/info/%s;html\r\n");
        SetInfoProvider("演示", false);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(NULL, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480)));
        frame = new NoticeFrame;
        ASSERT_TRUE(frame->Create(NULL, "page", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 440), main));
        // The global page frame is set before the view is created and initialised, so the view can
        // find its page from the start.
        SetCurrentPageFrame(frame);
        view = new CViewInfoIndex;  // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), frame, AFX_IDW_PANE_FIRST));
        view->OnInitialUpdate();
        ASSERT_NE(view->GetList().GetSafeHwnd(), nullptr);
        // The hook that was in place is kept so that TearDown can put it back.
        previousBox = SetToolMessageBox(RecordBox);
        g_boxes.clear();
    }
    void TearDown() override
    {
        SetToolMessageBox(previousBox);
        // Cleared before the windows go, so the global does not keep pointing at a frame that is
        // being destroyed.
        SetCurrentPageFrame(nullptr);
        // Destroying the main window takes its child windows with it, the page frame and the view
        // included. The application object is deleted after them.
        if (main->IsWindow())
            main->DestroyWindow();
        SetInfoProvider("", false);
        delete app;
        SetModuleFolder("");
    }
    const StockEntry* Stock(const char* code = "600000") { return FindStockByCode(code, 0x1101, 1, false); }
    // The answer to a fresh request of the view.
    int Answer(const std::vector<InfoItem>& items)
    {
        // Makes the view build a request, then answers with the sequence and key read from that
        // request, so the list passes the view's checks. The result is what OnCommData returned,
        // or 0 if no request was built.
        int16_t length = 0;
        uint8_t* request = view->BuildRequest(AdvanceRequestSequence(1), &length);
        EXPECT_NE(request, nullptr);
        if (request == nullptr)
            return 0;
        StockKey key{};
        std::memcpy(&key, request + 8, sizeof key);
        const uint8_t sequence = request[2];
        // The request buffer belongs to the caller and comes from new[]. The key and the sequence
        // have been copied out by now.
        delete[] request;
        // The packet needs a named variable because the notice made from it only points at its
        // bytes.
        const std::vector<uint8_t> answer = ListAnswer(view->GetRequesterId(), sequence, key, items);
        CommNotify notice = Notice(answer);
        return view->OnCommData(&notice);
    }

    MarketTempFolder folder;
    CWinApp* app = nullptr;
    CMDIFrameWnd* main = nullptr;
    NoticeFrame* frame = nullptr;
    CViewInfoIndex* view = nullptr;
    ToolMessageBoxFn previousBox = nullptr;
};

TEST_F(ViewInfoIndexTest, RequestAsksForThePostMarketListOfThePageStock)
{
    int16_t length = 0;
    // Without a stock there is nothing to ask for: the result is null and the length stays 0, so
    // nothing has to be released.
    EXPECT_EQ(view->BuildRequest(AdvanceRequestSequence(1), &length), nullptr) << "no stock, no page key";
    EXPECT_EQ(length, 0);
    // The page's key is looked up when the view holds no stock.
    ChartOpenRequest open{};
    open.stock = Stock()->key;
    view->OpenChart(open, 1, 1, 0, 0);
    const uint8_t sequence = AdvanceRequestSequence(1);
    uint8_t* request = view->BuildRequest(sequence, &length);
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(length, kInfoRequestSize);
    // The type is put together low byte first: 0x02 | 0x05 << 8 is 0x0502.
    EXPECT_EQ(request[0] | request[1] << 8, 0x0502);
    EXPECT_EQ(request[2], sequence);
    uint32_t owner = 0;
    std::memcpy(&owner, request + 4, 4);
    EXPECT_EQ(owner, view->GetRequesterId());
    EXPECT_EQ(std::memcmp(request + 8, &Stock()->key, sizeof(StockKey)), 0);
    const char* text = reinterpret_cast<const char*>(request + kInfoRequestTextOffset);
    // strnlen keeps the read inside the field, even if the text should fill it without a
    // terminator.
    EXPECT_EQ(std::string(text, strnlen(text, kInfoRequestTextSize)), "%s盘后资讯路径; ; ;infopath.ini");
    delete[] request;
    // The view now holds the stock that belongs to the page's key, though SetStock was not called
    // here.
    ASSERT_NE(view->GetStock(), nullptr);
    EXPECT_STREQ(view->GetStock()->key.GetCode(), "600000");
}

TEST_F(ViewInfoIndexTest, ThreeDaysListNewestFirstInAnswerOrder)
{
    view->SetStock(Stock());
    // The list has no column until its first fill, which the later check for exactly one column
    // relies on.
    EXPECT_EQ(ColumnCount(view->GetList()), 0);
    // The items come in ascending days and the rows must show the days in reverse, while the order
    // inside a day stays as received: 三日甲 before 三日乙. An accepted list returns -1, the same as
    // several refused ones, so the rows have to be checked as well.
    ASSERT_EQ(Answer({Item(20261214, 93000, "一日甲"), Item(20261214, 0, "一日乙"), Item(20261215, 0, "二日甲"),
                      Item(20261216, 150102, "三日甲"), Item(20261216, 0, "三日乙")}),
              -1);
    const std::vector<std::string> expected = {
        "2026年12月16日15:01:02   三日甲", "2026年12月16日   三日乙", "2026年12月15日   二日甲",
        "2026年12月14日09:30:00   一日甲", "2026年12月14日   一日乙"};
    EXPECT_EQ(RowTexts(view->GetList()), expected);
    EXPECT_EQ(ColumnCount(view->GetList()), 1);
    // A fill selects and focuses the first row and leaves the list scrolled to the top.
    EXPECT_EQ(RowState(view->GetList(), 0), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(::SendMessageA(view->GetList().GetSafeHwnd(), LVM_GETTOPINDEX, 0, 0), 0);
    CString caption;
    view->GetWindowText(caption);
    EXPECT_EQ(std::string(caption.GetString()), "浦发银行-信息地雷");
    // Each row's data is its own copy of the record.
    const auto* data = reinterpret_cast<const InfoItem*>(view->GetList().GetItemData(0));
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(data->title, "三日甲");

    // A second fill reuses the column and selects row 0 again; a group dated 0 shows only the
    // title, without the three blanks.
    std::vector<InfoGroup> days(2);
    // The groups are passed oldest first, and the fill walks them from the last, so the group
    // dated 0 ends up as the bottom row.
    days[0].date = 0;
    InfoItem none = Item(0, 0, "无日期");
    InfoItemCopy copy{};
    std::memcpy(copy.data(), &none, sizeof none);
    // push_back stores a copy, which is why the same buffer can be filled again for the second
    // group.
    days[0].items.push_back(copy);
    days[1].date = 20261201;
    InfoItem dated = Item(20261201, 80000, "有日期");
    std::memcpy(copy.data(), &dated, sizeof dated);
    days[1].items.push_back(copy);
    // Row 0 was selected by the first fill. Clearing it makes the check at the end prove that the
    // second fill selects it again.
    view->GetList().SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
    view->FillIndexList("%s盘后资讯路径", view->GetStock(), &days, "", "", "", "infopath.ini");
    EXPECT_EQ(RowTexts(view->GetList()), (std::vector<std::string>{"2026年12月01日08:00:00   有日期", "无日期"}));
    EXPECT_EQ(ColumnCount(view->GetList()), 1);
    EXPECT_EQ(RowState(view->GetList(), 0), static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
}

TEST_F(ViewInfoIndexTest, AnswersForOthersOrStaleOrAnotherStockChangeNothing)
{
    view->SetStock(Stock());
    ASSERT_EQ(Answer({Item(20261214, 93000, "原有")}), -1);
    const std::vector<std::string> before = RowTexts(view->GetList());
    const StockKey key = Stock()->key;
    // An advance of 0 reads the number without changing it, so it still matches the request that
    // Answer had built.
    const uint8_t current = AdvanceRequestSequence(0);
    struct Case {
        const char* name;
        uint32_t owner;
        uint8_t sequence;
        StockKey key;
        int expected;
    };
    // Each case changes one field and keeps the others right, so a refusal can be traced to that
    // field. The cast wraps the stale number within a byte: 0 - 1 becomes 255. The fixture's
    // markets must contain 600001, since its key is read directly.
    const Case cases[] = {
        {"another requester", view->GetRequesterId() + 1, current, key, -1},
        {"a stale sequence", view->GetRequesterId(), static_cast<uint8_t>(current - 1), key, -1},
        {"another stock", view->GetRequesterId(), current, Stock("600001")->key, -1},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> answer = ListAnswer(c.owner, c.sequence, c.key, {Item(20261220, 1, "新的")});
        CommNotify notice = Notice(answer);
        EXPECT_EQ(view->OnCommData(&notice), c.expected) << c.name;
        EXPECT_EQ(RowTexts(view->GetList()), before) << c.name;
    }
    // Not a data notice; not an information list.
    CommNotify progress{};
    progress.subKind = 2;
    // This notice carries no packet at all, so the view must decide by the kind of notice before
    // it looks at the data.
    EXPECT_EQ(view->OnCommData(&progress), -2);
    std::vector<uint8_t> quote = ListAnswer(view->GetRequesterId(), current, key, {});
    // The bytes 01 02 read as type 0x0201. The packet is otherwise addressed correctly, and 0
    // tells the caller that the view did not take it.
    quote[0] = 0x01;
    quote[1] = 0x02;
    CommNotify quoteNotice = Notice(quote);
    EXPECT_EQ(view->OnCommData(&quoteNotice), 0);
    EXPECT_EQ(RowTexts(view->GetList()), before);
    // Another kind's list for this view is not filed.
    const std::vector<uint8_t> f10 = ListAnswer(view->GetRequesterId(), current, key, {Item(20261220, 1, "F10")}, "%sF10资讯路径");
    CommNotify f10Notice = Notice(f10);
    EXPECT_EQ(view->OnCommData(&f10Notice), -1);
    EXPECT_EQ(RowTexts(view->GetList()), before);
}

TEST_F(ViewInfoIndexTest, MenuStatesAndFavouritesOfTheSelectedRows)
{
    view->SetStock(Stock());
    ASSERT_EQ(Answer({Item(20261214, 93000, "甲"), Item(20261214, 100000, "乙"), Item(20261214, 110000, "丙")}), -1);
    // Yields 0 for an enabled item. For an id that is not in the menu GetMenuState returns -1,
    // which the mask turns into a non-zero value, so a result of 0 also proves that the item
    // exists.
    auto stateOf = [](HMENU menu, UINT id) { return ::GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED); };
    // The fill has already selected row 0, so the selection is removed to get the menu for no
    // selected rows.
    for (int row = 0; row < 3; ++row)
        view->GetList().SetItemState(row, 0, LVIS_SELECTED);
    HMENU menu = view->BuildContextMenu();
    ASSERT_NE(menu, nullptr);
    char text[64] = "";
    ::GetMenuStringA(menu, kInfoIndexAddFavorite, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "添加到收藏(&A)");
    EXPECT_NE(stateOf(menu, kInfoIndexAddFavorite), 0u) << "no selection";
    EXPECT_NE(stateOf(menu, kInfoIndexDeleteSelected), 0u);
    EXPECT_EQ(stateOf(menu, kInfoIndexSelectAll), 0u);
    EXPECT_EQ(stateOf(menu, 28509), 0u);
    ::DestroyMenu(menu);

    view->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    view->GetList().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // The menu is built anew because its grey states are set from the selection at the time of
    // building.
    menu = view->BuildContextMenu();
    EXPECT_EQ(stateOf(menu, kInfoIndexAddFavorite), 0u);
    EXPECT_NE(stateOf(menu, kInfoIndexDeleteSelected), 0u) << "always grey";
    ::DestroyMenu(menu);

    EXPECT_EQ(view->OnViewCommand(kInfoIndexAddFavorite), 1);
    // Two selected rows times three receivers make six notices.
    ASSERT_EQ(frame->notices.size(), 6u);
    const char* titles[] = {"甲", "丙"};
    for (size_t i = 0; i < 6; ++i) {
        const InfoOperateNotice& n = frame->notices[i];
        EXPECT_EQ(n.sender, view->GetSafeHwnd());
        EXPECT_EQ(n.operation, 1);
        // The notices run through the three receivers for one row before the next row starts. For
        // i = 4 the receiver is number 4 % 3 = 1 and the title is number 4 / 3 = 1, 丙.
        EXPECT_EQ(n.receiver, kInfoOperateReceivers[i % 3]);
        EXPECT_EQ(n.argument, 1);
        EXPECT_EQ(n.message, static_cast<int32_t>(GetRegisteredMessageId(kMsgInfoModuleOperate)));
        EXPECT_EQ(n.dataKind, 1);
        const FavoriteRecord& record = frame->favorites[i];
        EXPECT_STREQ(reinterpret_cast<const InfoItem*>(&record.record)->title, titles[i / 3]);
        EXPECT_EQ(std::memcmp(&record.stock, &Stock()->key, sizeof(StockKey)), 0);
        // The favourite carries the request text along with the item and the stock key, in the
        // form the view sent it.
        EXPECT_STREQ(record.requests, "%s盘后资讯路径; ; ;infopath.ini");
    }
    // One message for the whole command, not one for each row or receiver.
    ASSERT_EQ(g_boxes.size(), 1u);
    EXPECT_EQ(g_boxes[0].text, "成功加入资讯收藏夹!");
    EXPECT_EQ(g_boxes[0].caption, "提示");

    // Select all; a clear notice empties the rows.
    EXPECT_EQ(view->OnViewCommand(kInfoIndexSelectAll), 1);
    EXPECT_EQ(::SendMessageA(view->GetList().GetSafeHwnd(), LVM_GETSELECTEDCOUNT, 0, 0), 3);
    // The clear operation is handled and returns 0; another operation number, such as 1 below,
    // returns -1.
    EXPECT_EQ(view->SendMessage(GetRegisteredMessageId(kMsgInfoModuleOperate), kInfoOperateClear, 0), 0);
    EXPECT_EQ(view->GetList().GetItemCount(), 0);
    EXPECT_EQ(view->SendMessage(GetRegisteredMessageId(kMsgInfoModuleOperate), 1, 0), -1);
}

TEST_F(ViewInfoIndexTest, TitleStripIsDarkWithoutStockAndTitledWithOne)
{
    // The page's initial update gives the view its page's stock: a bare one has none.
    auto* bare = new CViewInfoIndex;
    // The pane id differs from that of the fixture's view, because both are children of the same
    // frame. OnInitialUpdate is left out on purpose, as it would bring in the page's stock.
    ASSERT_TRUE(bare->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), frame, AFX_IDW_PANE_FIRST + 1));
    ASSERT_EQ(bare->GetStock(), nullptr);
    bare->SetPageRect(CRect());
    const CRect strip = bare->GetTitleRect();
    ASSERT_EQ(strip.Height(), kInfoIndexTitleHeight);
    // Draws the view into a bitmap in memory and counts the pixels of the strip that differ from
    // the dark fill. What is on the screen, or covers the window, does not matter this way.
    auto render = [&]() {
        CRect client;
        bare->GetClientRect(&client);
        HDC screen = ::GetDC(NULL);
        HDC memory = ::CreateCompatibleDC(screen);
        // The bitmap is made to match the screen, since one made from the new memory context would
        // be monochrome and could not hold the grey.
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.Width(), client.Height());
        // The previous bitmap is kept to be selected back later, as a bitmap cannot be deleted
        // while it is selected into a context.
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        CDC dc;
        dc.Attach(memory);
        bare->OnDraw(&dc);
        // Detaching leaves the handle to the DeleteDC call below; otherwise the CDC object would
        // delete it as well.
        dc.Detach();
        int other = 0;
        for (int y = strip.top; y < strip.bottom; ++y)
            for (int x = strip.left; x < strip.right; ++x)
                other += ::GetPixel(memory, x, y) != RGB(48, 48, 48) ? 1 : 0;
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(NULL, screen);
        return other;
    };
    EXPECT_EQ(render(), 0) << "only the dark fill";
    bare->SetStock(Stock());
    EXPECT_GT(render(), 0) << "the title in the strip";
    bare->DestroyWindow();
    view->FillIndexList("", nullptr, nullptr, "", "", "", "");  // the column comes with the first fill
    // The layout runs after the fill because it also sets the width of the column, which has to
    // exist by then.
    view->SetPageRect(CRect());
    // The list starts below the strip and reaches past the page's right edge.
    CRect list;
    view->GetList().GetWindowRect(&list);
    view->ScreenToClient(&list);
    // The strip was measured on the other view. The comparison holds because both views were
    // created with the same 600 by 400 rectangle.
    EXPECT_EQ(list.top, strip.bottom);
    // The list is wider than the page by the scroll bar and 2 pixels, which puts its vertical
    // scroll bar outside the visible area. With a 17-pixel bar the right edge lies at strip.right
    // + 19.
    EXPECT_EQ(list.right, strip.right + ::GetSystemMetrics(SM_CXVSCROLL) + 2);
    EXPECT_EQ(view->GetList().GetColumnWidth(0), list.Width() - 20);
}

TEST_F(ViewInfoIndexTest, PageFileKeepsTitleAndKind)
{
    CMemFile file;
    {
        // The archive lives in its own block so that it is closed, and its buffer written out,
        // before the length of the file is taken.
        CArchive ar(&file, CArchive::store);
        view->Serialize(ar);
    }
    const ULONGLONG size = file.GetLength();
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    const std::string title = "\xc0\xfa\xca\xb7\xd0\xc5\xcf\xa2\xb5\xd8\xc0\xd7";  // 历史信息地雷 in GBK
    // One length byte, 12 bytes of title (six characters of two bytes) and a 4-byte kind make at
    // least 17 bytes.
    ASSERT_GE(bytes.size(), 1 + title.size() + 4);
    EXPECT_EQ(bytes[0], title.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[1]), title.size()), title);
    int32_t kind = 0;
    // The kind starts at offset 1 + 12 = 13, which is not aligned for an int32_t, so it is copied
    // out instead of read through a pointer.
    std::memcpy(&kind, &bytes[1 + title.size()], 4);
    EXPECT_EQ(kind, 105);

    auto* other = new CViewInfoIndex;
    ASSERT_TRUE(other->Create(nullptr, "", WS_CHILD, CRect(0, 0, 100, 100), frame, AFX_IDW_PANE_FIRST + 1));
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        other->Serialize(ar);
    }
    EXPECT_EQ(std::string(other->GetTitle().GetString()), "历史信息地雷");
    EXPECT_EQ(other->GetKindNumber(), 105);
    // Loading has to use up exactly what storing wrote, or whatever follows the view in a page
    // file would be read from the wrong place.
    EXPECT_EQ(file.GetPosition(), size) << "read as much as was stored";
    other->DestroyWindow();
}

TEST_F(ViewInfoIndexTest, RandomAnswersStayInBounds)
{
    view->SetStock(Stock());
    // The fixed seed gives the same packets on each run, so a failing round can be repeated.
    std::mt19937 random(185);
    const StockKey key = Stock()->key;
    for (int round = 0; round < 3000; ++round) {
        std::vector<InfoItem> items;
        const int count = static_cast<int>(random() % 4);
        // The dates and times are arbitrary 32-bit values, negative ones included, so the
        // formatting of the rows meets impossible dates as well.
        for (int i = 0; i < count; ++i)
            items.push_back(Item(static_cast<int32_t>(random()), static_cast<int32_t>(random()), "随机"));
        // Requester, sequence and key start out right. Packets whose header stays intact therefore
        // get past the first refusals and reach the code that reads the items.
        std::vector<uint8_t> answer = ListAnswer(view->GetRequesterId(), AdvanceRequestSequence(0), key, items);
        // Between 0 and 7 bytes are overwritten, anywhere in the packet, the length field and the
        // text included.
        for (int flips = static_cast<int>(random() % 8); flips > 0; --flips)
            answer[random() % answer.size()] = static_cast<uint8_t>(random());
        // The new size lies between 0 and the full length, so the length stored inside the packet
        // can promise more data than was received.
        answer.resize(random() % (answer.size() + 1));
        // Exactly the bytes received, in a buffer of their own.
        std::vector<uint8_t> exact(answer);
        CommNotify notice = Notice(exact);
        const int result = view->OnCommData(&notice);
        // Damaged packets may end in whichever of the known results fits; another value would mean
        // a path that the tests above do not describe.
        EXPECT_TRUE(result == -2 || result == -1 || result == 0);
        // Whatever was accepted, each row that is shown must have its copy of a record behind it.
        for (int row = 0; row < view->GetList().GetItemCount(); ++row)
            EXPECT_NE(view->GetList().GetItemData(row), 0u);
    }
}

}  // namespace

namespace {

// The split page's "插入内容" → "资讯索引" makes this view by its class name, opens it with the
// entry's request and collects its page's requests.
TEST_F(ViewInfoIndexTest, TheInsertContentEntryMakesTheViewThatAsksForItsList)
{
    // The menus must be built before the lookup, which searches the entries this call creates.
    BuildInsertContentMenus();
    const InsertContentEntry* entry = FindInsertContentEntry(40538);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(std::string(entry->name.GetString()), "资讯索引");
    ASSERT_EQ(entry->viewClass, RUNTIME_CLASS(CViewInfoIndex));
    // The cast relies on the assertion before it, which has established the exact class.
    auto* made = static_cast<CViewInfoIndex*>(entry->viewClass->CreateObject());
    ASSERT_TRUE(made->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), frame, AFX_IDW_PANE_FIRST + 2));
    // The request is copied, so setting the stock does not alter the shared menu entry.
    ChartOpenRequest request = entry->request;
    request.stock = Stock()->key;
    EXPECT_EQ(made->OpenChart(request, 1, 1, 0, 0), 0) << "nothing opened";
    // OnInitialUpdate is not called here, so the list control must have been made by OpenChart.
    EXPECT_NE(made->GetList().GetSafeHwnd(), nullptr) << "the open runs the initial update";
    std::vector<void*> owners;
    std::vector<uint8_t*> packets;
    std::vector<int> lengths;
    // The view appends to three lists, and just one packet is expected: the list request for the
    // stock it was opened with.
    made->CollectRequests(AdvanceRequestSequence(1), owners, packets, lengths);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0][0] | packets[0][1] << 8, 0x0502);
    EXPECT_EQ(std::memcmp(packets[0] + 8, &Stock()->key, sizeof(StockKey)), 0);
    // The collected packets belong to the caller and are released with delete[].
    for (uint8_t* packet : packets)
        delete[] packet;
    made->DestroyWindow();
}

}  // namespace
