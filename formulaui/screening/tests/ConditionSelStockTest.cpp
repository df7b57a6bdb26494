// 综合选股: the request the host receives, the run's records, the end and its block files, the
// quote update's notices, the automatic runs and the tool requests that open it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/CalcRequest.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formula/engine/RangeItem.h"
#include "formula/engine/UnionGroup.h"
#include "formulaui/manager/LibraryFiles.h"
#include "formulaui/screening/DlgConditionSelStock.h"
#include "formulaui/screening/DlgSelStockSetting.h"
#include "formulaui/screening/ScreeningTools.h"
#include "formulaui/screening/SelectionBlocks.h"
#include "formulaui/screening/UnionFile.h"
#include "formulaui/screening/UnionTreeView.h"
#include "shared/market/CommNotify.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/StockEntry.h"
#include "ScreeningFixture.h"

using screening_test::MessageBoxAnswer;
using screening_test::SentToMain;

namespace {

// What the host saw of each 30074 request while it was handed over.
struct HostView {
    // The view copies values out of the request instead of keeping pointers, so the tests can read
    // it after the host call has returned.
    uint16_t flags = 0;
    bool rangeIsDialogs = false;
    std::vector<std::pair<std::string, int>> range;
    int kind = 0;
    std::string name, line, first, second;
    int comparison = 0;
    int period = 0;
    std::string combination;
    // Both start at -1 because 0 is a value a request can really carry; a field that was not
    // recorded then stands out.
    int32_t endDate = -1;
    int32_t daySpan = -1;
    bool columnsNull = false;
};

std::vector<HostView>& HostViews() {
    // One list for the whole test program, so SetUp empties it before each test.
    static std::vector<HostView> views;
    return views;
}

std::string Bytes(const std::string& path) {
    // A file that cannot be opened reads as an empty string. Comparing with the expected block
    // bytes therefore also catches a missing file; tests that want no file ask Exists instead.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

StockKey Key(uint16_t type, const char* code) {
    StockKey key{};
    key.type = type;
    // Exactly six characters are copied and no terminator is looked for, so the code passed in
    // must have at least six. The rest of the key stays zero from the initialisation above.
    std::memcpy(key.code, code, 6);
    return key;
}

std::string BlockBytes(const std::vector<StockKey>& keys) {
    // The expected bytes come from the program's own block builder, so these tests check which
    // keys are written, in what order and to which file, and not the layout itself.
    const std::vector<uint8_t> bytes = BuildSelectionBlockBytes(keys);
    return std::string(bytes.begin(), bytes.end());
}

// A recording clock: the timers armed and killed, fired by the test.
struct ClockLog {
    // Kept in the order of the calls, so back() is the timer armed last.
    std::vector<std::pair<UINT_PTR, UINT>> armed;
    std::vector<UINT_PTR> killed;
};
// A global, because the clock is a pair of plain function pointers and these have no object to
// keep their state in.
ClockLog g_clock;
// Only notes the request; no timer is started. Time passes in a test when it sends WM_TIMER
// itself, so nothing here waits for real seconds.
void Arm(HWND, UINT_PTR id, UINT ms) { g_clock.armed.push_back({id, ms}); }
void Kill(HWND, UINT_PTR id) { g_clock.killed.push_back(id); }
const CDlgConditionSelStock::Clock kTestClock = {&Arm, &Kill};

// Made modeless for the test: its cancel (the dialog's own close) destroys the window as the
// modal run's end would.
class TestDialog : public CDlgConditionSelStock {
public:
    using CDlgConditionSelStock::CDlgConditionSelStock;
    // OnBeforeCancel runs first, while the window still exists and can receive messages.
    // DestroyWindow then replaces the base's ending, because MFC's EndDialog only hides a dialog
    // that was created modeless.
    void OnCancel() override {
        OnBeforeCancel();
        DestroyWindow();
    }
};

class ConditionSelStock : public screening_test::ScreeningFixture {
protected:
    // Each test starts from the same state: no recorded requests, the recording clock, the
    // first-run mark reset, an empty result folder, no saved conditions and a profile that holds
    // only the result path.
    void SetUp() override {
        ScreeningFixture::SetUp();
        InstallScreeningTools();
        HostViews().clear();
        g_clock = ClockLog{};
        CDlgConditionSelStock::SetClock(&kTestClock);
        // Without this reset, the settings dialog that the first press brings up would depend on
        // which tests ran earlier in the process.
        CDlgConditionSelStock::ResetFirstRun();
        char temp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, temp);
        // The process id is part of the name, so two test programs running at once do not write
        // into one folder. The closing backslash lets file names be appended directly.
        results_ = std::string(temp) + "zq_selblocks_" + std::to_string(::GetCurrentProcessId()) + "\\";
        ClearResults();
        ::DeleteFileA(GetLibraryProfilePath());
        // Written after the old profile is deleted; the other way round the path would be lost and
        // the blocks would not go to this test's folder.
        Profile("选股结果路径", results_.c_str());
        ::DeleteFileA(GetUnionFilePath());
        answer_ = 1;
        // The lambda reads answer_ at the time of the call, so a test can set it to 0 after SetUp
        // to play a host that refuses. Codes other than the two services get 0.
        screening_test::MainAnswers() = [this](WPARAM code, LPARAM value) -> LRESULT {
            // The request is recorded inside the call, while what it points to is sure to be
            // there.
            if (code == CDlgConditionSelStock::kServiceSelect) RecordRequest(reinterpret_cast<CalcRequest*>(value));
            return code == CDlgConditionSelStock::kServiceSelect || code == CDlgConditionSelStock::kServiceUpdateQuotes
                       ? answer_
                       : 0;
        };
    }
    void TearDown() override {
        // A test may have closed the window already, or never have opened one, hence both checks.
        // The window goes before the object that handles its messages.
        if (dialog_ != nullptr && dialog_->GetSafeHwnd() != NULL) dialog_->DestroyWindow();
        dialog_.reset();
        CDlgConditionSelStock::SetClock(nullptr);
        // Repeated here although the test that sets the hook clears it, because a failed ASSERT
        // would leave that test early and the hook would spoil later writes.
        FileWriteAside::SetFailureHook(nullptr);
        // The folder has to be empty before RemoveDirectoryA can remove it.
        ClearResults();
        ::RemoveDirectoryA(results_.c_str());
        ::DeleteFileA(GetLibraryProfilePath());
        ::DeleteFileA(GetUnionFilePath());
        // The base comes last, since the dialog was built on its manager and main window.
        ScreeningFixture::TearDown();
    }
    void ClearResults() {
        WIN32_FIND_DATAA found;
        HANDLE find = ::FindFirstFileA((results_ + "*").c_str(), &found);
        // A folder that does not exist yet is simply nothing to clear.
        if (find == INVALID_HANDLE_VALUE) return;
        do {
            // Skips subfolders, and with them the . and .. entries that the search returns. Files
            // get normal attributes before deletion because DeleteFileA refuses a read-only one.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                const std::string path = results_ + found.cFileName;
                ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileA(path.c_str());
            }
        } while (::FindNextFileA(find, &found));
        ::FindClose(find);
    }
    // Tests call this before Open, because the settings they check are those the dialog has once
    // it is opened.
    static void Profile(const char* key, const char* value) {
        ::WritePrivateProfileStringA(kSelectionProfileSection, key, value, GetLibraryProfilePath());
    }
    void RecordRequest(CalcRequest* request) {
        HostView view;
        view.flags = request->flags;
        // Compares addresses: the host must be given the dialog's own range and not a copy of it.
        view.rangeIsDialogs = request->range == &dialog_->GetRange();
        // The request's range is an untyped pointer, so this cast relies on its being the
        // CPtrArray of RangeItem that the line above compares it with. A null range leaves the
        // list empty.
        const auto* range = static_cast<const CPtrArray*>(request->range);
        for (INT_PTR i = 0; range != nullptr && i < range->GetSize(); ++i) {
            const auto* item = static_cast<const RangeItem*>(range->GetAt(i));
            view.range.push_back({item->name.GetString(), item->code});
        }
        // The single condition and the combination below are separate pointers, and each is read
        // only when present, so the fields of the other kind keep their defaults.
        if (request->condition != nullptr) {
            const UnionItem& item = *request->condition;
            view.kind = item.m_formulaKind;
            view.name = item.m_formulaName.GetString();
            view.line = item.m_lineName.GetString();
            view.first = item.m_firstValue.GetString();
            view.second = item.m_secondValue.GetString();
            view.comparison = item.m_comparison;
            view.period = item.m_period;
        }
        if (request->combined != nullptr) view.combination = request->combined->m_name.GetString();
        view.endDate = request->endDate;
        view.daySpan = request->daySpan;
        view.columnsNull = request->columns == nullptr;
        HostViews().push_back(view);
    }
    CDlgConditionSelStock* Open(int mode = CDlgConditionSelStock::ModeSelect, UINT templateId = kConditionSelTemplate) {
        // A second Open in the same test replaces the dialog: the new object is constructed first,
        // then the old one is deleted. The main window is set before Create, so it is known while
        // the window is built.
        dialog_ = std::make_unique<TestDialog>(nullptr, manager_, nullptr, mode, templateId);
        dialog_->SetMainWindow(main_);
        // Null on failure, which lets a test stop with ASSERT_NE before it touches a missing
        // window.
        if (!dialog_->Create(templateId, nullptr)) return nullptr;
        dialog_->ShowWindow(SW_SHOW);
        return dialog_.get();
    }
    HWND Window() const { return dialog_->GetSafeHwnd(); }
    CFormulaTree* Tree() { return dialog_->GetTab().GetTree(); }
    HTREEITEM RootNamed(const char* name) {
        for (HTREEITEM root = Tree()->GetRootItem(); root != NULL; root = Tree()->GetNextSiblingItem(root))
            if (Tree()->GetItemText(root) == name) return root;
        // Callers check for NULL before they select the item, so a missing root fails there by
        // name.
        return NULL;
    }
    // The formula chosen as the tree reports it, selected in the tree.
    void Choose(CExpression* formula) {
        ASSERT_NE(formula, nullptr);
        Tree()->SelectExpression(formula);
        // Matching kinds show that the tree's notice reached the dialog, not just that the tree
        // has a selection. Without this a run could start from an older choice.
        ASSERT_EQ(dialog_->GetItem().m_formulaKind, formula->m_kind);
    }
    void ChooseFinance() {
        const HTREEITEM root = RootNamed("当前<基本面/行情>选股");
        ASSERT_NE(root, HTREEITEM(NULL));
        Tree()->SelectItem(root);
        // 18 is the kind the dialog gives its item for the financial root; the field itself is
        // held in the line name.
        ASSERT_EQ(dialog_->GetItem().m_formulaKind, 18);
    }
    void SendRecord(WPARAM code, int total, int index, StockEntry* stock) {
        // The record is a local, so it is good only for the duration of the send, like the pointer
        // to it.
        CalcResult result;
        result.count = total;
        result.index = index;
        result.stock = stock;
        AfxSendInProcess(Window(), g_msgCompileData, code, reinterpret_cast<LPARAM>(&result));
    }
    void SendEnd() { AfxSendInProcess(Window(), g_msgCompileData, CDlgConditionSelStock::kRunEnd, 0); }
    static void Pump() {
        MSG msg;
        // Takes what is already queued and returns without waiting. Tests call it after an end
        // because the dialog closes itself by a message that is still in the queue then.
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    int CountSent(UINT message, WPARAM code) const {
        int n = 0;
        // Each match adds true, which counts as 1, so both message and code have to agree.
        for (const auto& sent : SentToMain()) n += sent.message == message && sent.code == code;
        return n;
    }
    // A run of count stocks over a range of total, the first count matched; the keys.
    std::vector<StockKey> RunOver(int total, int count) {
        std::vector<StockKey> keys;
        // The entries of the run before are freed here; from now on only the new run's stocks may
        // be used.
        stocks_.clear();
        for (int i = 0; i < total; ++i) {
            auto stock = std::make_unique<StockEntry>();
            char code[8];
            // Six digits counted up from 600000: index 0 gives 600000 and index 32999 gives
            // 632999. Totals under 400000 keep to six digits, which is what Key copies.
            std::snprintf(code, sizeof code, "%06d", 600000 + i);
            stock->key = Key(0x1101, code);
            // The keys are collected in the order in which the records will be reported, which is
            // the order the block file is compared in.
            if (i < count) keys.push_back(stock->key);
            stocks_.push_back(std::move(stock));
        }
        // Sending starts once all entries exist. A record without a match carries a null stock,
        // and its index still moves the progress forward.
        for (int i = 0; i < total; ++i)
            SendRecord(i < count ? CDlgConditionSelStock::kRunMatch : CDlgConditionSelStock::kRunNoMatch, total, i,
                       i < count ? stocks_[static_cast<size_t>(i)].get() : nullptr);
        return keys;
    }

    std::unique_ptr<CDlgConditionSelStock> dialog_;
    // Owned by the fixture, so the entries stay valid after their records were sent, up to the
    // next RunOver or the end of the test.
    std::vector<std::unique_ptr<StockEntry>> stocks_;
    std::string results_;
    LRESULT answer_ = 1;
};

TEST_F(ConditionSelStock, StartsWithTheManagersTreesTheTwoRootsAndTheSettings) {
    // The range is stored as code and name pairs with a semicolon after each; the 4353 here is
    // decimal for 0x1101.
    Profile("股票范围", "4353,上证Ａ股;");
    Profile("时间", "30;20240105");
    Profile("选股之间间隔时间", "1234");
    ASSERT_NE(Open(), nullptr);
    const std::vector<std::string> roots = Roots(Tree());
    for (const char* root : {"技术指标", "条件选股", "交易系统", "五彩Ｋ线", "组合条件", "当前<基本面/行情>选股"})
        EXPECT_NE(std::find(roots.begin(), roots.end(), root), roots.end()) << root;
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kStatus), "选股在盘后下载的日线中进行，请确保数据完整!");
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kRun), "执行选股&Z");
    EXPECT_TRUE(Shown(Window(), CDlgConditionSelStock::kToBlock));
    EXPECT_FALSE(Shown(Window(), CDlgConditionSelStock::kProgress));
    EXPECT_EQ(dialog_->GetStepInterval(), 1234);
    // This interval is not in the profile above, so the value is the default: 300000 ms, five
    // minutes.
    EXPECT_EQ(dialog_->GetCycleInterval(), 300000);
    EXPECT_EQ(dialog_->GetResultPath().GetString(), results_);
    ASSERT_EQ(dialog_->GetRange().GetSize(), 1);
    EXPECT_EQ(static_cast<RangeItem*>(dialog_->GetRange().GetAt(0))->code, 4353);
    EXPECT_EQ(dialog_->GetRequest().daySpan, 30);
    EXPECT_EQ(dialog_->GetRequest().endDate, 20240105);
    EXPECT_EQ(dialog_->GetRequest().flags, 64) << "选项 by default";
}

// In time, a text without a semicolon is ignored: 5 gives 0 and 0, while 7; gives a span of 7. In
// ;20220110;3 the empty first part is 0 and the third part is dropped. In range, bad;;7 holds no
// code and name pair, so the default two codes apply, as they do for an empty text.
TEST_F(ConditionSelStock, ProfileCasesOfTimeAndRange) {
    struct Case {
        const char* time;
        const char* range;
        int32_t daySpan, endDate;
        std::vector<int> codes;
    } cases[] = {
        {"5", "", 0, 0, {0x1101, 0x1201}},
        {"10;20230301", "4353,上证Ａ股;4609,深证Ａ股;", 10, 20230301, {4353, 4609}},
        {"", "4353,上证Ａ股;", 0, 0, {4353}},
        {"", "bad;;7", 0, 0, {0x1101, 0x1201}},
        {"7;", "", 7, 0, {0x1101, 0x1201}},
        {";20220110;3", "", 0, 20220110, {0x1101, 0x1201}},
    };
    for (const Case& c : cases) {
        Profile("时间", c.time);
        Profile("股票范围", c.range);
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(dialog_->GetRequest().daySpan, c.daySpan) << c.time;
        EXPECT_EQ(dialog_->GetRequest().endDate, c.endDate) << c.time;
        std::vector<int> codes;
        for (INT_PTR i = 0; i < dialog_->GetRange().GetSize(); ++i)
            codes.push_back(static_cast<RangeItem*>(dialog_->GetRange().GetAt(i))->code);
        EXPECT_EQ(codes, c.codes) << c.range;
        // Each row needs a fresh dialog, and this one's window goes before the next row's profile
        // is written.
        dialog_->DestroyWindow();
    }
}

TEST_F(ConditionSelStock, RunSelectionHandsTheHostTheRequestOfEachCondition) {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    // The date as one decimal number, so 5 January 2024 becomes 20240105, the same form the
    // profile uses.
    const int32_t today = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
    // A financial field 11151 大于 10000: a single condition on the field's id.
    ASSERT_NE(Open(), nullptr);
    ChooseFinance();
    EXPECT_FALSE(Shown(Window(), CDlgConditionSelStock::kPeriod)) << "no period for a field";
    EXPECT_EQ(ComboItems(Window(), CDlgConditionSelStock::kComparison),
              (std::vector<std::string>{"大于", "小于", "等于", "介于"}));
    const std::vector<std::string> fields = ComboItems(Window(), CDlgConditionSelStock::kLine);
    // The separator row is part of the list: the fields above it are the ones the chooser's
    // financial form also offers, and 现价 follows below it.
    EXPECT_EQ(fields, (std::vector<std::string>{"流通股本", "总股本", "每股收益", "---------------", "现价"}));
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kLine), "流通股本") << "11151 selected";
    ::SetDlgItemTextA(Window(), CDlgConditionSelStock::kFirstValue, "10000");
    // 1 means the host took the run; the request was recorded during this call.
    ASSERT_EQ(dialog_->RunSelection(), 1);
    ASSERT_EQ(HostViews().size(), 1u);
    HostView view = HostViews().back();
    // The bits under 0x0700 tell the kind of calculation and the low byte holds the options, so
    // the two are masked apart. Building a request must set the first without disturbing the
    // second.
    EXPECT_EQ(view.flags & 0x0700, kCalcSingle);
    EXPECT_EQ(view.flags & 0xFF, 64) << "the options byte stays";
    EXPECT_EQ(view.kind, 18);
    // The box shows 流通股本, but the host gets the field's id.
    EXPECT_EQ(view.line, "11151");
    EXPECT_EQ(view.comparison, 0);
    EXPECT_EQ(view.first, "10000");
    EXPECT_TRUE(view.rangeIsDialogs);
    EXPECT_EQ(view.range, (std::vector<std::pair<std::string, int>>{{"上证Ａ股", 0x1101}, {"深证Ａ股", 0x1201}}));
    EXPECT_EQ(view.endDate, today) << "an end date of 0 becomes today";
    EXPECT_TRUE(view.columnsNull);
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kRun), "中止选股&Z");
    EXPECT_TRUE(Shown(Window(), CDlgConditionSelStock::kProgress));
    // The trees are locked for the length of the run, so the condition cannot be changed while its
    // records come in.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(Window(), CDlgConditionSelStock::kTab)));
    dialog_->DestroyWindow();

    // A type-2 formula: comparison 8, no line and no values.
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("均线多头", 2));
    EXPECT_FALSE(Shown(Window(), CDlgConditionSelStock::kLine));
    ::SetDlgItemTextA(Window(), CDlgConditionSelStock::kFirstValue, "5");
    // The 5 typed above is still in the box. The request has to leave it out, because a type-2
    // formula has nothing to compare it with.
    ASSERT_EQ(dialog_->RunSelection(), 1);
    view = HostViews().back();
    EXPECT_EQ(view.kind, 2);
    EXPECT_EQ(view.name, "均线多头");
    EXPECT_EQ(view.comparison, 8);
    EXPECT_EQ(view.line, "");
    EXPECT_EQ(view.first, "");
    EXPECT_EQ(view.period, 6) << "日线";
    dialog_->DestroyWindow();

    // An indicator whose one line has no name: the line is sent empty, never "第1条指标线".
    auto* unnamed = new CExpression(&formulas_, &second_, &functions_);
    unnamed->SetName("无名线");
    unnamed->m_kind = 1;
    // The source has one statement without a name, so the form has to make up a label for the
    // line.
    unnamed->SetSource("MA(CLOSE,5);");
    // The test owns this formula and frees it at the end; the dialog only gets its address.
    std::unique_ptr<CExpression> owned(unnamed);
    ASSERT_NE(Open(), nullptr);
    // The choice notice is sent by hand with the formula's address, in place of a selection in the
    // tree.
    AfxSendInProcess(Window(), WM_USER + 104, 0x800000, reinterpret_cast<LPARAM>(unnamed));
    // The made-up label is for the user only; the check on view.line below makes sure that it does
    // not go out as a line name.
    EXPECT_EQ(ComboItems(Window(), CDlgConditionSelStock::kLine), (std::vector<std::string>{"第1条指标线"}));
    ::SetDlgItemTextA(Window(), CDlgConditionSelStock::kFirstValue, "12.5");
    ASSERT_EQ(dialog_->RunSelection(), 1);
    view = HostViews().back();
    EXPECT_EQ(view.kind, 1);
    EXPECT_EQ(view.line, "");
    EXPECT_EQ(view.first, "12.5");
    dialog_->DestroyWindow();

    // The indicator sort: kind 0x04, no values; only the indicator tree.
    ASSERT_NE(Open(CDlgConditionSelStock::ModeIndicatorSort), nullptr);
    EXPECT_EQ(Roots(Tree()), (std::vector<std::string>{"技术指标"}));
    EXPECT_FALSE(Shown(Window(), CDlgConditionSelStock::kToBlock));
    Choose(Formula("MACD", 1));
    EXPECT_FALSE(Shown(Window(), CDlgConditionSelStock::kComparison));
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kDescription), "按下面条件对指标进行排序:");
    ::SetDlgItemTextA(Window(), CDlgConditionSelStock::kFirstValue, "3");
    ASSERT_EQ(dialog_->RunSelection(), 1);
    view = HostViews().back();
    EXPECT_EQ(view.flags & 0x0700, kCalcTechSort);
    EXPECT_EQ(view.line, "MACD") << "the last line";
    // The 3 typed above does not go out: a sort compares the line between stocks and takes no
    // value.
    EXPECT_EQ(view.first, "");
}

TEST_F(ConditionSelStock, NothingChosenOrTheCombinationRootIsRefused) {
    ASSERT_NE(Open(), nullptr);
    const HTREEITEM root = RootNamed("组合条件");
    ASSERT_NE(root, HTREEITEM(NULL));
    Tree()->SelectItem(root);
    EXPECT_EQ(dialog_->GetItem().m_formulaKind, 17);
    // The root itself is no saved combination, so a new one can be made from here but there is
    // none to modify.
    EXPECT_TRUE(Shown(Window(), CDlgConditionSelStock::kNewUnion));
    EXPECT_FALSE(Shown(Window(), CDlgConditionSelStock::kModifyUnion));
    MessageBoxAnswer::Clear();
    EXPECT_EQ(dialog_->RunSelection(), 0);
    // A group (nothing chosen) is refused the same way.
    Tree()->SelectItem(Tree()->GetChildItem(RootNamed("技术指标")));
    EXPECT_EQ(dialog_->GetItem().m_formulaKind, CDlgConditionSelStock::kNothingChosen);
    EXPECT_EQ(dialog_->RunSelection(), 0);
    // One message for each refused run. The host list below is empty, so both were turned down
    // before any request was handed over.
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"请设置合理的条件!", "请设置合理的条件!"}));
    EXPECT_TRUE(HostViews().empty());
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kRun), "执行选股&Z");
}

TEST_F(ConditionSelStock, AHostThatRefusesTheRunLeavesTheDialogIdle) {
    // The host gets the request and answers 0. The run must then be undone on screen as if it had
    // not been started, or the button would offer to stop a run that does not exist.
    answer_ = 0;
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("均线多头", 2));
    EXPECT_EQ(dialog_->RunSelection(), 0);
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kRun), "执行选股&Z");
    EXPECT_FALSE(Shown(Window(), CDlgConditionSelStock::kProgress));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(Window(), CDlgConditionSelStock::kTab)));
}

TEST_F(ConditionSelStock, TheRunsRecordsCountAndItsEndWritesTheBlockAndShowsIt) {
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("均线多头", 2));
    ASSERT_EQ(dialog_->RunSelection(), 1);
    const std::vector<StockKey> keys = RunOver(8, 3);
    EXPECT_EQ(dialog_->GetSelectedCount(), 3);
    // 3 of 8 records matched, and 3 / 8 is 37.50%.
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kStatus), "选中数: 3,选中比例: 37.50%");
    EXPECT_FLOAT_EQ(dialog_->GetProgress().GetFraction(), 1.0f);
    SendEnd();
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kStatus), "选股完成!选中数: 3,选中比例: 37.50%");
    EXPECT_EQ(Bytes(results_ + "条件选股.blk"), BlockBytes(keys)) << "888 and the keys in report order";
    ASSERT_EQ(CountSent(g_msgCompileDragData, 4101), 1);
    for (const auto& sent : SentToMain()) {
        if (sent.message == g_msgCompileDragData && sent.code == 4101) {
            // The recorded value is a pointer to the sender's structure, so it is read here,
            // before Pump lets the dialog close.
            EXPECT_STREQ(reinterpret_cast<const DragStockInfo*>(sent.value)->text, "条件选股");
        }
    }
    // Until the queue is emptied the window still exists; that is why the checks on the status
    // text come before this line.
    Pump();
    EXPECT_FALSE(::IsWindow(Window())) << "the dialog closed itself";
    EXPECT_EQ(CountSent(g_msgCompileData, CDlgConditionSelStock::kServiceGone), 1) << "service 20 at the end";
}

TEST_F(ConditionSelStock, ARunSelectingNothingStaysOpenAndWritesNothing) {
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("均线多头", 2));
    ASSERT_EQ(dialog_->RunSelection(), 1);
    RunOver(5, 0);
    SendEnd();
    Pump();
    // An ASSERT, because the text checks below need a living window. With no match there is no
    // block to show and so no reason for the dialog to close.
    ASSERT_TRUE(::IsWindow(Window()));
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kStatus), "选股完成!选中数: 0,选中比例: 0.00%");
    EXPECT_FALSE(Exists(results_ + "条件选股.blk"));
    EXPECT_EQ(CountSent(g_msgCompileDragData, 4101), 0);
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kRun), "执行选股&Z");
}

TEST_F(ConditionSelStock, MoreThan32767MatchesNeverWrap) {
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("均线多头", 2));
    ASSERT_EQ(dialog_->RunSelection(), 1);
    // 33000 does not fit a signed 16-bit number, where it would turn into -32536. 33000 of 40000
    // is 82.50%.
    RunOver(40000, 33000);
    EXPECT_EQ(dialog_->GetSelectedCount(), 33000);
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kStatus), "选中数: 33000,选中比例: 82.50%");
}

TEST_F(ConditionSelStock, StoppingSendsNineAtOnceAndTheEndSaysStopped) {
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("均线多头", 2));
    ASSERT_EQ(dialog_->RunSelection(), 1);
    const std::vector<StockKey> keys = RunOver(4, 2);
    // The button is chosen before the second call, which brings up the question and waits for its
    // answer.
    MessageBoxAnswer::SetButton(IDYES);
    MessageBoxAnswer::Clear();
    // Calling RunSelection while a run is on is how it is stopped, so 0 here does not mean that
    // the host refused.
    EXPECT_EQ(dialog_->RunSelection(), 0);
    EXPECT_EQ(MessageBoxAnswer::Texts(), (std::vector<std::string>{"是否中止选股？"}));
    EXPECT_EQ(CountSent(g_msgCompileData, CDlgConditionSelStock::kServiceStop), 1);
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kRun), "执行选股&Z") << "at once";
    SendEnd();
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kStatus), "选股中止!选中数: 2,选中比例: 50.00%");
    // A stopped run still writes what it had found, here the 2 matches among the 4 records
    // received.
    EXPECT_EQ(Bytes(results_ + "条件选股.blk"), BlockBytes(keys));
    Pump();
    EXPECT_FALSE(::IsWindow(Window()));
}

TEST_F(ConditionSelStock, ClosingDuringARunStopsItAndAwaitsItsEnd) {
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("均线多头", 2));
    ASSERT_EQ(dialog_->RunSelection(), 1);
    RunOver(4, 2);
    // The host ends the run when it is told to stop, as the calculation does.
    const HWND window = Window();
    // Replaces the answers from SetUp. The handle is captured by value, so the lambda does not go
    // through the dialog, which is closing at this point.
    screening_test::MainAnswers() = [window](WPARAM code, LPARAM) -> LRESULT {
        if (code == CDlgConditionSelStock::kServiceStop)
            AfxNotifyInProcess(window, g_msgCompileData, CDlgConditionSelStock::kRunEnd, 0);
        return 0;
    };
    ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(CountSent(g_msgCompileData, CDlgConditionSelStock::kServiceStop), 1);
    // Only the window is gone; the object lives on in dialog_ and can still be asked.
    EXPECT_FALSE(dialog_->IsRunning()) << "the end came before the dialog went";
    EXPECT_EQ(CountSent(g_msgCompileDragData, 4101), 0) << "a closed dialog shows nothing";
    // Two stocks had matched, so a normal end would have written this file. Closing gives the
    // result up.
    EXPECT_FALSE(Exists(results_ + "条件选股.blk"));
}

TEST_F(ConditionSelStock, NoAtTheStopQuestionLetsTheRunGoOn) {
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("均线多头", 2));
    ASSERT_EQ(dialog_->RunSelection(), 1);
    MessageBoxAnswer::SetButton(IDNO);
    // The call returns 0 for No just as for Yes; what tells the two apart is whether the stop
    // service was sent.
    EXPECT_EQ(dialog_->RunSelection(), 0);
    EXPECT_EQ(CountSent(g_msgCompileData, CDlgConditionSelStock::kServiceStop), 0);
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kRun), "中止选股&Z");
}

TEST_F(ConditionSelStock, ABlockPickedWritesBothFilesOnceAndBadNamesNone) {
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("均线多头", 2));
    // The main program's answer to 选股至板块 starts the run.
    static const char picked[] = "我的结果";
    // The value is the name of the chosen block. The message both sets the name and starts the
    // run, and 1 reports that the run began.
    EXPECT_EQ(AfxSendInProcess(Window(), g_msgCompileData, CDlgConditionSelStock::kRunPicked, reinterpret_cast<LPARAM>(picked)), 1);
    std::vector<StockKey> keys = RunOver(3, 2);
    // The 2 is the number of files written: the picked block and 条件选股.
    EXPECT_EQ(dialog_->WriteResultBlocks(), 2);
    EXPECT_EQ(Bytes(results_ + "我的结果.blk"), BlockBytes(keys));
    EXPECT_EQ(Bytes(results_ + "条件选股.blk"), BlockBytes(keys));
    EXPECT_TRUE(dialog_->GetCurrentName().IsEmpty()) << "the name is cleared";
    ::DeleteFileA((results_ + "我的结果.blk").c_str());
    // No end has been sent, so the run started above is still open and takes another set of
    // records.
    RunOver(3, 1);
    EXPECT_GT(dialog_->WriteResultBlocks(), 0);
    EXPECT_FALSE(Exists(results_ + "我的结果.blk")) << "the next run writes only 条件选股";
    // Names that leave the folder or are not plain block names write no second file.
    for (const char* bad : {"..\\x", "a/b", "C:x", "sub\\x"}) {
        dialog_->SetCurrentName(bad);
        RunOver(2, 2);
        EXPECT_GT(dialog_->WriteResultBlocks(), 0) << bad;
    }
    std::string parent = results_.substr(0, results_.size() - 1);
    parent = parent.substr(0, parent.find_last_of('\\') + 1);
    EXPECT_FALSE(Exists(parent + "x.blk"));
    EXPECT_FALSE(Exists(results_ + "sub\\x.blk"));
}

TEST_F(ConditionSelStock, AFailedWriteKeepsTheOldFileTheDialogAndSendsNoBlock) {
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("均线多头", 2));
    // A file with a different key is laid down first, so that a replaced, emptied or half-written
    // file would show in the byte comparison.
    const std::string old = BlockBytes({Key(0x1201, "000001")});
    {
        std::ofstream out(results_ + "条件选股.blk", std::ios::binary);
        out << old;
    }
    ASSERT_EQ(dialog_->RunSelection(), 1);
    RunOver(4, 2);
    // The write fails at step 1. The hook has no captures and is global, so it is taken off again
    // right after the end is handled.
    FileWriteAside::SetFailureHook([](int step) { return step == 1; });
    MessageBoxAnswer::SetButton(IDOK);
    MessageBoxAnswer::Clear();
    SendEnd();
    FileWriteAside::SetFailureHook(nullptr);
    Pump();
    // The old block survives because a write that fails must not touch it.
    EXPECT_EQ(Bytes(results_ + "条件选股.blk"), old) << "byte for byte";
    ASSERT_EQ(MessageBoxAnswer::Texts().size(), 1u) << "the user is told";
    EXPECT_EQ(CountSent(g_msgCompileDragData, 4101), 0);
    EXPECT_TRUE(::IsWindow(Window())) << "the dialog stays";
}

TEST_F(ConditionSelStock, QuoteUpdateFollowsOnlyItsOwnNotices) {
    ASSERT_NE(Open(), nullptr);
    dialog_->UpdateQuoteData();
    EXPECT_EQ(CountSent(g_msgCompileData, CDlgConditionSelStock::kServiceUpdateQuotes), 1);
    EXPECT_TRUE(Shown(Window(), CDlgConditionSelStock::kProgress));
    // Registering the same name gives the same message number everywhere in the session, so the
    // test reaches the dialog's handler without sharing a constant.
    const UINT message = ::RegisterWindowMessageA("VEL Comm Data");
    uint8_t reply[16] = {};
    const uint16_t type = 0x0201;
    // The reply holds its type in the first two bytes and the requester's 32-bit id from offset 4;
    // the dialog compares that id with its own.
    std::memcpy(reply, &type, 2);
    // The size says how much of the notice is filled in. With the basic size the data pointer does
    // not count, even though it is set here.
    const auto send = [&](uint32_t requester, int32_t total, int32_t done, int32_t size = kCommNotifyDataSize) {
        std::memcpy(reply + 4, &requester, 4);
        CommNotify notice{};
        notice.size = size;
        notice.event = kCommReceived;
        notice.total = total;
        notice.done = done;
        notice.data = reply;
        AfxSendInProcess(Window(), message, 0, reinterpret_cast<LPARAM>(&notice));
    };
    // Window handles have 32 significant bits on 64-bit Windows too, so the shortened value still
    // identifies the window.
    const auto self = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(Window()));
    send(self + 4, 100, 40);
    EXPECT_FLOAT_EQ(dialog_->GetProgress().GetFraction(), 0.0f) << "another requester's reply";
    send(self, 100, 40, kCommNotifyBasicSize);
    EXPECT_FLOAT_EQ(dialog_->GetProgress().GetFraction(), 0.0f) << "a notice without the data fields";
    // The same figures as in the two ignored notices, 40 of 100, now move the bar to 0.4, so it
    // was the requester and the size that held those back.
    send(self, 100, 40);
    EXPECT_FLOAT_EQ(dialog_->GetProgress().GetFraction(), 0.4f);
    EXPECT_TRUE(Shown(Window(), CDlgConditionSelStock::kProgress));
    send(self, 100, 100);
    EXPECT_FALSE(Shown(Window(), CDlgConditionSelStock::kProgress)) << "hidden when done";
}

TEST_F(ConditionSelStock, AutomaticRunsStepThroughTheSavedConditionsAndCycle) {
    UnionCondition first, second;
    first.m_name = "组合一";
    second.m_name = "组合二";
    // Each condition gets one empty group, which is enough here: the test follows the order of the
    // runs and not what they select.
    for (UnionCondition* c : {&first, &second}) c->m_pGroups->Add(new UnionGroup);
    ASSERT_TRUE(WriteUnionFile(GetUnionFilePath(), {&first, &second}));
    Profile("选股之间间隔时间", "2000");
    Profile("下次自动选股间隔时间", "9000");
    ASSERT_NE(Open(CDlgConditionSelStock::ModeSelect, kConditionSelAutoTemplate), nullptr);
    EXPECT_EQ(dialog_->GetTab().GetItemCount(), 1) << "the first tab only";
    EXPECT_EQ(Roots(Tree()), (std::vector<std::string>{"组合条件"}));
    ::CheckDlgButton(Window(), CDlgConditionSelStock::kAutomatic, BST_CHECKED);
    // CheckDlgButton sets the mark without telling the dialog; the click that follows makes it
    // read the mark and arm or kill its timers.
    Click(Window(), CDlgConditionSelStock::kAutomatic);
    using Armed = std::vector<std::pair<UINT_PTR, UINT>>;
    const UINT_PTR step = CDlgConditionSelStock::kStepTimer, cycle = CDlgConditionSelStock::kCycleTimer;
    // The first step comes after 1000 ms, whatever the profile says. The 2000 from the profile is
    // the wait between two runs and appears after the first end.
    EXPECT_EQ(g_clock.armed, (Armed{{step, 1000}}));
    // Plays the timer by sending WM_TIMER with its id, which the dialog handles before the call
    // returns.
    const auto fire = [&](UINT_PTR id) { ::SendMessageA(Window(), WM_TIMER, id, 0); };
    fire(step);
    ASSERT_EQ(HostViews().size(), 1u);
    EXPECT_EQ(HostViews()[0].combination, "组合一");
    EXPECT_EQ(HostViews()[0].flags & 0x0700, kCalcCombined);
    RunOver(2, 1);
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kStatus), "[组合一] 选中数: 1,选中比例: 50.00%");
    SendEnd();
    EXPECT_TRUE(Exists(results_ + "组合一.blk")) << "the combination's own block";
    EXPECT_EQ(g_clock.armed.back(), (std::pair<UINT_PTR, UINT>{step, 2000}));
    fire(step);
    ASSERT_EQ(HostViews().size(), 2u);
    EXPECT_EQ(HostViews()[1].combination, "组合二");
    // The second run ends without a single record, and the cycle must still go on from there.
    SendEnd();
    fire(step);
    // Both conditions have run, so this step starts nothing and arms the cycle timer with the 9000
    // from the profile. When that fires, the list begins again at 组合一.
    EXPECT_EQ(HostViews().size(), 2u) << "the cycle waits";
    EXPECT_EQ(g_clock.armed.back(), (std::pair<UINT_PTR, UINT>{cycle, 9000}));
    fire(cycle);
    ASSERT_EQ(HostViews().size(), 3u);
    EXPECT_EQ(HostViews()[2].combination, "组合一");
    EXPECT_TRUE(::IsWindow(Window())) << "automatic runs keep the dialog";
    // Emptied first, so that the two ids looked for below can come only from unchecking the box.
    g_clock.killed.clear();
    ::CheckDlgButton(Window(), CDlgConditionSelStock::kAutomatic, BST_UNCHECKED);
    Click(Window(), CDlgConditionSelStock::kAutomatic);
    EXPECT_NE(std::find(g_clock.killed.begin(), g_clock.killed.end(), step), g_clock.killed.end());
    EXPECT_NE(std::find(g_clock.killed.begin(), g_clock.killed.end(), cycle), g_clock.killed.end());
}

TEST_F(ConditionSelStock, ACombinationIsDescribedGroupByGroup) {
    UnionCondition condition;
    condition.m_name = "两组";
    auto* first = new UnionGroup;
    first->m_title = "下列条件同时成立";
    auto* item = new UnionItem;
    item->m_formulaName = "均线多头";
    item->m_formulaKind = 2;
    item->m_comparison = 8;
    first->m_pItems->Add(item);
    auto* field = new UnionItem;
    field->m_formulaName = "当前<基本面/行情>选股";
    field->m_formulaKind = 18;
    field->m_lineName = "11151";
    field->m_comparison = 0;
    field->m_firstValue = "10000";
    first->m_pItems->Add(field);
    auto* second = new UnionGroup;
    second->m_title = "向前1-5天之间,下列条件之一成立";
    condition.m_pGroups->Add(first);
    condition.m_pGroups->Add(second);
    ASSERT_TRUE(WriteUnionFile(GetUnionFilePath(), {&condition}));
    ASSERT_NE(Open(), nullptr);
    const HTREEITEM root = RootNamed("组合条件");
    ASSERT_NE(Tree()->GetChildItem(root), HTREEITEM(NULL));
    Tree()->SelectItem(Tree()->GetChildItem(root));
    // A saved combination has kind 17 just like its root; what sets it apart on screen is the
    // modify button, which the root does not show.
    EXPECT_EQ(dialog_->GetItem().m_formulaKind, 17);
    EXPECT_TRUE(Shown(Window(), CDlgConditionSelStock::kDescriptionEdit));
    EXPECT_TRUE(Shown(Window(), CDlgConditionSelStock::kModifyUnion));
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kDescription), "选出满足下列组合条件的股票:");
    UnionItem plain, named;
    plain.CopyFrom(item);
    named.CopyFrom(field);
    // Groups are numbered from 1 and their items as group.item, with no blank after the number: 1.
    // title, then 1.1 and 1.2. The second group has no items, so only its title line follows.
    const std::string expected = "1.下列条件同时成立\r\n1.1" + std::string(DescribeUnionItem(plain).GetString()) + "\r\n1.2" +
                                 std::string(DescribeUnionItem(named).GetString()) + "\r\n2.向前1-5天之间,下列条件之一成立\r\n";
    char text[2048] = {};
    ::GetDlgItemTextA(Window(), CDlgConditionSelStock::kDescriptionEdit, text, sizeof text);
    EXPECT_EQ(std::string(text), expected);
    EXPECT_NE(std::string(text).find("流通股本"), std::string::npos) << "the field's name stands for its id";
    // The run hands the host the combination.
    ASSERT_EQ(dialog_->RunSelection(), 1);
    EXPECT_EQ(HostViews().back().flags & 0x0700, kCalcCombined);
    EXPECT_EQ(HostViews().back().combination, "两组");
}

TEST_F(ConditionSelStock, AutomaticRunsWithoutSavedConditionsStartNothing) {
    ASSERT_NE(Open(CDlgConditionSelStock::ModeSelect, kConditionSelAutoTemplate), nullptr);
    ::CheckDlgButton(Window(), CDlgConditionSelStock::kAutomatic, BST_CHECKED);
    Click(Window(), CDlgConditionSelStock::kAutomatic);
    ::SendMessageA(Window(), WM_TIMER, CDlgConditionSelStock::kStepTimer, 0);
    // With nothing saved there is no condition to take, so the step must pass without a request.
    EXPECT_TRUE(HostViews().empty());
}

TEST_F(ConditionSelStock, TheFirstPressShowsTheSettingsOnceThenRuns) {
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("均线多头", 2));
    // A hook procedure is a plain function without a context argument, so it can reach this count
    // only because it is static.
    static int shown = 0;
    struct Closer {
        static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
            char caption[32] = {};
            // HCBT_ACTIVATE comes with the handle of the window about to become active, and the
            // caption tells whether it is the settings dialog. The cancel, command 2, is posted so
            // that it is handled once the modal loop is running.
            if (code == HCBT_ACTIVATE && ::GetWindowTextA(reinterpret_cast<HWND>(wParam), caption, sizeof caption) &&
                std::string(caption) == "设置") {
                ++shown;
                ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_COMMAND, 2, 0);
            }
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        }
    };
    shown = 0;
    HHOOK hook = ::SetWindowsHookExA(WH_CBT, &Closer::Hook, nullptr, ::GetCurrentThreadId());
    Click(Window(), CDlgConditionSelStock::kRun);
    EXPECT_EQ(shown, 1);
    // The settings were cancelled and the run started all the same.
    EXPECT_EQ(HostViews().size(), 1u);
    // Ends the first run, since a press during a run would ask about stopping. No stock was
    // reported, so the dialog stays open for the second press.
    SendEnd();
    Click(Window(), CDlgConditionSelStock::kRun);
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(shown, 1) << "once per load";
    EXPECT_EQ(HostViews().size(), 2u);
}

TEST_F(ConditionSelStock, RequestsOpenItModallyWithTheSlotHoldingItsWindow) {
    struct Seen {
        HWND dialog = NULL;
        void* slotValue = nullptr;
        std::vector<std::string> roots;
        int tabs = 0;
        std::string automatic;  // the text of check box 3, empty without one
    };
    // Static, because the hook and the timer procedure below take no pointer of the test's own.
    static Seen seen;
    static void* slot = nullptr;
    struct Watcher {
        static void CALLBACK Look(HWND window, UINT, UINT_PTR timer, DWORD) {
            ::KillTimer(window, timer);
            // OpenFormulaTool returns only when the dialog is closed, so what holds while it is
            // open has to be noted from inside its modal loop. This timer procedure does that and
            // then posts the cancel that ends the loop.
            seen.slotValue = slot;
            seen.tabs = static_cast<int>(::SendMessageA(::GetDlgItem(window, 1080), TCM_GETITEMCOUNT, 0, 0));
            if (const HWND box = ::GetDlgItem(window, CDlgConditionSelStock::kAutomatic)) {
                char text[32] = {};
                ::GetWindowTextA(box, text, sizeof text);
                seen.automatic = text;
            }
            // The tree is a child of the tab control and not of the dialog, hence the nested
            // lookup. It is read by messages, as the test has no dialog object here.
            const HWND tree = ::GetDlgItem(::GetDlgItem(window, 1080), 1001);
            for (auto item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); item != NULL;
                 item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
                char text[128] = {};
                TVITEMA tv{};
                tv.mask = TVIF_TEXT;
                tv.hItem = item;
                tv.pszText = text;
                tv.cchTextMax = sizeof text;
                ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
                seen.roots.push_back(text);
            }
            ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        }
        static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
            char caption[32] = {};
            const auto window = reinterpret_cast<HWND>(wParam);
            // The check for NULL lets only the first activation through; a later one would start
            // another timer on the same window.
            if (code == HCBT_ACTIVATE && seen.dialog == NULL && ::GetWindowTextA(window, caption, sizeof caption) &&
                std::string(caption) == "综合选股") {
                seen.dialog = window;
                ::SetTimer(window, 1, 10, &Look);
            }
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        }
    };
    for (uint16_t type : {uint16_t(0x900), uint16_t(0x980), uint16_t(0xA00), uint16_t(0xA05)}) {
        seen = Seen{};
        slot = nullptr;
        // Installed for this thread alone, and in place before the dialog is opened, so that its
        // first activation is not missed.
        HHOOK hook = ::SetWindowsHookExA(WH_CBT, &Watcher::Hook, nullptr, ::GetCurrentThreadId());
        OpenExpressRequest request(type);
        // The request carries the address of the slot, so the dialog can put its handle there and
        // take it out again.
        request.argument = &slot;
        manager_->OpenFormulaTool(0, type, &request);
        ::UnhookWindowsHookEx(hook);
        ASSERT_NE(seen.dialog, HWND(NULL)) << std::hex << type;
        EXPECT_EQ(seen.slotValue, seen.dialog) << "the slot holds the window handle while it runs";
        EXPECT_EQ(slot, nullptr) << "and 0 after";
        EXPECT_EQ(seen.automatic, type == 0x980 ? "自动执行" : "") << std::hex << type;
        if (type == 0x900) {
            EXPECT_NE(std::find(seen.roots.begin(), seen.roots.end(), "组合条件"), seen.roots.end());
            EXPECT_GT(seen.tabs, 1);
        } else if (type == 0x980) {
            EXPECT_EQ(seen.roots, (std::vector<std::string>{"组合条件"})) << "the first tab's tree and 组合条件 only";
            EXPECT_EQ(seen.tabs, 1);
        } else
            EXPECT_EQ(seen.roots, (std::vector<std::string>{"技术指标"})) << "indicator sort";
    }
}

TEST_F(ConditionSelStock, ClosingSavesUnionExpFromTheTree) {
    UnionCondition kept;
    kept.m_name = "留下";
    kept.m_pGroups->Add(new UnionGroup);
    ASSERT_TRUE(WriteUnionFile(GetUnionFilePath(), {&kept}));
    // The bytes as first written serve as the measure for both halves of the test.
    const std::string before = Bytes(GetUnionFilePath().GetString());
    // The indicator sort has no 组合条件 root: the file stays as it was.
    ASSERT_NE(Open(CDlgConditionSelStock::ModeIndicatorSort), nullptr);
    ::SendMessageA(Window(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindow(Window()));
    EXPECT_EQ(Bytes(GetUnionFilePath().GetString()), before);
    // The selection writes the tree's conditions back.
    ::DeleteFileA(GetUnionFilePath());
    ASSERT_NE(Open(), nullptr);
    // Opened without a file, the tree has no conditions, so the one found further on can come only
    // from the file written next.
    ASSERT_EQ(dialog_->SavedConditions().size(), 0u);
    ASSERT_TRUE(WriteUnionFile(GetUnionFilePath(), {&kept}));
    ASSERT_NE(Open(), nullptr);
    // The condition is now held by the tree. The file is then deleted before the close, so
    // identical bytes afterwards must have been written from the tree.
    ASSERT_EQ(dialog_->SavedConditions().size(), 1u);
    ::DeleteFileA(GetUnionFilePath());
    ::SendMessageA(Window(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(Bytes(GetUnionFilePath().GetString()), before);
}

// Sends "Compile Data" to the window from another process and waits for it, pumping.
DWORD SendFromOtherProcess(HWND window, WPARAM wParam, LPARAM lParam) {
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string exe = path;
    // The sender program is expected in the same folder as the test program.
    exe = exe.substr(0, exe.find_last_of('\\') + 1) + "formula_manager_sender.exe";
    // The arguments are the window, the message name and the two parameters, all numbers in
    // decimal. An address passed as lParam has a meaning only in this process.
    std::string line = "\"" + exe + "\" " + std::to_string(reinterpret_cast<INT_PTR>(window)) + " \"Compile Data\" " +
                       std::to_string(wParam) + " " + std::to_string(static_cast<uintptr_t>(lParam));
    STARTUPINFOA si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    bool started = false;
    // Starting is tried up to three times, 200 ms apart.
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        started = ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != FALSE;
        if (!started) ::Sleep(200);
    }
    // 99 stands for a sender that did not start and 98 for an exit code that could not be read, so
    // neither passes for the 0 the test expects.
    if (!started) return 99;
    const ULONGLONG from = ::GetTickCount64();
    // The sender waits for this thread to handle its message, so a plain wait here would leave
    // both stuck; the loop keeps dispatching. After 30 seconds it gives up, and a sender still
    // running then reports STILL_ACTIVE, which is not 0 either.
    while (::MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0 &&
           ::GetTickCount64() - from < 30000) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    DWORD code = 98;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return code;
}

TEST_F(ConditionSelStock, RunMessagesFromAnotherProcessChangeNothing) {
    ASSERT_NE(Open(), nullptr);
    Choose(Formula("均线多头", 2));
    ASSERT_EQ(dialog_->RunSelection(), 1);
    RunOver(4, 1);
    const std::string status = Text(Window(), CDlgConditionSelStock::kStatus);
    // A stock that is not in the run, so its record would show if it were taken: the count would
    // go from 1 to 2 and the status text would change.
    StockEntry stranger;
    stranger.key = Key(0x1101, "600999");
    CalcResult record;
    record.count = 4;
    record.index = 3;
    record.stock = &stranger;
    // The addresses of the record go with codes 4 and 99, while 5 goes without a value. An exit
    // code of 0 is required each time, so that a sender that failed is not mistaken for a message
    // the dialog ignored.
    for (WPARAM code : {WPARAM(4), WPARAM(99), WPARAM(5)})
        ASSERT_EQ(SendFromOtherProcess(Window(), code, code == 5 ? 0 : reinterpret_cast<LPARAM>(&record)), 0u) << code;
    EXPECT_EQ(dialog_->GetSelectedCount(), 1);
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kStatus), status);
    EXPECT_EQ(Text(Window(), CDlgConditionSelStock::kRun), "中止选股&Z") << "no end was taken";
    EXPECT_FALSE(Exists(results_ + "条件选股.blk"));
}

}  // namespace
