// The test-stock dialog: the fixed security stays in row 0, removals take the row's security,
// and a security chosen in the main program is added once by its whole key.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/WizardKeyRecord.h"
#include "formulaui/manager/DlgStockList.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"

namespace {

// Owns the entries behind raw pointers, so an entry keeps its address when the vector grows. The
// fixture's and the dialog's pointers stay valid until the next SetUp clears it.
std::vector<std::unique_ptr<StockEntry>> g_known;
std::vector<WPARAM> g_services;
HWND g_wizardAnswer = NULL;

// Registering the entry also makes it known to service 19 of MainProc. The returned pointer is
// borrowed from g_known.
StockEntry* Entry(MarketType type, const char* code, const char* name) {
    auto entry = std::make_unique<StockEntry>();
    entry->key.type = type;
    entry->key.SetCode(code);
    std::strncpy(entry->name, name, sizeof entry->name);
    g_known.push_back(std::move(entry));
    return g_known.back().get();
}

// The main window: service 19 answers the security of a key (the first one when it does not
// know the key, as the program's fallback does); 23 remembers whom the wizard answers.
LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileData) {
        g_services.push_back(wParam);
        if (wParam == 19) {
            const auto* key = reinterpret_cast<const StockKey*>(lParam);
            for (auto& entry : g_known)
                if (entry->key == *key) return reinterpret_cast<LRESULT>(entry.get());
            // In these tests the first entry is the fixed security, because SetUp creates it
            // before the others. A caller has to compare the answer's key with the one it asked
            // for.
            return g_known.empty() ? 0 : reinterpret_cast<LRESULT>(g_known.front().get());
        }
        if (wParam == 23) g_wizardAnswer = reinterpret_cast<const WizardKeyRecord*>(lParam)->window;
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

class StockListDialog : public ::testing::Test {
protected:
    void SetUp() override {
        g_known.clear();
        g_services.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = &MainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZqStockListMain";
        ::RegisterClassA(&wc);
        // The class stays registered after the first test. A later RegisterClassA then fails, but
        // the window can still be created from the existing class.
        main_ = ::CreateWindowExA(0, wc.lpszClassName, "main", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr, nullptr,
                                  wc.hInstance, nullptr);
        SetFormulaMainWindow(main_);
        fixed_ = Entry(0x1101, "600000", "浦发银行");
        a_ = Entry(0x1101, "600001", "第一");
        b_ = Entry(0x1201, "000002", "第二");
        c_ = Entry(0x1201, "000003", "第三");
    }
    // The dialog's window goes before its parent. The C++ object follows later, with the fixture's
    // members.
    void TearDown() override {
        if (dialog_ != nullptr) dialog_->DestroyWindow();
        SetFormulaMainWindow(NULL);
        ::DestroyWindow(main_);
    }
    // The stocks are handed over before the window exists and no later call fills the list, so the
    // rows seen after Open come from creation.
    HWND Open(StockEntry* fixed) {
        dialog_ = std::make_unique<CDlgStockList>(CWnd::FromHandle(main_));
        dialog_->SetStocks(fixed, {a_, b_, c_});
        EXPECT_TRUE(dialog_->Create(kStockListTemplate, CWnd::FromHandle(main_)));
        return dialog_->m_hWnd;
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        const HWND list = ::GetDlgItem(dialog_->m_hWnd, CDlgStockList::kList);
        const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[64] = {};
            LVITEMA item{};
            item.pszText = text;
            item.cchTextMax = sizeof text;
            ::SendMessageA(list, LVM_GETITEMTEXTA, i, reinterpret_cast<LPARAM>(&item));
            rows.push_back(text);
        }
        return rows;
    }
    // Sets the selection mark rather than a selected state, then sends the command a click on the
    // button would send. A row of -1 clears the mark.
    void Remove(int row) {
        const HWND window = dialog_->m_hWnd;
        ::SendDlgItemMessageA(window, CDlgStockList::kList, LVM_SETSELECTIONMARK, 0, row);
        ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(CDlgStockList::kRemove, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(window, CDlgStockList::kRemove)));
    }
    std::vector<StockEntry*> Stocks() const {
        std::vector<StockEntry*> out;
        dialog_->GetStocks(out);
        return out;
    }
    // Plays the wizard's answer. The record lives on this stack frame and travels as an address,
    // so the message must be handled before the call returns. The tests expect 0 for a known key,
    // even a duplicate, and -1 for a refused record.
    LRESULT Choose(const StockKey& key) {
        DragStockInfo info;
        info.SetCode(&key);
        return AfxSendInProcess(dialog_->m_hWnd, g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&info));
    }

    HWND main_ = nullptr;
    std::unique_ptr<CDlgStockList> dialog_;
    StockEntry* fixed_ = nullptr;
    StockEntry *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
};

// Answers the next message box, keeping its text.
std::vector<std::string> g_boxes;
LRESULT CALLBACK AnswerBoxes(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    char name[16] = {};
    // Ordinary dialogs share the class #32770. Control 0xFFFF, the text of a message box, tells
    // the two apart.
    if (code == HCBT_ACTIVATE && ::GetClassNameA(window, name, sizeof name) && std::string(name) == "#32770" &&
        ::GetDlgItem(window, 0xFFFF) != NULL) {
        char text[128] = {};
        ::GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
        // The OK below is posted, not sent, so the box handles it in its own loop after the
        // activation has finished.
        g_boxes.push_back(text);
        ::PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
// Must live across the call that opens a box, since the box blocks that call until the hook
// answers it.
struct BoxAnswers {
    BoxAnswers() : hook(::SetWindowsHookExA(WH_CBT, &AnswerBoxes, nullptr, ::GetCurrentThreadId())) { g_boxes.clear(); }
    ~BoxAnswers() { ::UnhookWindowsHookEx(hook); }
    HHOOK hook;
};

}  // namespace

TEST_F(StockListDialog, TheFixedSecurityStaysAndRowsRemoveTheirOwnSecurity) {
    BoxAnswers boxes;
    Open(fixed_);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"浦发银行", "第一", "第二", "第三"}));
    Remove(0);
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"固定股票，不能删除!"}));
    EXPECT_EQ(Rows().size(), 4u);
    // With a fixed security, row 2 means index 2 - 1 = 1 of the removable ones, which is b_.
    Remove(2);
    EXPECT_EQ(Stocks(), (std::vector<StockEntry*>{a_, c_})) << "row 2 is the second security";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"浦发银行", "第一", "第三"}));
}

TEST_F(StockListDialog, WithoutAFixedSecurityRowZeroIsTheFirst) {
    Open(nullptr);
    // Without a fixed security the row is the index itself, so row 0 removes a_.
    Remove(0);
    EXPECT_EQ(Stocks(), (std::vector<StockEntry*>{b_, c_}));
    Remove(-1);
    EXPECT_EQ(Stocks().size(), 2u) << "no selection removes nothing";
}

TEST_F(StockListDialog, ChosenSecuritiesAreAddedOnceByTheirWholeKey) {
    BoxAnswers boxes;
    Open(fixed_);
    // 加入 asks the main program's keyboard wizard to answer this dialog.
    ::SendMessageA(dialog_->m_hWnd, WM_COMMAND, MAKEWPARAM(CDlgStockList::kAdd, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog_->m_hWnd, CDlgStockList::kAdd)));
    EXPECT_EQ(g_services, (std::vector<WPARAM>{23}));
    EXPECT_EQ(g_wizardAnswer, dialog_->m_hWnd);
    EXPECT_TRUE(::IsWindow(dialog_->m_hWnd)) << "加入 is no cancel";

    // A duplicate counts as handled: the answer is 0 and a box tells the user.
    EXPECT_EQ(Choose(b_->key), 0);
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"重复加入"}));
    EXPECT_EQ(Choose(fixed_->key), 0);
    EXPECT_EQ(g_boxes.size(), 2u) << "the fixed security is listed too";
    EXPECT_EQ(Stocks().size(), 3u);

    // Shanghai's 000002 is another security than Shenzhen's.
    StockEntry* shanghai = Entry(0x1101, "000002", "沪第二");
    // The code equals that of b_, but the type is 0x1101 instead of 0x1201, so the keys differ.
    EXPECT_EQ(Choose(shanghai->key), 0);
    EXPECT_EQ(Stocks().back(), shanghai);
    EXPECT_EQ(Rows().back(), "沪第二");

    // A key the host does not know: its fallback answer is not taken.
    StockKey unknown{};
    unknown.type = 0x1201;
    unknown.SetCode("399999");
    // Service 19 answers with the fixed security here, whose key 0x1101/600000 does not match
    // 0x1201/399999. Taking it would end in a duplicate box and 0.
    EXPECT_EQ(Choose(unknown), -1);
    EXPECT_EQ(AfxSendInProcess(dialog_->m_hWnd, g_msgCompileDragData, 0, 0), -1);
    EXPECT_EQ(Stocks().size(), 4u);
    // The record is an address: from another sender it is not read.
    DragStockInfo info;
    info.SetCode(&c_->key);
    // The key of c_ is known and already listed, so by AfxSendInProcess it would give 0. The -1
    // therefore comes from the way of sending.
    EXPECT_EQ(::SendMessageA(dialog_->m_hWnd, g_msgCompileDragData, 0, reinterpret_cast<LPARAM>(&info)), -1);
}
