// The alert manager under the virtual display, with a test host as the main program.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>
#include "datastore/SharedQuoteArea.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/manager/DlgIndicatorNote.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/screening/AlarmCondition.h"
#include "formulaui/screening/AlarmQuotes.h"
#include "formulaui/screening/DlgAlarmAnalysis.h"
#include "formulaui/screening/DlgAlarmMan.h"
#include "formulaui/screening/DlgAlarmParamSet.h"
#include "formulaui/screening/DlgAlarmSet.h"
#include "formulaui/screening/ScreeningTools.h"
#include "formulaui/screening/tests/ScreeningFixture.h"
#include "shared/market/StockEntry.h"

namespace {

using namespace screening_test;

// Gives the folder that each test's window keeps its alert files in. The path ends in a backslash
// so that file names can be appended directly. The result of CreateDirectoryA is not looked at, so
// a folder left by an earlier test is simply used again, which is why SetUp deletes the files in
// it.
std::string TempFolder() {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "alarm146_setting\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// Builds one alert window per test, as a child of the fixture's manager_, and answers the messages
// it sends to the main program. Tests name stocks by their index in stocks_ and alerts by the
// order in which they were added.
class AlarmManagerTest : public ScreeningFixture {
protected:
    void SetUp() override {
        ScreeningFixture::SetUp();
        // The order is fixed because the tests use the indexes: 0 is 600000, while 1 and 2 share
        // the code 000001 and differ only in market type, 0x1201 against 0x1101. Code that
        // compares stocks by code alone would fail on that pair.
        for (auto [type, code] : {std::pair<MarketType, const char*>{0x1101, "600000"}, {0x1201, "000001"}, {0x1101, "000001"}}) {
            auto entry = std::make_unique<StockEntry>();
            entry->key.type = type;
            entry->key.SetCode(code);
            stocks_.push_back(std::move(entry));
        }
        // The folder outlives a test, so the stored conditions and hits are deleted before the
        // window is created. Otherwise the alerts of one test could turn up in the next and shift
        // the row numbers.
        folder_ = TempFolder();
        ::DeleteFileA((folder_ + kAlarmConditionFile).c_str());
        ::DeleteFileA((folder_ + kAlarmInfoFile).c_str());
        // Deleted beforehand so that finding the file later proves that this window wrote it.
        codeList_ = std::string(GetFolderPath(kFolderDownloadDataTemp).GetString()) + "CodeList\\CodeList.css";
        ::DeleteFileA(codeList_.c_str());
        // Plays the main program. The code picks the service and the value is usually a pointer
        // passed as a number; codes not handled here answer 0. The lambda captures this, so it is
        // usable only while the fixture object lives.
        MainAnswers() = [this](WPARAM code, LPARAM value) -> LRESULT {
            // Looks a stock up by its full key, type and code. The answer is a pointer that
            // stocks_ still owns, or 0 when no entry matches.
            if (code == 19) {
                const auto* key = reinterpret_cast<const StockKey*>(value);
                for (auto& s : stocks_)
                    if (s->key == *key) return reinterpret_cast<LRESULT>(s.get());
                return 0;
            }
            // The task pointers are copied out during the call, so that a test can compare them
            // afterwards even if the sender's array has changed. Only the pointers are copied, not
            // the records they point to.
            if (code == 25) {
                const auto* tasks = reinterpret_cast<const CPtrArray*>(value);
                std::vector<void*> list;
                for (INT_PTR i = 0; i < tasks->GetSize(); ++i) list.push_back(tasks->GetAt(i));
                handed_.push_back(list);
            }
            if (code == 81) return codeListAnswer_;
            return 0;
        };
        // The editor is static and shared by all windows, so it is cleared here as well as in
        // TearDown. A lambda set by one test must not answer for another.
        CDlgAlarmMan::SetAlertEditor(nullptr);
        // The window gets the address of slot_, and TearDown goes by slot_ rather than alarms_
        // when it decides whether there is still a window to destroy.
        alarms_ = new CDlgAlarmMan(manager_, &slot_, folder_.c_str());
        slot_ = alarms_;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // window that was not created.
        ASSERT_TRUE(alarms_->Create(kAlarmManTemplate, manager_));
    }
    // The window goes first, while its parent and the message answers of the base fixture are
    // still there. The base fixture is torn down last.
    void TearDown() override {
        if (slot_ != nullptr) slot_->DestroyWindow();
        CDlgAlarmMan::SetAlertEditor(nullptr);
        // The running state is global and would outlast the window, so a test that ends in the
        // middle of a run must not pass it on.
        SetAlarmRunning(false);
        ScreeningFixture::TearDown();
    }

    // Makes an alert with one formula condition. The flags go in unchanged, and stocks holds
    // indexes into stocks_. The alert's stock list borrows the entries, whereas release() gives up
    // the condition item to the alert.
    std::unique_ptr<AlarmCondition> Alert(const char* name, uint16_t flags, std::initializer_list<int> stocks) {
        auto alert = std::make_unique<AlarmCondition>();
        alert->name = name;
        alert->flags = flags;
        for (int i : stocks) alert->stocks.Add(stocks_[static_cast<size_t>(i)].get());
        auto item = std::make_unique<UnionItem>();
        item->m_formulaName = "阳线";
        item->m_formulaKind = 2;
        alert->SetSingle(item.release());
        return alert;
    }
    // Ticks the row through the list control itself, so the window learns of it by the control's
    // notification, as it would from a user's click.
    void Check(int row) { ListView_SetCheckState(alarms_->AlertList().m_hWnd, row, TRUE); }
    // Picks the service requests out of everything sent to the main program, as pairs of code and
    // value in the order sent. Tests clear SentToMain() first when they want positions counted
    // from a certain action.
    std::vector<std::pair<WPARAM, LPARAM>> Services() const {
        std::vector<std::pair<WPARAM, LPARAM>> codes;
        for (const Sent& s : SentToMain())
            if (s.message == g_msgCompileData) codes.emplace_back(s.code, s.value);
        return codes;
    }
    // Neither the alert index nor the flags are checked against the window, so a test can also
    // build a hit for an alert that does not exist. The stock is given by key, not by pointer.
    AlertHit Hit(int index, int stock) {
        AlertHit hit;
        hit.alertIndex = index;
        hit.stock = stocks_[static_cast<size_t>(stock)]->key;
        return hit;
    }

    std::vector<std::unique_ptr<StockEntry>> stocks_;
    std::string folder_;
    std::string codeList_;
    // The answer to code 81. With 1 a run can start; a test sets 0 to see it refused.
    LRESULT codeListAnswer_ = 1;
    // One inner list for each time tasks are handed over with code 25, so the outer size tells how
    // often that happened.
    std::vector<std::vector<void*>> handed_;
    CDlgAlarmMan* alarms_ = nullptr;
    CDlgAlarmMan* slot_ = nullptr;
};

TEST_F(AlarmManagerTest, StartUpRegistersTheWindowAndWritesTheCodeList) {
    const auto codes = Services();
    ASSERT_FALSE(codes.empty());
    // The messages sent during SetUp are still recorded here. The first service request must be 28
    // and carry the window's own handle.
    EXPECT_EQ(28u, codes.front().first);
    EXPECT_EQ(reinterpret_cast<LPARAM>(alarms_->m_hWnd), codes.front().second);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(codeList_.c_str()));
}

TEST_F(AlarmManagerTest, HitsAreFiledOncePerStockAndAlert) {
    // The two alerts differ in bit 0x0008: 0x400E has it and 0x4006 does not. That bit decides
    // below whether an alert goes on running after a hit.
    alarms_->AddAlert(Alert("阳线系统", 0x400E, {0, 1, 2}));
    alarms_->AddAlert(Alert("一次", 0x4006, {0}));
    Check(0);
    Check(1);
    alarms_->StartOrStop();
    ASSERT_TRUE(IsAlarmRunning());
    AlertHit first = Hit(0, 0);
    const LRESULT flags = alarms_->HandleRequest(0, reinterpret_cast<LPARAM>(&first));
    // The answer is the alert's flags with 0x8000 added, here 0xC00E.
    EXPECT_EQ(0x400E | 0x8000, flags);
    EXPECT_EQ(1, alarms_->HitList().GetItemCount());
    EXPECT_EQ(CString("阳线系统"), first.text);
    EXPECT_EQ(std::string("阳线系统"), alarms_->HitList().GetItemText(0, 1).GetString());
    // The same stock and alert once more: the answer is unchanged, but no second hit is filed.
    AlertHit again = Hit(0, 0);
    EXPECT_EQ(flags, alarms_->HandleRequest(0, reinterpret_cast<LPARAM>(&again)));
    EXPECT_EQ(1u, alarms_->Hits().size());
    // Shanghai's 000001 and Shenzhen's 000001 are two stocks.
    AlertHit shenzhen = Hit(0, 1), shanghai = Hit(0, 2);
    alarms_->HandleRequest(0, reinterpret_cast<LPARAM>(&shenzhen));
    alarms_->HandleRequest(0, reinterpret_cast<LPARAM>(&shanghai));
    EXPECT_EQ(3u, alarms_->Hits().size());
    // Column 3 of the alert list counts the alert's hits: one for each of the three stocks, with
    // the repeat left out.
    EXPECT_EQ(std::string("3"), alarms_->AlertList().GetItemText(0, 3).GetString());
    // Without keep watching the alert stops running.
    AlertHit once = Hit(1, 0);
    // The first hit ends this alert's run, so the answer lacks 0x8000 and kAlarmRunning is cleared
    // in the alert itself.
    const LRESULT onceFlags = alarms_->HandleRequest(0, reinterpret_cast<LPARAM>(&once));
    EXPECT_EQ(0, onceFlags & 0x8000);
    EXPECT_EQ(0, onceFlags & 0x0008);
    EXPECT_EQ(0, alarms_->Alerts()[1]->flags & kAlarmRunning);
    EXPECT_EQ(-1, alarms_->HandleRequest(0, 0));
    // With two alerts the valid indexes are 0 and 1, so 2 is the first one outside. It answers -1,
    // as a null record does, and files nothing: the count stays at three hits plus one.
    AlertHit outside = Hit(2, 0);
    EXPECT_EQ(-1, alarms_->HandleRequest(0, reinterpret_cast<LPARAM>(&outside)));
    EXPECT_EQ(4u, alarms_->Hits().size());
}

TEST_F(AlarmManagerTest, TheProgressCaptionFollowsTheArea) {
    // The test writes straight into the shared area, so that area must be open before anything
    // else is tried.
    ASSERT_TRUE(SharedQuoteArea::IsOpen());
    SharedQuoteArea::SetCounter(2);
    // The key serves only to put the code into the buffer form that SetLastStock takes.
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    SharedQuoteArea::SetLastStock(key.code);
    // Request 50 carries no value. The window reads the counter and last stock from the shared
    // area: with a counter of 2 it names the stock, and with 0 it reports that the update is
    // finished.
    alarms_->HandleRequest(50, 0);
    char caption[128] = {};
    ::GetWindowTextA(alarms_->m_hWnd, caption, sizeof caption);
    EXPECT_EQ(std::string("正在更新数据:600000"), caption);
    SharedQuoteArea::SetCounter(0);
    alarms_->HandleRequest(50, 0);
    ::GetWindowTextA(alarms_->m_hWnd, caption, sizeof caption);
    EXPECT_EQ(std::string("已完成更新"), caption);
}

TEST_F(AlarmManagerTest, RequestsAnswerAsTheTableSays) {
    alarms_->AddAlert(Alert("Alpha", 0x000E, {0}));
    // Requests that take a name expect the address of a string pointer, not the string itself, so
    // the names need variables of their own. The lower case checks that "alpha" finds "Alpha".
    const char* alpha = "alpha";
    const char* none = "nobody";
    const char* empty = "";
    EXPECT_EQ(-1, alarms_->HandleRequest(1, reinterpret_cast<LPARAM>(stocks_[1].get())));  // no current alert
    // Request 1 needs a current alert and fails with -1 until this call has made one current.
    EXPECT_EQ(1, alarms_->HandleRequest(3, 0));
    // Request 1 answers 0 when the stock was added, 1 when it was already listed and -1 for a null
    // stock. The list therefore ends with two entries: the one it began with and this one.
    EXPECT_EQ(0, alarms_->HandleRequest(1, reinterpret_cast<LPARAM>(stocks_[1].get())));
    EXPECT_EQ(1, alarms_->HandleRequest(1, reinterpret_cast<LPARAM>(stocks_[1].get())));
    EXPECT_EQ(-1, alarms_->HandleRequest(1, 0));
    EXPECT_EQ(2, alarms_->Alerts()[0]->stocks.GetSize());
    // Looking up a name has three outcomes: 1 for a known name, 0 for an unknown one and -1 when
    // the name is empty or the record null.
    EXPECT_EQ(1, alarms_->HandleRequest(4, reinterpret_cast<LPARAM>(&alpha)));
    EXPECT_EQ(0, alarms_->HandleRequest(4, reinterpret_cast<LPARAM>(&none)));
    EXPECT_EQ(-1, alarms_->HandleRequest(4, reinterpret_cast<LPARAM>(&empty)));
    EXPECT_EQ(-1, alarms_->HandleRequest(4, 0));
    // Request 8 switches the named alert on and request 9 switches it off again. Switching off
    // must clear the running bit too, not just the active one.
    EXPECT_EQ(1, alarms_->HandleRequest(8, reinterpret_cast<LPARAM>(&alpha)));
    EXPECT_NE(0, alarms_->Alerts()[0]->flags & kAlarmActive);
    EXPECT_EQ(1, alarms_->HandleRequest(9, reinterpret_cast<LPARAM>(&alpha)));
    EXPECT_EQ(0, alarms_->Alerts()[0]->flags & (kAlarmActive | kAlarmRunning));
    EXPECT_EQ(0, alarms_->HandleRequest(8, reinterpret_cast<LPARAM>(&none)));
    EXPECT_EQ(1, alarms_->HandleRequest(5, 0));
    EXPECT_TRUE(::IsWindowVisible(alarms_->m_hWnd));
    EXPECT_EQ(1, alarms_->HandleRequest(77, 0));
    // Request 2 opens the settings for a new alert with the stock in its list.
    CDlgAlarmMan::SetAlertEditor([](CDlgAlarmMan*, AlarmCondition* alert, StockEntry* stock, bool isNew, CString*) -> INT_PTR {
        // Stands in for the settings dialog. The name shows which way it was called, and IDOK has
        // the window accept the result.
        alert->name = isNew ? "Beta" : "edited";
        if (stock != nullptr) alert->stocks.Add(stock);
        return IDOK;
    });
    EXPECT_EQ(1, alarms_->HandleRequest(2, reinterpret_cast<LPARAM>(stocks_[2].get())));
    ASSERT_EQ(2u, alarms_->Alerts().size());
    EXPECT_EQ(stocks_[2].get(), alarms_->Alerts()[1]->stocks.GetAt(0));
    // Every change is on disk at once.
    std::vector<std::unique_ptr<AlarmCondition>> stored;
    // The file is read back separately from the window, so both alerts must already be stored
    // while the window is still open.
    ReadAlarmConditionFile((folder_ + kAlarmConditionFile).c_str(), nullptr, stored);
    EXPECT_EQ(2u, stored.size());
}

TEST_F(AlarmManagerTest, AnalysisListsTheHitsOfEveryAlertOrOfTheOneAsked) {
    alarms_->AddAlert(Alert("阳线系统", 0x400E, {0, 1}));
    alarms_->AddAlert(Alert("MACD", 0x400E, {2}));
    Check(0);
    Check(1);
    alarms_->StartOrStop();
    // The hits arrive for alerts 0, 1, 0. Hit order thus differs from alert order, and a list
    // grouped by alert would be noticed.
    AlertHit first = Hit(0, 0), second = Hit(1, 2), third = Hit(0, 1);
    // Only the first hit carries values and a description. The value 10.5 must appear as "10.50",
    // and the other two rows must stay blank in that column.
    first.values = {10.5, 11.25};
    // A list cell holds one line, so the line break is expected to come out as a semicolon.
    first.description = "DIF上穿\nDEA";
    for (AlertHit* hit : {&first, &second, &third}) alarms_->HandleRequest(0, reinterpret_cast<LPARAM>(hit));
    ASSERT_EQ(3u, alarms_->Hits().size());

    struct Seen {
        std::vector<std::string> codes, alerts, firstValues, descriptions;
        std::string alertBox;
    };
    std::vector<Seen> seen;
    // The dialog is modal, so Click returns only after it has closed. Its texts must be copied
    // while it is open, which this callback does for every opening.
    ModalWatch watch("预警分析", [&](HWND dialog) {
        const HWND list = ::GetDlgItem(dialog, CDlgAlarmAnalysis::kList);
        Seen s{ListColumn(list, 0), ListColumn(list, 1), ListColumn(list, 3), ListColumn(list, 6), Text(dialog, CDlgAlarmAnalysis::kAlertBox)};
        seen.push_back(s);
    });
    // 选股分析: every hit in hit order, with its values and description.
    Click(alarms_->m_hWnd, CDlgAlarmMan::kAnalysis);
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ(seen[0].codes, (std::vector<std::string>{"600000", "000001", "000001"}));
    EXPECT_EQ(seen[0].alerts, (std::vector<std::string>{"阳线系统", "MACD", "阳线系统"}));
    EXPECT_EQ(seen[0].firstValues, (std::vector<std::string>{"10.50", "", ""}));
    EXPECT_EQ(seen[0].descriptions[0], "DIF上穿;DEA");
    EXPECT_EQ(seen[0].alertBox, "所有条件");
    // Request 7: that alert's hits only, its name chosen; a null record opens nothing.
    const char* macd = "macd";
    EXPECT_EQ(1, alarms_->HandleRequest(7, reinterpret_cast<LPARAM>(&macd)));
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(seen[1].alerts, (std::vector<std::string>{"MACD"}));
    EXPECT_EQ(seen[1].codes, (std::vector<std::string>{"000001"}));
    EXPECT_EQ(seen[1].alertBox, "MACD");
    // The null record must open no dialog, so the watch still counts two openings: the button's
    // and the named request's.
    EXPECT_EQ(0, alarms_->HandleRequest(7, 0));
    EXPECT_EQ(2, ModalWatch::Opened());
}

TEST_F(AlarmManagerTest, SettingsWithoutACurrentAlertAsksForOne) {
    // Cleared first so that the count below covers only the box raised by this click.
    MessageBoxAnswer::Clear();
    Click(alarms_->m_hWnd, CDlgAlarmMan::kSettings);
    ASSERT_EQ(1u, MessageBoxAnswer::Texts().size());
    EXPECT_EQ("请先选择一个预警条件!", MessageBoxAnswer::Texts()[0]);
}

TEST_F(AlarmManagerTest, StartHandsTheCheckedTasksAndStopEndsTheRun) {
    alarms_->AddAlert(Alert("A", 0x400E, {0}));
    alarms_->AddAlert(Alert("B", 0x400E, {1}));
    alarms_->AddAlert(Alert("C", 0x400E, {2}));
    Check(0);
    Check(2);
    SentToMain().clear();
    Click(alarms_->m_hWnd, CDlgAlarmMan::kRun);
    auto codes = Services();
    ASSERT_GE(codes.size(), 2u);
    // The code list is asked for before the tasks are handed over, since its answer can still
    // prevent the run.
    EXPECT_EQ(81u, codes[0].first);
    EXPECT_EQ(25u, codes[1].first);
    ASSERT_EQ(1u, handed_.size());
    // Only the ticked rows are handed over. Tasks() holds a record for B at index 1 as well, but
    // the list goes from A to C.
    ASSERT_EQ(2u, handed_[0].size());
    EXPECT_EQ(alarms_->Tasks().GetAt(0), handed_[0][0]);
    EXPECT_EQ(alarms_->Tasks().GetAt(2), handed_[0][1]);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(alarms_->m_hWnd, CDlgAlarmMan::kSettings)));
    EXPECT_EQ(std::string("关闭选股"), Text(alarms_->m_hWnd, CDlgAlarmMan::kRun));
    EXPECT_EQ(std::string("选股中..."), alarms_->AlertList().GetItemText(0, 4).GetString());
    // A new alert during the run: the scan stops before the tasks are rebuilt, then the new
    // running tasks are handed.
    SentToMain().clear();
    handed_.clear();
    // D is not ticked, so the list handed over again still has two tasks.
    alarms_->AddAlert(Alert("D", 0x400E, {0}));
    codes = Services();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ((std::pair<WPARAM, LPARAM>{26, 0}), codes[0]);
    EXPECT_EQ(26u, codes[1].first);
    EXPECT_EQ(25u, codes[2].first);
    ASSERT_EQ(1u, handed_.size());
    ASSERT_EQ(2u, handed_[0].size());
    // Tasks() is read anew because adding the alert rebuilt the records; pointers kept from the
    // first start would not do for this comparison.
    EXPECT_EQ(alarms_->Tasks().GetAt(0), handed_[0][0]);
    SentToMain().clear();
    // The same button ends the run. The scan is stopped with 26 before 29 is sent, both with the
    // value 0.
    Click(alarms_->m_hWnd, CDlgAlarmMan::kRun);
    codes = Services();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ((std::pair<WPARAM, LPARAM>{26, 0}), codes[0]);
    EXPECT_EQ((std::pair<WPARAM, LPARAM>{29, 0}), codes[1]);
    EXPECT_FALSE(IsAlarmRunning());
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(alarms_->m_hWnd, CDlgAlarmMan::kSettings)));
    for (INT_PTR i = 0; i < alarms_->Tasks().GetSize(); ++i)
        EXPECT_EQ(0, static_cast<AlertRecord*>(alarms_->Tasks().GetAt(i))->enabled);
}

TEST_F(AlarmManagerTest, NoCodeListStartsNothing) {
    alarms_->AddAlert(Alert("A", 0x400E, {0}));
    Check(0);
    // The main program now answers 0 to code 81. The start must give up there: no tasks go out,
    // the run state stays off and the button keeps its start caption.
    codeListAnswer_ = 0;
    Click(alarms_->m_hWnd, CDlgAlarmMan::kRun);
    EXPECT_TRUE(handed_.empty());
    EXPECT_FALSE(IsAlarmRunning());
    EXPECT_EQ(std::string("启动选股"), Text(alarms_->m_hWnd, CDlgAlarmMan::kRun));
}

TEST_F(AlarmManagerTest, ClosingHidesMarksHitsSeenAndSavesTheAlerts) {
    alarms_->AddAlert(Alert("A", 0x400E, {0}));
    Check(0);
    alarms_->StartOrStop();
    AlertHit hit = Hit(0, 0);
    alarms_->HandleRequest(0, reinterpret_cast<LPARAM>(&hit));
    // Bit 0 of kind marks a hit not yet seen. Closing the window clears it but leaves the hit in
    // the list.
    ASSERT_EQ(1, alarms_->Hits()[0]->kind & 1);
    // Shown first, so that the hidden state after the click is due to the close button.
    alarms_->ShowWindow(SW_SHOW);
    Click(alarms_->m_hWnd, CDlgAlarmMan::kClose);
    EXPECT_FALSE(::IsWindowVisible(alarms_->m_hWnd));
    EXPECT_EQ(0, alarms_->Hits()[0]->kind & 1);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA((folder_ + kAlarmConditionFile).c_str()));
}

TEST_F(AlarmManagerTest, HitRowsShowTheSlotsPriceAndADoubleClickOpensTheStock) {
    alarms_->AddAlert(Alert("A", 0x400E, {0, 1}));
    Check(0);
    alarms_->StartOrStop();
    // 600000 in slot 1 at 10.50; 000001 without an index.
    AlarmCodeIndexes()["600000"] = 1;
    AlarmCodeIndexes().erase("000001");
    // Prices are stored as whole thousandths, so 10500 appears as 10.50.
    const int32_t count = 1, price = 10500;
    std::vector<uint8_t> record(40, 0);
    std::memcpy(record.data() + 16, &price, 4);
    // Slot 1 begins one slot size into the area. The count comes first, followed by the 40-byte
    // record, which has the price at its offset 16.
    SharedQuoteArea::SetPosition(kSharedSlotSize, 0);
    SharedQuoteArea::Write(&count, 4);
    SharedQuoteArea::Write(record.data(), 40);
    AlertHit first = Hit(0, 0), second = Hit(0, 1);
    alarms_->HandleRequest(0, reinterpret_cast<LPARAM>(&first));
    alarms_->HandleRequest(0, reinterpret_cast<LPARAM>(&second));
    ASSERT_EQ(2, alarms_->HitList().GetItemCount());
    // The library's tables do not know these stocks: their codes, and no change.
    EXPECT_EQ(std::string("600000"), alarms_->HitList().GetItemText(0, 0).GetString());
    EXPECT_EQ(std::string("10.50/0.00"), alarms_->HitList().GetItemText(0, 3).GetString());
    EXPECT_EQ(std::string("0.00/0.00"), alarms_->HitList().GetItemText(1, 3).GetString());
    COLORREF colour = 0;
    ASSERT_TRUE(alarms_->HitList().GetItemColor(0, &colour));
    EXPECT_EQ(RGB(0, 0, 255), colour);
    EXPECT_EQ(3, alarms_->HitList().GetItemImage(0)) << "a new hit";
    SentToMain().clear();
    // A double click is imitated by sending the parent the notification the list would send. Item
    // 1 is the second row, so the message to the main program must carry the key of stocks_[1].
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = alarms_->HitList().m_hWnd;
    click.hdr.idFrom = CDlgAlarmMan::kHitList;
    click.hdr.code = NM_DBLCLK;
    click.iItem = 1;
    ::SendMessageA(alarms_->m_hWnd, WM_NOTIFY, CDlgAlarmMan::kHitList, reinterpret_cast<LPARAM>(&click));
    ASSERT_EQ(1u, SentToMain().size());
    EXPECT_EQ(g_msgCompileDragData, SentToMain()[0].message);
    EXPECT_EQ(4116u, SentToMain()[0].code);
    const auto* info = reinterpret_cast<const DragStockInfo*>(SentToMain()[0].value);
    EXPECT_EQ(stocks_[1]->key, info->key);
}

TEST_F(AlarmManagerTest, AnEditHandsTheDailyBarsAndIsRefusedWhileRunning) {
    alarms_->AddAlert(Alert("A", 0x400E, {0}));
    // The editor returns the daily bars as text. The window turns "120" into the number 120 and
    // sends it with code 100.
    CDlgAlarmMan::SetAlertEditor([](CDlgAlarmMan*, AlarmCondition* alert, StockEntry*, bool isNew, CString* bars) -> INT_PTR {
        EXPECT_FALSE(isNew);
        alert->name = "B";
        *bars = "120";
        return IDOK;
    });
    // EditAlert works on the current alert, so one is chosen first.
    alarms_->SetCurrentAlert(0);
    SentToMain().clear();
    alarms_->EditAlert();
    EXPECT_EQ(CString("B"), alarms_->Alerts()[0]->name);
    bool handed = false;
    for (const auto& [code, value] : Services()) handed = handed || (code == 100 && value == 120);
    EXPECT_TRUE(handed);
    Check(0);
    alarms_->StartOrStop();
    // Changed by hand so that the refusal can be told apart: if the editor ran again, the name
    // would go back to "B".
    alarms_->Alerts()[0]->name = "C";
    alarms_->EditAlert();
    EXPECT_EQ(CString("C"), alarms_->Alerts()[0]->name) << "no edit during a run";
}

TEST_F(AlarmManagerTest, TheMenuAndTheHiddenConditionPaneFollowTheRun) {
    HMENU menu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kAlarmMenu));
    ASSERT_NE(nullptr, menu);
    HMENU alarm1 = ::GetSubMenu(menu, 0);
    // Captures the menu by reference, so each call reads the state left by the latest
    // EnableAlertMenu.
    auto greyed = [&](UINT id) { return (::GetMenuState(alarm1, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    alarms_->EnableAlertMenu(alarm1);
    EXPECT_FALSE(greyed(CDlgAlarmMan::kMenuStart));
    EXPECT_TRUE(greyed(CDlgAlarmMan::kMenuStop));
    alarms_->AddAlert(Alert("A", 0x400E, {0}));
    Check(0);
    alarms_->StartOrStop();
    alarms_->EnableAlertMenu(alarm1);
    for (UINT id : {CDlgAlarmMan::kMenuStart, CDlgAlarmMan::kMenuEdit, CDlgAlarmMan::kMenuNew, CDlgAlarmMan::kMenuDelete})
        EXPECT_TRUE(greyed(id)) << id;
    EXPECT_FALSE(greyed(CDlgAlarmMan::kMenuStop));
    ::DestroyMenu(menu);
    // 隐藏条件: the alert list goes and the hit list takes its top.
    RECT alerts{}, before{}, after{};
    ::GetWindowRect(alarms_->AlertList().m_hWnd, &alerts);
    ::GetWindowRect(alarms_->HitList().m_hWnd, &before);
    Click(alarms_->m_hWnd, CDlgAlarmMan::kHide);
    ::GetWindowRect(alarms_->HitList().m_hWnd, &after);
    EXPECT_FALSE(Shown(alarms_->m_hWnd, CDlgAlarmMan::kAlertList));
    // The hit list grows upwards only: its top moves to where the alert list began and its bottom
    // stays put.
    EXPECT_EQ(alerts.top, after.top);
    EXPECT_EQ(before.bottom, after.bottom);
    EXPECT_EQ("显示条件", Text(alarms_->m_hWnd, CDlgAlarmMan::kHide));
    Click(alarms_->m_hWnd, CDlgAlarmMan::kHide);
    EXPECT_TRUE(Shown(alarms_->m_hWnd, CDlgAlarmMan::kAlertList));
    EXPECT_EQ("隐藏条件", Text(alarms_->m_hWnd, CDlgAlarmMan::kHide));
}

// The settings dialogs.
class AlarmSettingsTest : public AlarmManagerTest {};

TEST_F(AlarmSettingsTest, ANewAlertNamedLikeAnotherIsRefused) {
    alarms_->AddAlert(Alert("Alpha", 0x400E, {0}));
    AlarmCondition alert;
    // The dialog is created without a modal loop, so the test can fill in its fields and call OnOK
    // directly.
    CDlgAlarmSet dialog(alarms_, &alert, stocks_[0].get(), alarms_->m_hWnd);
    dialog.SetFormulaManager(manager_);
    dialog.SetMode(CDlgAlarmSet::ModeNew);
    ASSERT_TRUE(dialog.Create(kAlarmSetTemplate, alarms_));
    ::SetDlgItemTextA(dialog.m_hWnd, CDlgAlarmSet::kName, "ALPHA");
    MessageBoxAnswer::Clear();
    dialog.OnOK();
    ASSERT_EQ(1u, MessageBoxAnswer::Texts().size());
    EXPECT_EQ("预警名重复,请从新输入!", MessageBoxAnswer::Texts()[0]);
    // A refused OK must leave the alert untouched, and the dialog stays open, which is why it is
    // destroyed by hand.
    EXPECT_TRUE(alert.name.IsEmpty());
    dialog.DestroyWindow();
}

TEST_F(AlarmSettingsTest, AnEditedAlertKeepsAnyName) {
    alarms_->AddAlert(Alert("Alpha", 0x400E, {0}));
    AlarmCondition* alert = alarms_->Alerts()[0].get();
    CDlgAlarmSet dialog(alarms_, alert, nullptr, alarms_->m_hWnd);
    // In edit mode the alert itself is already in the window's list. "alpha" matches its own name
    // apart from case, and that must not count as a duplicate.
    dialog.SetMode(CDlgAlarmSet::ModeEdit);
    ASSERT_TRUE(dialog.Create(kAlarmSetTemplate, alarms_));
    ::SetDlgItemTextA(dialog.m_hWnd, CDlgAlarmSet::kName, "alpha");
    MessageBoxAnswer::Clear();
    dialog.OnOK();
    EXPECT_TRUE(MessageBoxAnswer::Texts().empty());
    EXPECT_EQ(CString("alpha"), alert->name);
}

TEST_F(AlarmSettingsTest, AFormulaChoiceNamesTheAlertAndACombinationFreesTheSingleCondition) {
    CExpression* formula = Formula("阳线", 2);
    ASSERT_NE(nullptr, formula);
    AlarmCondition alert;
    CDlgAlarmSet dialog(alarms_, &alert, stocks_[0].get(), alarms_->m_hWnd);
    dialog.SetFormulaManager(manager_);
    ASSERT_TRUE(dialog.Create(kAlarmSetTemplate, alarms_));
    // Sends the message that a choice in the tree would send, with the formula's pointer as the
    // value. The alert's name becomes the formula's name followed by 系统.
    AfxSendInProcess(dialog.m_hWnd, CDlgAlarmSet::kTreeChoice, CDlgAlarmSet::kChoiceFormula, reinterpret_cast<LPARAM>(formula));
    EXPECT_EQ("阳线系统", Text(dialog.m_hWnd, CDlgAlarmSet::kName));
    EXPECT_TRUE(dialog.GetPane().ShowsNoParameters()) << "阳线 has no parameters";
    EXPECT_TRUE(Shown(dialog.m_hWnd, CDlgAlarmSet::kPane));
    // The parameter pane takes the place of the placeholder, so just one of the two is visible.
    EXPECT_FALSE(Shown(dialog.m_hWnd, CDlgAlarmSet::kPanePlace));
    ASSERT_NE(nullptr, dialog.GetSingle());
    // The test sets no comparison itself; 8 is what choosing the formula gives.
    EXPECT_EQ(8, dialog.GetSingle()->m_comparison);
    EXPECT_EQ(kAlarmSingle, dialog.GetKind());
    UnionCondition combination;
    combination.m_name = "双";
    auto group = std::make_unique<UnionGroup>();
    group->m_title = "向前0-0天之间,下列条件同时成立";
    combination.AddGroup(group.release());
    AfxSendInProcess(dialog.m_hWnd, CDlgAlarmSet::kTreeChoice, CDlgAlarmSet::kChoiceCombination,
                     reinterpret_cast<LPARAM>(&combination));
    EXPECT_EQ("双系统", Text(dialog.m_hWnd, CDlgAlarmSet::kName));
    // Find returns -1 when the text is absent, so any position from 0 on means that it was found.
    // The pane puts the group's number before its title.
    EXPECT_GE(dialog.GetPane().GetWizardText().Find("1.向前0-0天之间"), 0) << "the combination's text";
    EXPECT_EQ(kAlarmCombination, dialog.GetKind());
    // 查看注释: the combination's text in the manager's note window.
    InstallIndicatorNoteMaker();
    Click(dialog.m_hWnd, CDlgAlarmSet::kNotes);
    FormulaNoteWindow* notes = manager_->GetUsageNoteDialog();
    ASSERT_NE(nullptr, notes);
    EXPECT_TRUE(::IsWindowVisible(notes->GetDialogWindow()));
    EXPECT_NE(std::string::npos, Text(notes->GetDialogWindow(), 1199).find("1.向前0-0天之间"));
    // Until OK the choice belongs to the dialog. Now the alert takes the combination and must have
    // no single condition beside it, as its kind allows one or the other.
    dialog.OnOK();
    EXPECT_EQ(kAlarmCombination, alert.kind);
    EXPECT_NE(nullptr, alert.combination);
    EXPECT_EQ(nullptr, alert.single);
    EXPECT_EQ(CString("双系统"), alert.name);
    EXPECT_EQ(1, alert.stocks.GetSize());
}

TEST_F(AlarmSettingsTest, BlockModeLoadsTheBlockOrSaysItCannot) {
    // Replaces the fixture's answers completely, so codes 19, 25 and 81 now answer 0 as well.
    MainAnswers() = [this](WPARAM code, LPARAM value) -> LRESULT {
        // Code 31 gives the number of stocks in a block: 2 for the known name and 0 for any other.
        // The value is the address of a string pointer.
        if (code == 31) return std::string(*reinterpret_cast<const char* const*>(value)) == "自选" ? 2 : 0;
        if (code == 30) {
            // Mirrors the record sent with code 30, so the order and types of its members must
            // match the sender's. The caller provides the array and its capacity, and it is filled
            // only if both stocks fit.
            struct Request {
                const char* name;
                StockEntry** stocks;
                int32_t capacity;
            };
            auto* request = reinterpret_cast<Request*>(value);
            if (request->capacity < 2) return 0;
            request->stocks[0] = stocks_[0].get();
            request->stocks[1] = stocks_[1].get();
            return 1;
        }
        return 0;
    };
    AlarmCondition alert;
    CDlgAlarmSet dialog(alarms_, &alert, nullptr, alarms_->m_hWnd);
    ASSERT_TRUE(dialog.Create(kAlarmSetTemplate, alarms_));
    EXPECT_TRUE(dialog.LoadBlock("自选"));
    EXPECT_EQ(2, dialog.GetStocks().GetSize());
    MessageBoxAnswer::Clear();
    EXPECT_FALSE(dialog.LoadBlock("无此板块"));
    ASSERT_EQ(1u, MessageBoxAnswer::Texts().size());
    EXPECT_EQ("由于未知的原因,不能得到此板块股票信息,请另选!^_^", MessageBoxAnswer::Texts()[0]);
    // A block that cannot be loaded must not empty the list: the two stocks from the first load
    // remain.
    EXPECT_EQ(2, dialog.GetStocks().GetSize());
    dialog.DestroyWindow();
}

TEST_F(AlarmSettingsTest, TheSameKeyIsListedOnceButTheOtherMarketsCodeIsNot) {
    AlarmCondition alert;
    CDlgAlarmSet dialog(alarms_, &alert, nullptr, alarms_->m_hWnd);
    ASSERT_TRUE(dialog.Create(kAlarmSetTemplate, alarms_));
    // AddStock answers 0 for a stock it added and 1 for one already listed. These two share the
    // code 000001 but not the market type, so both go in without a message.
    EXPECT_EQ(0, dialog.AddStock(stocks_[1].get()));
    EXPECT_EQ(0, dialog.AddStock(stocks_[2].get()));
    MessageBoxAnswer::Clear();
    EXPECT_EQ(1, dialog.AddStock(stocks_[1].get()));
    ASSERT_EQ(1u, MessageBoxAnswer::Texts().size());
    EXPECT_EQ("已包含股票000001.", MessageBoxAnswer::Texts()[0]);
    dialog.DestroyWindow();
}

TEST(AlarmParamSet, TheUpDownWraps) {
    struct Case {
        // The step runs against the sign of delta: from 5, a delta of -1 gives 6 and 1 gives 4.
        // The range is 1 to 86400 and wraps at both ends, so 86400 steps up to 1 and 1 steps down
        // to 86400.
        int32_t period, delta, next;
    } const cases[] = {{86400, -1, 1}, {1, 1, 86400}, {5, -1, 6}, {5, 1, 4}, {86400, 1, 86399}};
    for (const Case& c : cases) EXPECT_EQ(c.next, CDlgAlarmParamSet::StepPeriod(c.period, c.delta)) << c.period;
}

TEST_F(AlarmSettingsTest, APeriodThatIsNoNumberIsOneAndSharedSoundReachesEveryAlert) {
    alarms_->AddAlert(Alert("A", 0x400E, {0}));
    alarms_->AddAlert(Alert("B", 0x400E, {0}));
    std::vector<AlarmCondition*> alerts{alarms_->Alerts()[0].get(), alarms_->Alerts()[1].get()};
    for (bool shared : {true, false}) {
        // Reset on each pass, so that the second does not see the sound file stored by the first.
        for (AlarmCondition* a : alerts) a->soundFile = "old.wav";
        // The dialog is opened for the alert at index 1. The flags are 3 or 1, and the bit that
        // differs, 2, ticks the shared sound box.
        CDlgAlarmParamSet dialog(&alerts, nullptr, 1, shared ? 3 : 1, alarms_);
        ASSERT_TRUE(dialog.Create(kAlarmParamSetTemplate, alarms_));
        EXPECT_EQ(shared, ::IsDlgButtonChecked(dialog.m_hWnd, CDlgAlarmParamSet::kSharedSound) == BST_CHECKED);
        ::SetDlgItemTextA(dialog.m_hWnd, CDlgAlarmParamSet::kPeriod, "abc");
        ::SetDlgItemTextA(dialog.m_hWnd, CDlgAlarmParamSet::kSoundFile, "new.wav");
        dialog.OnOK();
        // Text that is not a number counts as 1, the lowest period.
        EXPECT_EQ(1, GetAlarmPeriod());
        // Alert 0 was not the one being edited, so it gets the new sound only when the sound is
        // shared. Alert 1 gets it in both passes.
        EXPECT_EQ(CString(shared ? "new.wav" : "old.wav"), alerts[0]->soundFile);
        EXPECT_EQ(CString("new.wav"), alerts[1]->soundFile);
    }
    // The period is global and is now 1, so it is set to 5 for the tests that follow.
    SetAlarmPeriod(5);
}

TEST_F(AlarmManagerTest, TheManagersRequestOpensOneWindow) {
    InstallScreeningTools();
    OpenExpressRequest request(0xE00);
    void* window = nullptr;
    // The tool writes the handle of the window it opened through this pointer. A second variable
    // is used for the repeat, so that equal handles show the same window was reused and not merely
    // an old value left in place.
    request.argument = &window;
    manager_->OpenFormulaTool(0, 0xE00, &request);
    ASSERT_NE(nullptr, GetAlarmManager());
    EXPECT_EQ(GetAlarmManager()->m_hWnd, window);
    EXPECT_TRUE(::IsWindowVisible(GetAlarmManager()->m_hWnd));
    void* again = nullptr;
    request.argument = &again;
    manager_->OpenFormulaTool(0, 0xE00, &request);
    EXPECT_EQ(window, again);
}

}  // namespace
