// 指标选股: the tree and the row it builds, the request the host receives, the run's counts and
// its end, the stop, the combination of the embedded list and the range text.
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/CalcRequest.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formula/engine/UnionGroup.h"
#include "formulaui/manager/LibraryFiles.h"
#include "formulaui/screening/DlgIndicatorSelStock.h"
#include "formulaui/screening/DlgSelStockSetting.h"
#include "formulaui/screening/ScreeningTools.h"
#include "formulaui/screening/SelectionBlocks.h"
#include "formulaui/screening/UnionFile.h"
#include "shared/market/StockEntry.h"
#include "ScreeningFixture.h"

using screening_test::MessageBoxAnswer;
using screening_test::SentToMain;

namespace {

// Holds copies of what the tests check in a CalcRequest, taken while the host is handling the
// send. The tests can read them after Run has returned, without depending on the request or its
// condition still being alive.
struct Seen {
    uint16_t flags = 0;
    bool item = false;
    bool combined = false;
    std::string name, line, first, second;
    int kind = 0;
    // Stays -1 when the request carries no single condition, so it can't be confused with index 0,
    // which is 大于.
    int comparison = -1;
    int period = 0;
    int32_t endDate = 0;
    int items = 0;  // of the combination
};

// The tests create the dialog modeless, where the CDialog handler would call EndDialog and merely
// hide the window. This override destroys it instead, so IsWindow tells whether the dialog has
// closed.
class TestDialog : public CDlgIndicatorSelStock {
public:
    using CDlgIndicatorSelStock::CDlgIndicatorSelStock;
    void OnCancel() override {
        // Must come before DestroyWindow: the end of a stopped run is posted to this window, and
        // it can't arrive once the window is gone.
        OnBeforeCancel();
        DestroyWindow();
    }
};

// Plays the host for the dialog. Requests sent to the main window are recorded in seen_, a stop is
// answered with a posted run end, and the result folder and profile entries are set up afresh for
// each test.
class IndicatorSelStock : public screening_test::ScreeningFixture {
protected:
    void SetUp() override {
        ScreeningFixture::SetUp();
        InstallScreeningTools();
        char temp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, temp);
        // The process id keeps test processes running at the same time out of each other's folder.
        // The trailing backslash matters because file names are appended directly.
        results_ = std::string(temp) + "zq_indsel_" + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryA(results_.c_str(), nullptr);
        ::DeleteFileA((results_ + "条件选股.blk").c_str());
        ::DeleteFileA(GetLibraryProfilePath());
        ::DeleteFileA(GetUnionFilePath());
        ::WritePrivateProfileStringA(kSelectionProfileSection, "选股结果路径", results_.c_str(), GetLibraryProfilePath());
        seen_.clear();
        // The lambda captures this fixture and reads dialog_ and answer_ at call time, so a test
        // may set them after SetUp. It is valid only as long as the fixture lives.
        screening_test::MainAnswers() = [this](WPARAM code, LPARAM value) -> LRESULT {
            // The stop: the run's end comes later, as a worker's would.
            if (code == CDlgIndicatorSelStock::kServiceStop && dialog_ != nullptr && dialog_->GetSafeHwnd() != NULL)
                AfxPostInProcess(dialog_->GetSafeHwnd(), g_msgCompileData, CDlgIndicatorSelStock::kRunEnd, 0);
            // Other codes, the stop included, are answered 0 and leave no entry, so seen_.size()
            // is the number of run requests.
            if (code != CDlgIndicatorSelStock::kServiceRun) return 0;
            const auto* request = reinterpret_cast<const CalcRequest*>(value);
            Seen view;
            view.flags = request->flags;
            view.item = request->condition != nullptr;
            view.combined = request->combined != nullptr;
            if (request->condition != nullptr) {
                view.name = request->condition->m_formulaName.GetString();
                view.line = request->condition->m_lineName.GetString();
                view.first = request->condition->m_firstValue.GetString();
                view.second = request->condition->m_secondValue.GetString();
                view.kind = request->condition->m_formulaKind;
                view.comparison = request->condition->m_comparison;
                view.period = request->condition->m_period;
            }
            // Sums the items over all groups of the combination. The null test sits in the loop
            // condition, so a request without a combination leaves items at 0.
            for (int g = 0; request->combined != nullptr && g < request->combined->GetGroupCount(); ++g)
                view.items += request->combined->GetGroup(g)->GetItemCount();
            view.endDate = request->endDate;
            seen_.push_back(view);
            // With 1 the dialog goes on with the run; with 0 it treats the run as refused and
            // closes.
            return answer_;
        };
    }
    void TearDown() override {
        // The window goes before the object, because a CWnd destructor that still has to destroy
        // its window no longer reaches the derived handlers. The handle is checked since many
        // tests have closed the dialog themselves.
        if (dialog_ != nullptr && dialog_->GetSafeHwnd() != NULL) dialog_->DestroyWindow();
        dialog_.reset();
        ::DeleteFileA((results_ + "条件选股.blk").c_str());
        ::RemoveDirectoryA(results_.c_str());
        ::DeleteFileA(GetLibraryProfilePath());
        ::DeleteFileA(GetUnionFilePath());
        ScreeningFixture::TearDown();
    }
    // Returns null if the window can't be created, so callers assert on the result before using
    // the other helpers. The dialog is modeless, and control returns to the test while it is open.
    CDlgIndicatorSelStock* Open() {
        dialog_ = std::make_unique<TestDialog>(nullptr, manager_);
        dialog_->SetMainWindow(main_);
        if (!dialog_->Create(kIndicatorSelTemplate, nullptr)) return nullptr;
        dialog_->ShowWindow(SW_SHOW);
        return dialog_.get();
    }
    // MFC clears the handle when the window is destroyed, so after a close this gives NULL and
    // IsWindow is false. Asking anew each time avoids testing a stale handle.
    HWND Window() const { return dialog_->GetSafeHwnd(); }
    CFormulaTree* Tree() { return dialog_->GetTab().GetTree(); }
    // Selects through the tree, then checks that the selection reached the dialog's item. A failed
    // ASSERT here leaves this helper but not the calling test.
    void Choose(CExpression* formula) {
        ASSERT_NE(formula, nullptr);
        Tree()->SelectExpression(formula);
        ASSERT_EQ(dialog_->GetItem().m_formulaKind, formula->m_kind);
    }
    // Acts as a user's choice: CB_SELECTSTRING changes the selection without notifying the parent,
    // so CBN_SELCHANGE is sent by hand. The match is by prefix from the top of the list, so "D"
    // among DIF, DEA, MACD would pick DIF. No match gives -1 and fails the assertion.
    void Pick(UINT id, const char* text) {
        const HWND box = ::GetDlgItem(Window(), id);
        ASSERT_GE(::SendMessageA(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)), 0) << text;
        ::SendMessageA(Window(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
    }
    int CountSent(UINT message, WPARAM code) const {
        int n = 0;
        // The comparison adds 1 or 0, so n counts entries where both message and code agree.
        for (const auto& sent : SentToMain()) n += sent.message == message && sent.code == code;
        return n;
    }
    // Handles what is queued and returns once the queue is empty. Tests call it before checking
    // for a closed window, since the dialog outlives the call that ends or refuses its run.
    static void Pump() {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // Delivers one run record synchronously. The result lives on the stack, so it has to be sent
    // and not posted. A null stock goes with a record that didn't match.
    void Record(WPARAM code, int total, StockEntry* stock) {
        CalcResult result;
        result.count = total;
        result.stock = stock;
        AfxSendInProcess(Window(), g_msgCompileData, code, reinterpret_cast<LPARAM>(&result));
    }

    std::unique_ptr<CDlgIndicatorSelStock> dialog_;
    std::vector<Seen> seen_;
    std::string results_;
    LRESULT answer_ = 1;
};

TEST_F(IndicatorSelStock, StartsWithTheIndicatorTreeTheListAndTheRangeText) {
    ASSERT_NE(Open(), nullptr);
    const std::vector<std::string> roots = Roots(Tree());
    EXPECT_EQ(roots, (std::vector<std::string>{"技术指标", "组合条件"}));
    EXPECT_FALSE(Shown(Window(), CDlgIndicatorSelStock::kModifyFormula));
    EXPECT_FALSE(Shown(Window(), CDlgIndicatorSelStock::kModifyParams));
    const HWND list = dialog_->GetUnionList().GetSafeHwnd();
    ASSERT_NE(list, HWND(NULL));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(list, CDlgUnionList::kAddItem))) << "新增条件 disabled at start";
    RECT frame{}, shown{};
    ::GetWindowRect(::GetDlgItem(Window(), CDlgIndicatorSelStock::kListFrame), &frame);
    ::GetWindowRect(list, &shown);
    // The embedded list must sit at the top left corner of its placeholder control.
    EXPECT_EQ(shown.left, frame.left);
    EXPECT_EQ(shown.top, frame.top);
    EXPECT_EQ(Text(Window(), CDlgIndicatorSelStock::kRangeText), "不使用历史时段选股!\r\n上证Ａ股,深证Ａ股");

    // The range text after the settings: the history bit with and without a day count.
    CalcRequest& request = dialog_->GetRequest();
    // GetRequest returns a reference, so these changes act on the dialog's own request and
    // DescribeRange sees them at once. The date is packed as yyyymmdd and shown without leading
    // zeros: 20240105 becomes 2024-1-5. A daySpan of 0 reads as 所有, not as zero days.
    request.flags |= CDlgSelStockSetting::kHistoryBit;
    request.daySpan = 20;
    request.endDate = 20240105;
    EXPECT_EQ(dialog_->DescribeRange(), "使用历史时段选股!\r\n选股时段为：20 个交易日 至 2024-1-5 止\r\n上证Ａ股,深证Ａ股");
    request.daySpan = 0;
    EXPECT_EQ(dialog_->DescribeRange(), "使用历史时段选股!\r\n选股时段为：所有 交易日 至 2024-1-5 止\r\n上证Ａ股,深证Ａ股");
}

TEST_F(IndicatorSelStock, MacdDifCrossingDeaIsTheRequestsSingleItem) {
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("MACD"));
    EXPECT_EQ(ComboItems(Window(), CDlgIndicatorSelStock::kLine), (std::vector<std::string>{"DIF", "DEA", "MACD"}));
    EXPECT_EQ(ComboItems(Window(), CDlgIndicatorSelStock::kComparison),
              (std::vector<std::string>{"大于", "小于", "等于", "介于", "上穿", "下破"}));
    EXPECT_TRUE(Shown(Window(), CDlgIndicatorSelStock::kModifyFormula));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog_->GetUnionList().GetSafeHwnd(), CDlgUnionList::kAddItem)));
    // The last line is chosen and the first other line is the default value.
    EXPECT_EQ(Text(Window(), CDlgIndicatorSelStock::kLine), "MACD");
    // The value list leaves out the chosen line. With MACD chosen, DIF and DEA remain and DIF
    // comes first; with DIF chosen below, DEA and MACD remain and DEA becomes the default.
    EXPECT_EQ(Text(Window(), CDlgIndicatorSelStock::kFirstValue), "DIF");
    Pick(CDlgIndicatorSelStock::kLine, "DIF");
    EXPECT_EQ(ComboItems(Window(), CDlgIndicatorSelStock::kFirstValue), (std::vector<std::string>{"DEA", "MACD"}));
    EXPECT_EQ(Text(Window(), CDlgIndicatorSelStock::kFirstValue), "DEA") << "the other line preselected";
    // 介于 takes two bounds and brings up the extra controls. Going on to 上穿 must hide them again
    // and keep DEA as the first value.
    Pick(CDlgIndicatorSelStock::kComparison, "介于");
    EXPECT_TRUE(Shown(Window(), CDlgIndicatorSelStock::kAnd));
    EXPECT_TRUE(Shown(Window(), CDlgIndicatorSelStock::kBetween));
    Pick(CDlgIndicatorSelStock::kComparison, "上穿");
    EXPECT_FALSE(Shown(Window(), CDlgIndicatorSelStock::kAnd));
    EXPECT_FALSE(Shown(Window(), CDlgIndicatorSelStock::kBetween));
    EXPECT_EQ(Text(Window(), CDlgIndicatorSelStock::kFirstValue), "DEA");

    ASSERT_EQ(dialog_->Run(), 1);
    ASSERT_EQ(seen_.size(), 1u);
    const Seen& view = seen_.back();
    // The mask compares bits 8 to 10 and ignores the other flags. A row's condition sets
    // kCalcCombined too although its combined pointer is null, so that bit alone doesn't mean a
    // combination is present.
    EXPECT_EQ(view.flags & 0x0700, kCalcSingle | kCalcCombined) << "kind 0x03";
    EXPECT_TRUE(view.item);
    EXPECT_FALSE(view.combined);
    EXPECT_EQ(view.name, "MACD");
    EXPECT_EQ(view.kind, 1);
    EXPECT_EQ(view.line, "DIF");
    // The zero-based position in the comparison list: 大于 0, 小于 1, 等于 2, 介于 3, 上穿 4.
    EXPECT_EQ(view.comparison, 4);
    EXPECT_EQ(view.first, "DEA");
    EXPECT_EQ(view.period, 6) << "日线";
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // Without a history period the end date is today, packed as year * 10000 + month * 100 + day;
    // 5 January 2024 gives 20240105.
    EXPECT_EQ(view.endDate, now.wYear * 10000 + now.wMonth * 100 + now.wDay);
    EXPECT_EQ(Text(Window(), CDlgIndicatorSelStock::kRun), "终止");
    EXPECT_EQ(Text(Window(), CDlgIndicatorSelStock::kSelectedCount), "0");

    // The run's records: 选中数 from the matches, 股票数 from the total; the end writes the
    // block, shows it and closes.
    StockEntry a, b;
    a.key.Clear();
    a.key.type = 0x1101;
    a.key.SetCode("600000");
    b.key.Clear();
    b.key.type = 0x1201;
    b.key.SetCode("000001");
    Record(CDlgIndicatorSelStock::kRunMatch, 3, &a);
    Record(CDlgIndicatorSelStock::kRunNoMatch, 3, nullptr);
    Record(CDlgIndicatorSelStock::kRunMatch, 3, &b);
    EXPECT_EQ(Text(Window(), CDlgIndicatorSelStock::kSelectedCount), "2");
    EXPECT_EQ(Text(Window(), CDlgIndicatorSelStock::kStockCount), "3");
    EXPECT_TRUE(::IsWindow(Window())) << "open until the end";
    // Sent, so the block is written and the button restored when the call returns. The window
    // itself is still there until Pump runs.
    AfxSendInProcess(Window(), g_msgCompileData, CDlgIndicatorSelStock::kRunEnd, 0);
    EXPECT_EQ(Text(Window(), CDlgIndicatorSelStock::kRun), "执行");
    // Binary mode keeps the bytes as written; text mode would turn CR LF into LF and spoil the
    // comparison.
    std::ifstream in(results_ + "条件选股.blk", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The keys stand in the order in which the matches arrived, a before b; the unmatched record
    // adds nothing.
    const std::vector<uint8_t> expected = BuildSelectionBlockBytes({a.key, b.key});
    EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));
    EXPECT_EQ(CountSent(g_msgCompileDragData, 4101), 1);
    Pump();
    EXPECT_FALSE(::IsWindow(Window())) << "closed after the end";
    EXPECT_EQ(CountSent(g_msgCompileData, CDlgIndicatorSelStock::kServiceGone), 1);
}

TEST_F(IndicatorSelStock, AOneLineFormulaSendsAnEmptyLineAndZeroValues) {
    auto* unnamed = new CExpression(&formulas_, &second_, &functions_);
    std::unique_ptr<CExpression> owned(unnamed);
    unnamed->SetName("无名线");
    unnamed->m_kind = 1;
    unnamed->SetSource("MA(CLOSE,5);");
    ASSERT_NE(Open(), nullptr);
    // This formula was not added to the tree by the test, so it is handed to the dialog by message
    // instead of through Choose. The test keeps ownership through owned.
    AfxSendInProcess(Window(), WM_USER + 104, 0x800000, reinterpret_cast<LPARAM>(unnamed));
    // A line without a name gets a numbered label for display. The label must not reach the
    // request, whose line name is checked to be empty below.
    EXPECT_EQ(ComboItems(Window(), CDlgIndicatorSelStock::kLine), (std::vector<std::string>{"第1条指标线"}));
    EXPECT_TRUE(ComboItems(Window(), CDlgIndicatorSelStock::kFirstValue).empty());
    EXPECT_TRUE(ComboItems(Window(), CDlgIndicatorSelStock::kSecondValue).empty());
    // The single line leaves no other line to compare with, so both value lists are empty and
    // their text falls back to "0".
    EXPECT_EQ(Text(Window(), CDlgIndicatorSelStock::kFirstValue), "0");
    EXPECT_EQ(Text(Window(), CDlgIndicatorSelStock::kSecondValue), "0");
    ASSERT_EQ(dialog_->Run(), 1);
    EXPECT_EQ(seen_.back().line, "");
    EXPECT_EQ(seen_.back().first, "0");
}

TEST_F(IndicatorSelStock, TheListsCombinationWinsOverTheRow) {
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("MACD"));
    // 新增条件 of the list takes the row as it stands.
    CDlgUnionList& list = dialog_->GetUnionList();
    // The root is selected first so that the new item has a place in the list's tree.
    list.GetTree().SelectItem(list.GetTree().GetRootItem());
    list.AddItem();
    ASSERT_EQ(dialog_->Run(), 1);
    ASSERT_EQ(seen_.size(), 1u);
    EXPECT_TRUE(seen_.back().combined);
    EXPECT_FALSE(seen_.back().item);
    // One added item in one group gives 1. The row still shows MACD, yet the request carries no
    // single condition.
    EXPECT_EQ(seen_.back().items, 1);
    EXPECT_EQ(seen_.back().flags & 0x0700, kCalcCombined);
}

TEST_F(IndicatorSelStock, StopSendsOnlyNineAndNothingOrTheRootIsRefused) {
    ASSERT_NE(Open(), nullptr);
    // Clears earlier answers so that the exact comparison of the texts below counts just the two
    // refusals of this test.
    MessageBoxAnswer::Clear();
    EXPECT_EQ(dialog_->Run(), 0) << "nothing chosen";
    HTREEITEM root = NULL;
    for (HTREEITEM item = Tree()->GetRootItem(); item != NULL; item = Tree()->GetNextSiblingItem(item))
        if (Tree()->GetItemText(item) == "组合条件") root = item;
    ASSERT_NE(root, HTREEITEM(NULL));
    Tree()->SelectItem(root);
    // Selecting the root does fill the item, with kind 17, so Run has to refuse by kind and not
    // merely because nothing is selected.
    EXPECT_EQ(dialog_->GetItem().m_formulaKind, 17);
    EXPECT_EQ(dialog_->Run(), 0) << "the root is no condition";
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>(2, "请输入选股条件再执行,谢谢！")));
    EXPECT_TRUE(seen_.empty());

    Choose(Formula("MACD"));
    ASSERT_EQ(dialog_->Run(), 1);
    // Drops the run request from the record, so the stop must be the single message that follows.
    SentToMain().clear();
    // Run doubles as the stop while a run is going on: it sends the stop, returns 0 and restores
    // the button text without the test pumping the posted end.
    EXPECT_EQ(dialog_->Run(), 0) << "执行 while it reads 终止";
    ASSERT_EQ(SentToMain().size(), 1u);
    EXPECT_EQ(SentToMain()[0].code, CDlgIndicatorSelStock::kServiceStop);
    EXPECT_EQ(Text(Window(), CDlgIndicatorSelStock::kRun), "执行");
}

TEST_F(IndicatorSelStock, ClosingDuringARunStopsItAndAwaitsItsEndWithoutAResult) {
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("MACD"));
    ASSERT_EQ(dialog_->Run(), 1);
    StockEntry a;
    a.key.Clear();
    a.key.type = 0x1101;
    a.key.SetCode("600000");
    // One match is recorded first, so there is a result that the stop has to discard.
    Record(CDlgIndicatorSelStock::kRunMatch, 2, &a);
    SentToMain().clear();
    ::SendMessageA(Window(), WM_COMMAND, IDCANCEL, 0);
    // The cancel runs OnBeforeCancel, which sends the stop and waits for the run end the fixture
    // posts; then the window is destroyed. All this happens inside the one SendMessage, so no Pump
    // is needed.
    EXPECT_FALSE(::IsWindow(Window()));
    EXPECT_FALSE(dialog_->IsRunning()) << "the end came while it waited";
    EXPECT_EQ(CountSent(g_msgCompileData, CDlgIndicatorSelStock::kServiceStop), 1);
    EXPECT_EQ(CountSent(g_msgCompileDragData, 4101), 0) << "a stopped run shows nothing";
    // SetUp deleted the file, so its absence shows that this run wrote none.
    EXPECT_EQ(::GetFileAttributesA((results_ + "条件选股.blk").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(IndicatorSelStock, ARefusedRunClosesTheDialog) {
    answer_ = 0;
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("MACD"));
    EXPECT_EQ(dialog_->Run(), 0);
    Pump();
    EXPECT_FALSE(::IsWindow(Window()));
}

// The modal call returns only after the dialog closes, so a hook watches for its activation, notes
// the slot and starts a timer that cancels it.
TEST_F(IndicatorSelStock, Request0x920OpensItModallyWithTheSlotHoldingItsWindow) {
    void* slot = nullptr;
    HWND whileOpen = NULL;
    struct Closer {
        // KillTimer makes the timer fire once. The cancel is posted, so it is handled by the
        // dialog's own message loop.
        static void CALLBACK Close(HWND window, UINT, UINT_PTR timer, DWORD) {
            ::KillTimer(window, timer);
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        }
    };
    // A hook procedure is a plain function pointer and its lambda can't capture, so the locals are
    // reached through statics. They are assigned separately because a static initializer runs only
    // once, and a repeated test would keep old addresses.
    static HWND* seen = nullptr;
    seen = &whileOpen;
    static void** watched = nullptr;
    watched = &slot;
    HHOOK hook = ::SetWindowsHookExA(
        WH_CBT,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
            char caption[64] = {};
            // HCBT_ACTIVATE passes the window about to be activated in wParam. The caption must
            // match exactly, with its trailing full-width space; otherwise no timer starts and the
            // modal dialog stays open.
            if (code == HCBT_ACTIVATE && ::GetWindowTextA(reinterpret_cast<HWND>(wParam), caption, sizeof caption) > 0 &&
                std::string(caption) == "指标选股　") {
                *seen = static_cast<HWND>(*watched);
                ::SetTimer(reinterpret_cast<HWND>(wParam), 1, 10, &Closer::Close);
            }
            // Passes the event on, so other hooks see it and the activation isn't blocked.
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        },
        nullptr, ::GetCurrentThreadId());
    OpenExpressRequest request(0x920);
    // The request carries the address of the slot, not its value. The slot is null before and
    // after the call, so the copy taken during activation is what proves it was filled.
    request.argument = &slot;
    manager_->OpenFormulaTool(0, 0x920, &request);
    ::UnhookWindowsHookEx(hook);
    EXPECT_NE(whileOpen, HWND(NULL));
    EXPECT_EQ(slot, nullptr);
}

}  // namespace
