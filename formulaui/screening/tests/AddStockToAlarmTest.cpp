// Adding the active view's stock to an alert: the alerts that can take it, the main program's
// stocks, the manager's requests and their messages, and request 0x1000 without stocks.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/OpenExpressRequest.h"
#include "formula/engine/UnionItem.h"
#include "formulaui/screening/AlarmFiles.h"
#include "formulaui/screening/DlgAlarmMan.h"
#include "formulaui/screening/AlarmTargets.h"
#include "formulaui/screening/DlgAddStockToAlarm.h"
#include "formulaui/screening/ScreeningTools.h"
#include "shared/market/StockEntry.h"
#include "ScreeningFixture.h"

using screening_test::ListColumn;
using screening_test::MessageBoxAnswer;
using screening_test::ModalWatch;

namespace {

// One message the fake manager received. The value stays a raw LPARAM because its meaning depends
// on the code: an alert index for kAlarmRequestSetCurrent, a StockEntry address for the requests
// that carry a stock.
struct Request {
    WPARAM code;
    LPARAM value;
};
// Global because a window procedure has no way to the fixture's members. SetUp clears it, and
// tests clear it again to look at the requests of a single step.
std::vector<Request> g_requests;
// What the manager answers to an add: 0 lets the dialog report success and close, 1 makes it say
// that the alert already holds the stock and stay open.
LRESULT g_addAnswer = 0;

// Records each request in order of arrival and answers the add request with g_addAnswer, all
// others with 0.
LRESULT CALLBACK ManagerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData) {
        g_requests.push_back({wParam, lParam});
        return wParam == kAlarmRequestAddStock ? g_addAnswer : 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

// Targets whose answers a test sets directly. Alerts() hands out a copy, so a caller cannot change
// the fixture's list.
class FakeTargets : public AlarmTargets {
public:
    HWND window = NULL;
    std::vector<AlarmTargetView> alerts;
    bool running = false;
    HWND ManagerWindow() override { return window; }
    std::vector<AlarmTargetView> Alerts() override { return alerts; }
    bool IsRunning() override { return running; }
};
// The source lambda captures nothing, so it reaches the current fixture's targets through this
// pointer, which SetUp points at targets_.
FakeTargets* g_targets = nullptr;

// An entry with a fixed name. The caption and messages are expected to show it followed by the
// code, as in 演示浦发(600000).
class TestName : public StockEntry {
public:
    CString GetName() const override { return "演示浦发"; }
};

class AddStockToAlarm : public screening_test::ScreeningFixture {
protected:
    // The fake source must be set after InstallScreeningTools, which puts the library's own source
    // in place; the derived fixture calls it a second time for exactly that effect.
    void SetUp() override {
        ScreeningFixture::SetUp();
        InstallScreeningTools();
        WNDCLASSA wc{};
        wc.lpfnWndProc = &ManagerProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        // The class name outlives a single test, so later registrations in the same process fail
        // and the first one goes on serving CreateWindowExA. That is why the result is not
        // checked.
        wc.lpszClassName = "ZqFakeAlarmManager";
        ::RegisterClassA(&wc);
        targets_.window = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
        // Three alerts: the first and last take stocks, the middle one is a block alert. The
        // dialog's rows 0 and 1 therefore stand for alerts 0 and 2, which lets the tests tell a
        // row number from an alert index.
        targets_.alerts = {{"MACD", "技术指标", 3, false, true, false},
                           {"板块预警", "条件选股", 0, true, true, false},
                           {"KDJ", "技术指标", 1, false, false, true}};
        g_targets = &targets_;
        SetAlarmTargetsSource([](CDlgFormulaMan*) -> AlarmTargets* { return g_targets; });
        g_requests.clear();
        g_addAnswer = 0;
        stock_.key.Clear();
        stock_.key.type = 0x1101;
        stock_.key.SetCode("600000");
        keys_ = {stock_.key};
        // Plays the main program. The lambda reads keys_ and stock_ when it is called, so a test
        // can change either after SetUp and before Open.
        screening_test::MainAnswers() = [this](WPARAM code, LPARAM value) -> LRESULT {
            if (code == CDlgAddStockToAlarm::kServiceViewStocks) {
                if (keys_.empty()) return 0;
                // A value of -1 asks for the count alone. Any other value is the window to which
                // the key list is sent before the count is returned; the pointer leads to the
                // fixture's own vector.
                if (value != -1) AfxSendInProcess(reinterpret_cast<HWND>(value), g_msgCompileData, 0, reinterpret_cast<LPARAM>(&keys_));
                return static_cast<LRESULT>(keys_.size());
            }
            if (code == CDlgAddStockToAlarm::kServiceStock)
                return *reinterpret_cast<const StockKey*>(value) == stock_.key ? reinterpret_cast<LRESULT>(&stock_) : 0;
            return 0;
        };
        MessageBoxAnswer::Clear();
    }
    // The dialog window goes before its object, and the source is withdrawn before the targets
    // window, since it hands out a pointer into this fixture. The base teardown comes last.
    void TearDown() override {
        if (dialog_ != nullptr && dialog_->GetSafeHwnd() != NULL) dialog_->DestroyWindow();
        dialog_.reset();
        SetAlarmTargetsSource(nullptr);
        ::DestroyWindow(targets_.window);
        ScreeningFixture::TearDown();
    }
    // Returns NULL when creation fails. The dialog may also have closed itself by then, so tests
    // check the handle with IsWindow.
    HWND Open() {
        dialog_ = std::make_unique<CDlgAddStockToAlarm>(&targets_, nullptr);
        dialog_->SetMainWindow(main_);
        if (!dialog_->Create(kAddStockToAlarmTemplate, nullptr)) return NULL;
        return dialog_->GetSafeHwnd();
    }
    std::vector<WPARAM> Codes() const {
        std::vector<WPARAM> codes;
        for (const Request& r : g_requests) codes.push_back(r.code);
        return codes;
    }

    FakeTargets targets_;
    TestName stock_;
    std::vector<StockKey> keys_;
    std::unique_ptr<CDlgAddStockToAlarm> dialog_;
};

// With no keys the main program answers 0, and the dialog must be gone by the time Create returns.
TEST_F(AddStockToAlarm, NoStockClosesAtOnce) {
    keys_.clear();
    Open();
    EXPECT_FALSE(::IsWindow(dialog_->GetSafeHwnd()));
}

TEST_F(AddStockToAlarm, TheAlertsThatTakeStocksAndTheCaption) {
    // Nothing is chosen on opening: the add button is disabled until ChooseRow, and the single
    // request counted at the end shows that opening sent none.
    const HWND window = Open();
    ASSERT_TRUE(::IsWindow(window));
    EXPECT_EQ(dialog_->GetRowAlerts(), (std::vector<int>{0, 2})) << "the block alert is never listed";
    char text[128] = {};
    ::GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(text, "将股票演示浦发(600000)加入预警");
    LVITEMA item{};
    item.iSubItem = 3;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendDlgItemMessageA(window, CDlgAddStockToAlarm::kList, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "预警中...");
    item.iSubItem = 2;
    ::SendDlgItemMessageA(window, CDlgAddStockToAlarm::kList, LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "3支股票");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(window, CDlgAddStockToAlarm::kAdd)));
    dialog_->ChooseRow(1);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(window, CDlgAddStockToAlarm::kAdd)));
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].code, kAlarmRequestSetCurrent);
    // Row 1 is sent as alert 2, because the block alert between them takes up an index but no row.
    EXPECT_EQ(g_requests[0].value, 2) << "the row's alert index";
}

TEST_F(AddStockToAlarm, AddingTellsWhatTheManagerAnswered) {
    // The alert holds the stock already: the dialog stays.
    g_addAnswer = 1;
    HWND window = Open();
    dialog_->ChooseRow(0);
    dialog_->Add(false);
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"所选择的预警已包含股票演示浦发(600000),请重新选择预警!"}));
    ASSERT_FALSE(g_requests.empty());
    EXPECT_EQ(g_requests.back().code, kAlarmRequestAddStock);
    // The manager gets the address the main program answered for the key, not the key itself.
    EXPECT_EQ(g_requests.back().value, reinterpret_cast<LPARAM>(&stock_));

    // Added: the dialog closes and says so; with the start, request 6 follows.
    g_addAnswer = 0;
    MessageBoxAnswer::Clear();
    g_requests.clear();
    // The refused add left this dialog open with row 0 still chosen, so no new choice is needed.
    dialog_->Add(false);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{kAlarmRequestAddStock}));
    window = Open();
    dialog_->ChooseRow(0);
    // Choosing a row sends a request of its own, so the list is cleared after it to leave just
    // what Add sends.
    g_requests.clear();
    dialog_->Add(true);
    EXPECT_EQ(Codes(), (std::vector<WPARAM>{kAlarmRequestAddStock, kAlarmRequestActivateAndStart}));
    // The box texts were last cleared before the first successful add, so both successes are here
    // in order.
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"已成功加入!", "成功加入，并且启动了预警系统!"}));

    // 新建: a new alert with the first stock.
    Open();
    g_requests.clear();
    dialog_->NewAlert();
    ASSERT_EQ(Codes(), (std::vector<WPARAM>{kAlarmRequestNewWithStock}));
    EXPECT_EQ(g_requests[0].value, reinterpret_cast<LPARAM>(&stock_));
}

// The view still reports 600000 while the main program knows 600001 alone. The lookup answers 0,
// so the manager gets no request and the user sees the failure text.
TEST_F(AddStockToAlarm, AnUnknownStockIsNotAdded) {
    stock_.key.SetCode("600001");  // the main program knows another key than the view's
    Open();
    dialog_->ChooseRow(0);
    g_requests.clear();
    dialog_->Add(false);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"加入不成功！"}));
}

TEST_F(AddStockToAlarm, Request0x1000WithoutStocksSaysNothingWasAdded) {
    keys_.clear();
    OpenExpressRequest request(0x1000);
    manager_->OpenFormulaTool(0, 0x1000, &request);
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"没有加入！"}));
}

// The library's own road: the source made at start, the manager made hidden and its alerts as
// the targets, its file holding what was added.
class AddStockToRealAlarm : public AddStockToAlarm {
protected:
    // The second InstallScreeningTools replaces the fake source set by the base. The alert file is
    // deleted first, so the manager starts without alerts left by an earlier run.
    void SetUp() override {
        AddStockToAlarm::SetUp();
        file_ = std::string(GetFolderPath(kFolderSetting).GetString()) + kAlarmConditionFile;
        ::DeleteFileA(file_.c_str());
        InstallScreeningTools();
    }
    void TearDown() override {
        AddStockToAlarm::TearDown();
        ::DeleteFileA(file_.c_str());
    }
    // Builds an alert on one formula. A non-empty block name also sets kAlarmBlock, and an alert
    // made that way is not listed by the dialog. SetSingle receives the released item pointer.
    static std::unique_ptr<AlarmCondition> Alert(const char* name, const char* block = "") {
        auto alert = std::make_unique<AlarmCondition>();
        alert->name = name;
        alert->blockName = block;
        if (*block != '\0') alert->flags |= kAlarmBlock;
        auto item = std::make_unique<UnionItem>();
        item->m_formulaName = "阳线";
        item->m_formulaKind = 2;
        alert->SetSingle(item.release());
        return alert;
    }
    // The manager the source made, with a block alert first and two that take stocks.
    CDlgAlarmMan* MadeManager() {
        // The order matters: asking for the targets makes the manager, and GetAlarmManager has
        // nothing to return before that.
        AlarmTargets* targets = GetAlarmTargets(manager_);
        CDlgAlarmMan* alarms = GetAlarmManager();
        if (targets == nullptr || alarms == nullptr) return nullptr;
        alarms->AddAlert(Alert("板块预警", "自选股"));
        alarms->AddAlert(Alert("MACD"));
        alarms->AddAlert(Alert("KDJ"));
        return alarms;
    }
    // Reads the alert file afresh, so it shows what was saved and not what the manager holds in
    // memory. The lookup knows stock_ alone and returns its address, so the pointers stay valid
    // after the parsed alerts are gone. An index past the stored alerts gives an empty list.
    std::vector<const StockEntry*> StoredStocks(size_t alert) const {
        std::vector<std::unique_ptr<AlarmCondition>> stored;
        ReadAlarmConditionFile(file_.c_str(), [this](const StockKey& key) -> StockEntry* {
            return key == stock_.key ? const_cast<TestName*>(&stock_) : nullptr;
        }, stored);
        std::vector<const StockEntry*> stocks;
        if (alert < stored.size())
            for (INT_PTR i = 0; i < stored[alert]->stocks.GetSize(); ++i)
                stocks.push_back(static_cast<const StockEntry*>(stored[alert]->stocks.GetAt(i)));
        return stocks;
    }
    std::string file_;
};

TEST_F(AddStockToRealAlarm, TheStockReachesTheChosenAlertAndItsFile) {
    CDlgAlarmMan* alarms = MadeManager();
    ASSERT_NE(nullptr, alarms);
    EXPECT_FALSE(::IsWindowVisible(alarms->m_hWnd)) << "made for the dialog, not shown";
    EXPECT_EQ(alarms->m_hWnd, GetAlarmTargets(manager_)->ManagerWindow()) << "one manager";

    dialog_ = std::make_unique<CDlgAddStockToAlarm>(GetAlarmTargets(manager_), nullptr);
    dialog_->SetMainWindow(main_);
    ASSERT_TRUE(dialog_->Create(kAddStockToAlarmTemplate, nullptr));
    // The block alert stands first here, so rows 0 and 1 stand for alerts 1 and 2.
    EXPECT_EQ(dialog_->GetRowAlerts(), (std::vector<int>{1, 2}));
    EXPECT_EQ(ListColumn(::GetDlgItem(dialog_->m_hWnd, CDlgAddStockToAlarm::kList), 0),
              (std::vector<std::string>{"MACD", "KDJ"}));
    EXPECT_EQ(ListColumn(::GetDlgItem(dialog_->m_hWnd, CDlgAddStockToAlarm::kList), 1),
              (std::vector<std::string>{"阳线", "阳线"}));
    dialog_->ChooseRow(1);
    EXPECT_EQ(2, alarms->GetCurrentAlert());
    dialog_->Add(false);
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"已成功加入!"}));
    ASSERT_EQ(1, alarms->Alerts()[2]->stocks.GetSize());
    EXPECT_EQ(0, alarms->Alerts()[1]->stocks.GetSize());
    // Comparing addresses works because the reader's lookup gives back &stock_ for the stored key.
    EXPECT_EQ(StoredStocks(2), (std::vector<const StockEntry*>{&stock_}));
    EXPECT_TRUE(StoredStocks(1).empty());

    // The alert holds it now: the manager says so and the dialog stays.
    MessageBoxAnswer::Clear();
    dialog_ = std::make_unique<CDlgAddStockToAlarm>(GetAlarmTargets(manager_), nullptr);
    dialog_->SetMainWindow(main_);
    ASSERT_TRUE(dialog_->Create(kAddStockToAlarmTemplate, nullptr));
    EXPECT_EQ(ListColumn(::GetDlgItem(dialog_->m_hWnd, CDlgAddStockToAlarm::kList), 2),
              (std::vector<std::string>{"0支股票", "1支股票"}));
    dialog_->ChooseRow(1);
    dialog_->Add(false);
    EXPECT_TRUE(::IsWindow(dialog_->m_hWnd));
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"所选择的预警已包含股票演示浦发(600000),请重新选择预警!"}));
    EXPECT_EQ(1, alarms->Alerts()[2]->stocks.GetSize());
}

TEST_F(AddStockToRealAlarm, Request0x1000OpensTheDialogOverTheHiddenManager) {
    // No manager may exist yet: the file written next has to be in place when the request makes
    // one, or the dialog would list no alert.
    ASSERT_EQ(nullptr, GetAlarmManager());
    const auto stored = Alert("KDJ");
    ASSERT_TRUE(WriteAlarmConditionFile(file_.c_str(), {stored.get()}));
    std::vector<std::string> rows;
    // The rows are read in the callback, while the dialog is up; the expectations run after the
    // request has returned.
    ModalWatch watch("将股票", [&](HWND dialog) { rows = ListColumn(::GetDlgItem(dialog, CDlgAddStockToAlarm::kList), 0); });
    OpenExpressRequest request(0x1000);
    manager_->OpenFormulaTool(0, 0x1000, &request);
    ASSERT_NE(nullptr, GetAlarmManager());
    EXPECT_FALSE(::IsWindowVisible(GetAlarmManager()->m_hWnd));
    EXPECT_EQ(1, ModalWatch::Opened());
    EXPECT_EQ(rows, (std::vector<std::string>{"KDJ"})) << "the alerts the new manager read";
    EXPECT_TRUE(MessageBoxAnswer::Texts().empty());
}

}  // namespace
