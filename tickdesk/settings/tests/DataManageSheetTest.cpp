// The data management sheet "数据管理": its build and install pages read by a recording page
// frame (the request fields of "VEL_DOWNLOADDATA_MSG"), their refusals, and the sheet itself
// (Enter keeps it, "退出" closes it, its pages go with it).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/Dates.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/frame/DownloadNotices.h"
#include "tickdesk/settings/DataBuildData.h"
#include "tickdesk/settings/DataDownPath.h"
#include "tickdesk/settings/DataMaintenanceServices.h"
#include "tickdesk/settings/DataPageDialogs.h"
#include "tickdesk/settings/DataSetupData.h"
#include "tickdesk/settings/DownloadData.h"
#include "formula/engine/RangeItem.h"
#include "tickdesk/tools/RangeStocks.h"
#include "tickdesk/tools/tests/TableToolServices.h"
#include "SettingsTestSupport.h"

namespace {

// Copies at most the size of the code field, which needs no terminator here; a shorter code leaves
// the zeroes that key{} put there.
StockKey MakeKey(MarketType word, const char* code)
{
    StockKey key{};
    key.type = word;
    std::memcpy(key.code, code, std::min<size_t>(std::strlen(code), sizeof key.code));
    return key;
}

// Registering the same name again gives the same number, so the frame and the page agree on it
// without a shared constant.
UINT DownloadMessage() { return ::RegisterWindowMessageA("VEL_DOWNLOADDATA_MSG"); }

// What the page frame read of one request, during the call.
struct SeenRequest {
    // 5 for a build request, 4 for an install.
    WPARAM wParam = 0;
    uint16_t flags = 0;
    uint32_t first = 0, second = 0, value14 = 0, value18 = 0, value22 = 0;
    std::string text, jobText;
    // The first four option bytes; for an install the first is the format index.
    std::vector<uint8_t> options;
    // Size of the shared range at the moment of the call, because the range can be refilled or
    // emptied afterwards.
    INT_PTR rangeSize = 0;
};

// Takes the page frame's place and answers a request by copying it. The copy is made inside the
// call because lParam points at the sender's own request, which need not outlive the send, while
// the tests look at the records later.
class RecordingFrame : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The origin is checked before the cast, since a pointer from another process would lead
        // nowhere here.
        if (message == DownloadMessage() && AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) {
            const auto* request = reinterpret_cast<const DataJobRequest*>(lParam);
            SeenRequest seen;
            seen.wParam = wParam;
            seen.flags = request->flags.load();
            seen.first = request->first;
            seen.second = request->second;
            seen.value14 = request->value14;
            seen.value18 = request->value18;
            seen.value22 = request->value22;
            seen.text = request->text.GetString();
            seen.jobText = request->jobText.GetString();
            seen.options.assign(request->options, request->options + 4);
            seen.rangeSize = RangeStockArray().GetSize();
            requests.push_back(seen);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<SeenRequest> requests;
};

// Turns one category into its securities when the range asks for them. The item's code finds the
// market and is then compared with the full type of each key, so 0x1101 gives the entries typed
// 0x1101 and leaves out the others of that market. An unknown market adds nothing. The array
// receives pointers to the market's entries, not copies.
void CategorySource(const RangeItem& item, CPtrArray& stocks)
{
    if (MarketInfo* market = GetMarketInfo(static_cast<MarketType>(item.code)))
        for (int i = 0; i < market->GetStockCount(); ++i)
            if (StockEntry* stock = market->GetStock(i))
                if (stock->key.type == static_cast<MarketType>(item.code))
                    stocks.Add(stock);
}

// Splits a yyyymmdd number: 20240301 / 10000 = 2024, 20240301 / 100 % 100 = 3 and 20240301 % 100 =
// 1.
SYSTEMTIME Day(int date)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(date / 10000);
    time.wMonth = static_cast<WORD>(date / 100 % 100);
    time.wDay = static_cast<WORD>(date % 100);
    return time;
}

// Adds a day to the clock first and converts to a local date afterwards, so month and year ends
// need no case of their own: 31 January gives 1 February.
int Tomorrow()
{
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    // The halves are joined into one 64-bit number, so a carry out of the low half is not lost.
    ULARGE_INTEGER ticks{};
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    // One day in units of 100 nanoseconds: 24 * 3600 * 10000000.
    ticks.QuadPart += 864000000000ULL;
    FILETIME next{ticks.LowPart, ticks.HighPart}, local{};
    SYSTEMTIME time{};
    ::FileTimeToLocalFileTime(&next, &local);
    ::FileTimeToSystemTime(&local, &time);
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

// Opens the sheet in surroundings the test controls: a temporary module folder, fixture markets, a
// recording frame as the active one, and dialogs that answer from fields instead of appearing.
// Much of this is process-wide state, so TearDown has to undo it for the tests that follow.
class DataManageSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        RegisterFixtureMarkets();
        // The range calls this function for a category, which is how a ticked row becomes fixture
        // stocks.
        SetRangeStockSource(&CategorySource);
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
        services.frame = &frame;
        DataPageDialogs dialogs;
        // A real picker would block the test. This one records what was asked and treats an empty
        // chosenFile as a cancel.
        dialogs.chooseFile = [this](CWnd*, bool open, LPCSTR caption, LPCSTR filter, CString& path) {
            fileAsks.push_back(std::string(open ? "open " : "save ") + caption + "|" + filter);
            path = chosenFile.c_str();
            return !chosenFile.empty();
        };
        dialogs.chooseFolder = [this](CWnd*, CString& chosen) {
            ++folderAsks;
            chosen = chosenFolder.c_str();
            return !chosenFolder.empty();
        };
        // boxAnswer is read when the box is asked for, so a test can change it from IDNO to IDYES
        // between two clicks.
        dialogs.messageBox = [this](CWnd*, LPCSTR text, UINT) {
            boxes.emplace_back(text);
            return boxAnswer;
        };
        previousDialogs = SetDataPageDialogs(dialogs);
        sheet = std::make_unique<CDownloadData>("数据管理", nullptr, 0);
        sheet->AddPages();
        ASSERT_TRUE(sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE));
        // The page goes with the sheet, so this pointer is not to be used once the sheet has been
        // reset.
        build = sheet->GetBuildPage();
        ASSERT_NE(build->GetSafeHwnd(), nullptr);
    }
    void TearDown() override
    {
        // The window goes first, while its object and the frame still exist; the object follows
        // with its pages.
        sheet->DestroyWindow();
        sheet.reset();
        frame.DestroyWindow();
        SetDataPageDialogs(previousDialogs);
        SetRangeStockSource(nullptr);
        // The range holds pointers to market entries, so it is emptied before the markets are
        // removed.
        RangeStockArray().RemoveAll();
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
        SetModuleFolder("");
    }

    HWND Item(CWnd* page, UINT id) const { return ::GetDlgItem(page->GetSafeHwnd(), id); }
    // Sends the command that a click would cause but does not change a radio button's state, so
    // tests set that first with CheckRadioButton.
    void Click(CWnd* page, UINT id)
    {
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Item(page, id)));
    }
    // Gives the first row whose column 0 has this text, or -1. The buffer cuts at 63 bytes, so a
    // longer text would not match.
    int RowOf(const char* text) const
    {
        const HWND list = Item(build, kDataBuildList);
        for (int row = 0; row < build->RowCount(); ++row) {
            char buffer[64] = {};
            LVITEMA item{};
            item.iSubItem = 0;
            item.pszText = buffer;
            item.cchTextMax = sizeof buffer;
            ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
            if (std::string(buffer) == text)
                return row;
        }
        return -1;
    }
    // Delivers a stock the way the wizard does: code 4096 with a pointer to a DragStockInfo. That
    // object is local, which is enough because the send returns before it goes out of scope.
    void AddStock(MarketType type, const char* code)
    {
        DragStockInfo info;
        StockKey key = MakeKey(type, code);
        info.SetCode(&key);
        AfxSendInProcess(build->m_hWnd, ::RegisterWindowMessageA("Compile Drag Data"), 4096,
                         reinterpret_cast<LPARAM>(&info));
    }
    // Takes the close message out of the queue, so the sheet is not closed and can be used again.
    // The answer therefore holds once: after a single post a first call gives true and a second
    // false.
    bool SheetClosePosted()
    {
        MSG msg;
        return ::PeekMessageA(&msg, sheet->m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }

    MarketTempFolder folder;
    RecordingFrame frame;
    TableToolServices services;
    DataPageDialogs previousDialogs;
    std::unique_ptr<CDownloadData> sheet;
    CDataBuildData* build = nullptr;
    std::string chosenFile, chosenFolder;
    std::vector<std::string> fileAsks, boxes;
    int folderAsks = 0;
    int boxAnswer = IDYES;
};

}  // namespace

TEST_F(DataManageSheetTest, BuildPageListsTheCategoriesInTableOrder)
{
    EXPECT_EQ(sheet->GetPageCount(), 2);
    CString caption;
    sheet->GetWindowText(caption);
    EXPECT_STREQ(caption, "数据管理");
    const int aShares = RowOf("A股"), forex = RowOf("外汇"), futures = RowOf("期货");
    // RowOf gives -1 for a missing row, so 0 or more means that the category is listed.
    EXPECT_GE(aShares, 0);
    EXPECT_GE(forex, 0);
    EXPECT_GE(futures, 0);
    for (int row = 0; row < build->RowCount(); ++row)
        EXPECT_FALSE(build->IsRowTicked(row)) << row;
    EXPECT_TRUE(::IsWindowVisible(Item(build, kDataBuildFirstDate)));
    EXPECT_FALSE(::IsWindowVisible(Item(build, kDataBuildDays)));
    ::CheckRadioButton(build->m_hWnd, kDataBuildByDates, kDataBuildByDays, kDataBuildByDays);
    // The radio state was set just before; the click makes the page read it and swap the date
    // fields for the day count.
    Click(build, kDataBuildByDays);
    EXPECT_FALSE(::IsWindowVisible(Item(build, kDataBuildFirstDate)));
    EXPECT_TRUE(::IsWindowVisible(Item(build, kDataBuildDays)));
    EXPECT_TRUE(::IsWindowVisible(Item(build, kDataBuildDaysHint)));
}

TEST_F(DataManageSheetTest, BuildRequestsAsTheFrameReadsThem)
{
    const int today = GetTodayDate();
    // A null box means the request goes out with first, second and type; otherwise that one text
    // is shown and nothing is sent. In day mode a count of 0 and an empty count both give today as
    // first and 0 as second, while 40000 is refused with a text of its own.
    struct Case {
        const char* name;
        bool fiveMinute;
        bool byDays;
        int firstDate, lastDate;
        const char* days;
        bool ticked;
        // Expected: nothing sent when box is set.
        const char* box;
        uint32_t first, second, type;
    } cases[] = {
        {"dates", false, false, 20240102, 20240301, "", true, nullptr, 20240102, 20240301, 0},
        {"five-minute bars", true, false, 20240102, 20240301, "", true, nullptr, 20240102, 20240301, 1},
        {"ending today", false, false, 20240102, today, "", true, nullptr, 20240102, static_cast<uint32_t>(today), 0},
        {"days 0", false, true, 0, 0, "0", true, nullptr, static_cast<uint32_t>(today), 0, 0},
        {"days empty", false, true, 0, 0, "", true, nullptr, static_cast<uint32_t>(today), 0, 0},
        {"days 40000", false, true, 0, 0, "40000", true, " 您输入的数值太大,导致了时间越界,请重新调整！ ", 0, 0, 0},
        {"last date tomorrow", false, false, 20240102, Tomorrow(), "", true, " 设置有误，请重新调整！ ", 0, 0, 0},
        {"first after last", false, false, 20240302, 20240301, "", true, " 设置有误，请重新调整！ ", 0, 0, 0},
        {"nothing ticked", false, false, 20240102, 20240301, "", false, " 设置有误，请重新调整！ ", 0, 0, 0},
        {"negative count", false, true, 0, 0, "-5", true, " 设置有误，请重新调整！ ", 0, 0, 0},
    };
    // The page does not write this file, so it stays absent through the cases and no question
    // about overwriting gets into boxes.
    const std::string output = folder.File("out.kvt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.requests.clear();
        boxes.clear();
        // Discards a close left by an earlier case, which would otherwise be taken for this one's.
        SheetClosePosted();
        // Unticks what earlier cases ticked; the case with nothing ticked depends on it.
        Click(build, kDataBuildReset);
        if (c.ticked)
            build->SetRowTicked(RowOf("A股"), true);
        ::CheckRadioButton(build->m_hWnd, kDataBuildDaily, kDataBuildFiveMinute,
                           c.fiveMinute ? kDataBuildFiveMinute : kDataBuildDaily);
        ::CheckRadioButton(build->m_hWnd, kDataBuildByDates, kDataBuildByDays,
                           c.byDays ? kDataBuildByDays : kDataBuildByDates);
        // In day mode the pickers keep the dates of an earlier case, and these must not show in
        // the request.
        if (!c.byDays) {
            SYSTEMTIME first = Day(c.firstDate), last = Day(c.lastDate);
            ::SendMessageA(Item(build, kDataBuildFirstDate), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&first));
            ::SendMessageA(Item(build, kDataBuildLastDate), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&last));
        }
        ::SetWindowTextA(Item(build, kDataBuildDays), c.days);
        ::SetWindowTextA(Item(build, kDataBuildFile), output.c_str());
        Click(build, kDataBuildRun);
        if (c.box != nullptr) {
            // Comparing whole vectors also rules out a second box.
            EXPECT_EQ(std::vector<std::string>{c.box}, boxes);
            EXPECT_TRUE(frame.requests.empty());
            EXPECT_FALSE(SheetClosePosted()) << "the sheet stays open";
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        ASSERT_EQ(frame.requests.size(), 1u);
        const SeenRequest& seen = frame.requests[0];
        EXPECT_EQ(seen.wParam, 5u);
        // The hand-over bit is left out of the comparison; the remaining bits must be 0x0800 and
        // nothing else.
        EXPECT_EQ(seen.flags & ~kDataJobHandOver, 0x0800);
        EXPECT_EQ(seen.first, c.first);
        EXPECT_EQ(seen.second, c.second);
        // 0 for daily bars, 1 for five-minute bars.
        EXPECT_EQ(seen.value22, c.type);
        EXPECT_EQ(seen.value18, 0u);
        EXPECT_EQ(seen.jobText, output);
        // One row was ticked, and the range was already filled with its securities when the
        // request arrived.
        EXPECT_EQ(seen.rangeSize, 3) << "the three A shares";
        EXPECT_TRUE(SheetClosePosted());
    }
}

TEST_F(DataManageSheetTest, ExistingFileIsReplacedOnlyAfterYes)
{
    const std::string output = folder.File("old.kvt");
    MarketTempFolder::WriteBytes(output, "old");
    build->SetRowTicked(RowOf("A股"), true);
    ::SetWindowTextA(Item(build, kDataBuildFile), output.c_str());
    boxAnswer = IDNO;
    // A "no" leaves the tick and the path in place, so the same click can be repeated below with
    // the other answer.
    Click(build, kDataBuildRun);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "指定文件: " + output + " 已经存在，如果继续，文件将被覆盖，继续吗？");
    EXPECT_TRUE(frame.requests.empty());
    boxAnswer = IDYES;
    Click(build, kDataBuildRun);
    EXPECT_EQ(frame.requests.size(), 1u);
    EXPECT_EQ("old", MarketTempFolder::ReadBytes(output)) << "the page writes nothing itself";
}

TEST_F(DataManageSheetTest, EmptyOutputAsksForAFile)
{
    build->SetRowTicked(RowOf("A股"), true);
    // With no file named, the run button opens the save picker. chosenFile is still empty, so the
    // picker counts as cancelled and no request is sent.
    Click(build, kDataBuildRun);
    ASSERT_EQ(fileAsks.size(), 1u);
    EXPECT_EQ(fileAsks[0], "save 保存到数据文件|睿投宝典数据 (*.kvt,*.day,*.nmn,*.dat,*.dad,*.zip)|"
                           "*.kvt;*.day;*.nmn;*.dat;*.dad;*.zip|所有文件 (*.*)|*.*||");
    EXPECT_TRUE(frame.requests.empty()) << "cancelled";
    // The cancel left the edit empty, so the second click asks again, and this time the answer
    // becomes the job's file.
    chosenFile = folder.File("chosen.kvt");
    Click(build, kDataBuildRun);
    ASSERT_EQ(frame.requests.size(), 1u);
    EXPECT_EQ(frame.requests[0].jobText, chosenFile);
}

TEST_F(DataManageSheetTest, AddedSecuritiesAreRowsAndJoinTheRangeOnce)
{
    const int before = build->RowCount();
    AddStock(0x1101, "600000");
    AddStock(0x1101, "600000");
    AddStock(0x1201, "000001");
    ASSERT_EQ(build->RowCount(), before + 3) << "the same stock twice gives two rows";
    // Added rows go after the categories, so the first of them has the old row count as its index.
    // RowOf stops at the first of the two equal rows. They arrive ticked.
    EXPECT_EQ(RowOf("浦发银行"), before);
    EXPECT_TRUE(build->IsRowTicked(before));
    build->SetRowTicked(RowOf("A股"), true);
    ::SetWindowTextA(Item(build, kDataBuildFile), folder.File("x.kvt").c_str());
    Click(build, kDataBuildRun);
    ASSERT_EQ(frame.requests.size(), 1u);
    // The category gives 600000, 600001 and 600004. The two added rows for 600000 repeat one of
    // these and 000001 is new, so 3 + 1 = 4.
    EXPECT_EQ(frame.requests[0].rangeSize, 4) << "three A shares, 600000 once, and Shenzhen 000001";
    std::vector<std::string> keys;
    for (INT_PTR i = 0; i < RangeStockArray().GetSize(); ++i) {
        const auto* stock = static_cast<const StockEntry*>(RangeStockArray()[i]);
        keys.push_back(std::to_string(stock->key.type) + stock->key.GetCode().GetString());
    }
    // The type is printed in decimal: 4353 is 0x1101 and 4609 is 0x1201. The category's stocks
    // come first, the added ones after them.
    EXPECT_EQ(keys, (std::vector<std::string>{"4353600000", "4353600001", "4353600004", "4609000001"}));
    // The export reads the same securities, kept apart from the shared range.
    const std::vector<const StockEntry*> kept = GetBuildSelection();
    // Emptying the shared range shows that the kept list does not depend on it. Its pointers still
    // lead to market entries, so it can be read only while the markets are registered.
    RangeStockArray().RemoveAll();
    ASSERT_EQ(kept.size(), 4u);
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(std::to_string(kept[i]->key.type) + kept[i]->key.GetCode().GetString(), keys[i]);

    // Without an active frame the wizard's answer adds nothing.
    services.frame = nullptr;
    AddStock(0x1101, "600001");
    EXPECT_EQ(build->RowCount(), before + 3);
}

// The message carries a pointer, and one from another process would refer to that process's
// memory. The page therefore has to drop a message it cannot trace to this process before it reads
// the stock.
TEST_F(DataManageSheetTest, AStockFromAnotherProcessIsNotRead)
{
    const int before = build->RowCount();
    DragStockInfo info;
    StockKey key = MakeKey(0x1101, "600000");
    info.SetCode(&key);
    // Not entered in the register of messages in flight: as though another process sent it.
    ::SendMessageA(build->m_hWnd, ::RegisterWindowMessageA("Compile Drag Data"), 4096, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(build->RowCount(), before);
}

TEST_F(DataManageSheetTest, InstallRequestsAsTheFrameReadsThem)
{
    // The install page has index 1; its controls are looked up once it is active.
    ASSERT_TRUE(sheet->SetActivePage(1));
    CDataSetupData* setup = sheet->GetSetupPage();
    ASSERT_NE(setup->GetSafeHwnd(), nullptr);
    const HWND combo = Item(setup, kDataSetupFormat);
    // Format 0 browses for a file and format 1 for a folder. The flags share 0x08 and differ in
    // the other bit: 0x28 is 0x20 + 0x08 and 0x48 is 0x40 + 0x08.
    struct Case {
        int format;
        uint16_t flags;
        const char* browse;
    } cases[] = {{0, 0x28, "查找文件..."}, {1, 0x48, "查找路径..."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        frame.requests.clear();
        ::SendMessageA(combo, CB_SETCURSEL, c.format, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the page is told by hand; the caption of the
        // browse button changes in answer to this.
        setup->SendMessage(WM_COMMAND, MAKEWPARAM(kDataSetupFormat, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        char text[64] = {};
        ::GetWindowTextA(Item(setup, kDataSetupBrowse), text, sizeof text);
        EXPECT_STREQ(text, c.browse);
        ::SetWindowTextA(Item(setup, kDataSetupPath), "C:\\data\\source");
        Click(setup, kDataSetupInstall);
        ASSERT_EQ(frame.requests.size(), 1u);
        const SeenRequest& seen = frame.requests[0];
        EXPECT_EQ(seen.wParam, 4u);
        EXPECT_EQ(seen.flags & ~kDataJobHandOver, c.flags);
        EXPECT_EQ(seen.text, "C:\\data\\source");
        // The format index comes first, and the last byte is 255 for both formats.
        EXPECT_EQ(seen.options, (std::vector<uint8_t>{static_cast<uint8_t>(c.format), 0, 0, 255}));
        EXPECT_EQ(seen.value14, 0u);
        EXPECT_EQ(seen.value18, 0u);
        // Also removes the close, so the sheet is still open for the second format.
        EXPECT_TRUE(SheetClosePosted());
    }
}

TEST_F(DataManageSheetTest, InstallPageBrowsesForAnEmptyPathAndKeepsTheFolderOnCancel)
{
    ASSERT_TRUE(sheet->SetActivePage(1));
    CDataSetupData* setup = sheet->GetSetupPage();
    // The path is still empty and the format is the first one, so this click opens the file
    // picker. It is cancelled, which sends nothing and keeps the sheet open.
    Click(setup, kDataSetupInstall);
    ASSERT_EQ(fileAsks.size(), 1u);
    EXPECT_EQ(fileAsks[0], "open 打开数据文件|睿投宝典格式数据 (*.kvt,*.day,*.nmn,*.dat,*.dad,*.zip)|"
                           "*.kvt;*.day;*.nmn;*.dat;*.dad;*.zip|所有文件 (*.*)|*.*||");
    EXPECT_TRUE(frame.requests.empty());
    EXPECT_FALSE(SheetClosePosted());

    const HWND combo = Item(setup, kDataSetupFormat);
    ::SendMessageA(combo, CB_SETCURSEL, 1, 0);
    setup->SendMessage(WM_COMMAND, MAKEWPARAM(kDataSetupFormat, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    ::SetWindowTextA(Item(setup, kDataSetupPath), "C:\\kept");
    // With the second format the browse button asks for a folder. chosenFolder is still empty, so
    // this counts as a cancel and the edit must keep its text.
    Click(setup, kDataSetupBrowse);
    EXPECT_EQ(folderAsks, 1);
    char text[64] = {};
    ::GetWindowTextA(Item(setup, kDataSetupPath), text, sizeof text);
    EXPECT_STREQ(text, "C:\\kept");
    chosenFolder = "D:\\zu\\";
    Click(setup, kDataSetupBrowse);
    ::GetWindowTextA(Item(setup, kDataSetupPath), text, sizeof text);
    EXPECT_STREQ(text, "D:\\zu\\");
}

TEST_F(DataManageSheetTest, NoActiveFrameSendsNothingButCloses)
{
    services.frame = nullptr;
    build->SetRowTicked(RowOf("A股"), true);
    ::SetWindowTextA(Item(build, kDataBuildFile), folder.File("y.kvt").c_str());
    Click(build, kDataBuildRun);
    EXPECT_TRUE(frame.requests.empty());
    // A refused input keeps the sheet open, but a missing frame does not: the input was accepted,
    // there was just nobody to send it to.
    EXPECT_TRUE(SheetClosePosted());
}

namespace {

// Counts the blocks in use on the process's default heap. The lock keeps other threads from
// changing the heap during the walk, and it is released before the count is returned.
size_t BusyHeapBlocks()
{
    size_t busy = 0;
    HANDLE heap = ::GetProcessHeap();
    ::HeapLock(heap);
    // HeapWalk begins at the start of the heap when lpData is null, so the entry has to be zeroed
    // first.
    PROCESS_HEAP_ENTRY entry{};
    while (::HeapWalk(heap, &entry))
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
            ++busy;
    ::HeapUnlock(heap);
    return busy;
}

}  // namespace

TEST(DataManageSheet, EnterKeepsTheSheetAndExitClosesIt)
{
    bool visibleAfterEnter = false, okHidden = false;
    std::string cancelText;
    // RunDataManageSheet does not return until the sheet closes, so the open sheet is examined in
    // this callback, which leaves its findings in the variables above.
    ModalCloser closer("数据管理", [&](HWND sheet) {
        okHidden = !::IsWindowVisible(::GetDlgItem(sheet, IDOK));
        char text[32] = {};
        ::GetWindowTextA(::GetDlgItem(sheet, IDCANCEL), text, sizeof text);
        cancelText = text;
        ::SendMessageA(sheet, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        ::SendMessageA(sheet, DM_GETDEFID, 0, 0);
        // Read after IDOK, the command that Enter causes, and before the exit click, so it shows
        // that IDOK alone leaves the sheet open.
        visibleAfterEnter = ::IsWindow(sheet) && ::IsWindowVisible(sheet);
        ::SendMessageA(::GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(RunDataManageSheet(nullptr), IDCANCEL);
    // Shows that the callback ran; otherwise the values below would just be the initial ones.
    EXPECT_TRUE(closer.Acted());
    EXPECT_TRUE(visibleAfterEnter);
    EXPECT_TRUE(okHidden);
    EXPECT_EQ(cancelText, "退出");
}

TEST(DataManageSheet, PagesGoWithTheSheet)
{
    // One full life of a sheet, from construction to the destroyed window. The object is local, so
    // its pages must be gone when the lambda returns.
    auto cycle = [] {
        CDownloadData sheet("数据管理", nullptr, 0);
        sheet.AddPages();
        if (sheet.Create(nullptr, WS_POPUP | WS_CAPTION))
            sheet.DestroyWindow();
    };
    for (int i = 0; i < 20; ++i)
        cycle();  // whatever is made once
    const size_t before = BusyHeapBlocks();
    for (int i = 0; i < 200; ++i)
        cycle();
    const size_t after = BusyHeapBlocks();
    // A single block left behind by each of the 200 cycles gives before + 200, which already fails
    // this strict comparison, while a few unrelated blocks still pass.
    EXPECT_LT(after, before + 200) << "every cycle leaves blocks behind";
}

namespace {

CString g_chosenFolder;
std::vector<std::string> g_folderTitles;
// Answers in place of the folder picker. It is a plain function without captures, so the folder to
// return and the titles asked for pass through the two variables above; an empty folder means a
// cancel.
CString ChooseRecorded(LPCSTR title)
{
    g_folderTitles.emplace_back(title);
    return g_chosenFolder;
}

}  // namespace

TEST(DataDownPath, FoldersAndOptionsComeBackOnOk)
{
    const auto previous = CDataDownPath::SetFolderChooser(&ChooseRecorded);
    g_folderTitles.clear();
    CDataDownPath dialog;
    // Filled before DoModal, which shows the record in the controls; the same record is read again
    // after OK.
    dialog.m_settings.todayFolder = "C:\\today\\";
    dialog.m_settings.afterCloseFolder = "C:\\after\\";
    dialog.m_settings.noTodaySupplement = 1;
    dialog.m_settings.bigTrend = 1;
    bool initial = false;
    std::string afterCancel;
    ModalCloser closer("数据路径", [&](HWND window) {
        initial = ::IsDlgButtonChecked(window, kDataDownPathNoToday) == BST_CHECKED &&
                  ::IsDlgButtonChecked(window, kDataDownPathBigTrend) == BST_CHECKED &&
                  ::IsDlgButtonChecked(window, kDataDownPathTicks) == BST_UNCHECKED;
        // A cancelled picker leaves the edit as it was; a chosen folder replaces it.
        g_chosenFolder = "";
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(kDataDownPathChooseToday, BN_CLICKED), 0);
        char text[64] = {};
        ::GetDlgItemTextA(window, kDataDownPathToday, text, sizeof text);
        afterCancel = text;
        g_chosenFolder = "D:\\after\\";
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(kDataDownPathChooseAfterClose, BN_CLICKED), 0);
        ::CheckDlgButton(window, kDataDownPathTicks, BST_CHECKED);
        ::CheckDlgButton(window, kDataDownPathBigTrend, BST_UNCHECKED);
        ::CheckDlgButton(window, kDataDownPathForward, BST_CHECKED);
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Put back before the ASSERT below, which would leave the test on failure and skip it.
    CDataDownPath::SetFolderChooser(previous);
    ASSERT_TRUE(closer.Acted());
    EXPECT_TRUE(initial) << "the record's options are shown";
    EXPECT_EQ(afterCancel, "C:\\today\\");
    // Two titles, so the cancelled pick was asked for as well.
    EXPECT_EQ(g_folderTitles, (std::vector<std::string>{"请选择目录。", "请选择目录。"}));
    EXPECT_STREQ(dialog.m_settings.todayFolder, "C:\\today\\");
    EXPECT_STREQ(dialog.m_settings.afterCloseFolder, "D:\\after\\");
    // The options cover each way a box can go: forward and tickData are switched on,
    // noTodaySupplement stays on, bigTrend is switched off and byteOrder stays off.
    EXPECT_EQ(dialog.m_settings.forward, 1);
    EXPECT_EQ(dialog.m_settings.noTodaySupplement, 1);
    EXPECT_EQ(dialog.m_settings.tickData, 1);
    EXPECT_EQ(dialog.m_settings.byteOrder, 0);
    EXPECT_EQ(dialog.m_settings.bigTrend, 0);
}
