// The least keyboard wizard: what a typed text matches, the order of the rows, and what a
// choice sends to the window that asked.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/FormulaMessages.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/WndKeyboard.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"

namespace {

// A window that keeps the drag records it is sent.
struct Receiver {
    Receiver()
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZqWizardReceiver";
        ::RegisterClassA(&wc);
        hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, nullptr);
        s_received.clear();
    }
    ~Receiver() { ::DestroyWindow(hWnd); }
    static LRESULT CALLBACK Proc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == g_msgCompileDragData && AfxCameFromThisProcess(h, message, wParam, lParam)) {
            s_received.push_back({wParam, *reinterpret_cast<const DragStockInfo*>(lParam)});
            return 0;
        }
        return ::DefWindowProcA(h, message, wParam, lParam);
    }
    struct Received {
        WPARAM code;
        DragStockInfo record;
    };
    static inline std::vector<Received> s_received;
    HWND hWnd = NULL;
};

std::unique_ptr<StockEntry> Stock(MarketType type, const char* code, const char* name, const char* pinyin)
{
    auto stock = std::make_unique<StockEntry>();
    stock->key.type = type;
    stock->key.SetCode(code);
    std::strncpy(stock->name, name, sizeof stock->name);
    std::strncpy(stock->pinyin, pinyin, sizeof stock->pinyin);
    return stock;
}

// The 43-byte placement record with the target at 16.
std::vector<uint8_t> Placement(HWND target, int right, int bottom)
{
    std::vector<uint8_t> record(43, 0);
    const int32_t rect[4] = {10, 10, right, bottom};
    std::memcpy(record.data(), rect, sizeof rect);
    const auto handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(target));
    std::memcpy(&record[16], &handle, 4);
    return record;
}

}  // namespace

TEST(KeyboardWizard, MatchesCodeNameAndPinyinWithTheShenzhenZeroRule)
{
    auto share = Stock(0x1101, "600036", "招商银行", "ZSYH");
    auto shenzhen = Stock(0x1201, "000651", "格力电器", "GLDQ");
    EXPECT_EQ(MatchStockEntry(*share, "6000"), 0);
    EXPECT_EQ(MatchStockEntry(*share, "0036"), 2) << "inside the code";
    EXPECT_EQ(MatchStockEntry(*share, "ZS"), 0);
    EXPECT_EQ(MatchStockEntry(*share, "YH"), 2);
    EXPECT_EQ(MatchStockEntry(*share, "X"), -1);
    EXPECT_EQ(MatchStockEntry(*shenzhen, "00651"), 0) << "00 and digits anywhere after the code's first two";
    EXPECT_EQ(MatchStockEntry(*shenzhen, "0065"), 0);
    // "00" alone is looked for as it is in the code's last four.
    EXPECT_EQ(MatchStockEntry(*shenzhen, "00"), -1);
    EXPECT_EQ(MatchStockEntry(*Stock(0x1201, "001009", "", ""), "00"), 0);
}

TEST(KeyboardWizard, ListsFirstRankBeforeSecondAndSendsTheChoiceToTheTarget)
{
    Receiver owner;
    Receiver target;
    CDlgFormulaMan* cell = nullptr;
    CDlgFormulaMan manager(&cell);
    DestroyKeyboardWizard();
    EXPECT_EQ(manager.ShowKeyboardWizard("6", nullptr), 0) << "no wizard before the lists";
    CWndKeyboard* wizard = EnsureKeyboardWizard(owner.hWnd);
    ASSERT_NE(wizard, nullptr);

    std::vector<std::unique_ptr<StockEntry>> stocks;
    stocks.push_back(Stock(0x1101, "600001", "甲", "JIA"));
    stocks.push_back(Stock(0x1101, "106000", "乙", "YI"));  // 6000 inside
    stocks.push_back(Stock(0x1101, "600002", "丙", "BING"));
    stocks.push_back(Stock(0x1101, "600003", "丁", "DING"));  // outside the range's count
    CPtrArray list;
    for (auto& stock : stocks)
        list.Add(stock.get());
    KeyboardCategoryEntry entry;
    entry.first = 0;
    entry.count = 3;
    entry.market = 0x1101;
    entry.list = &list;
    KeyboardCategoryEntry* entries[] = {&entry, nullptr};
    KeyboardCategoryList request{entries, 2};
    manager.ShowPopupList(true, &request);
    EXPECT_EQ(wizard->GetRangeCount(), 1);

    std::vector<uint8_t> placement = Placement(target.hWnd, 500, 400);
    const HWND shown = reinterpret_cast<HWND>(manager.ShowKeyboardWizard("6xyz", placement.data()));
    ASSERT_EQ(shown, wizard->GetSafeHwnd());
    EXPECT_TRUE(::IsWindowVisible(shown));
    char typed[16] = {};
    ::GetWindowTextA(wizard->GetEdit(), typed, sizeof typed);
    EXPECT_STREQ(typed, "6") << "the first character only";
    EXPECT_EQ(wizard->Search("6000"), 3);
    char row[64] = {};
    ::SendMessageA(wizard->GetList(), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(row));
    EXPECT_STREQ(row, "600001 甲 JIA");
    ::SendMessageA(wizard->GetList(), LB_GETTEXT, 2, reinterpret_cast<LPARAM>(row));
    EXPECT_STREQ(row, "106000 乙 YI") << "a match inside the code comes last";

    ::SendMessageA(wizard->GetList(), LB_SETCURSEL, 1, 0);
    wizard->Choose();
    EXPECT_FALSE(::IsWindowVisible(shown));
    ASSERT_EQ(Receiver::s_received.size(), 1u);
    EXPECT_EQ(Receiver::s_received[0].code, 0x1000u);
    EXPECT_EQ(Receiver::s_received[0].record.firstWord, 0x1000);
    EXPECT_TRUE(Receiver::s_received[0].record.key == stocks[2]->key) << "the selected row's whole key";

    // Esc hides and sends nothing.
    manager.ShowKeyboardWizard("6", placement.data());
    wizard->Cancel();
    EXPECT_FALSE(::IsWindowVisible(shown));
    EXPECT_EQ(Receiver::s_received.size(), 1u);

    // A text no security matches goes as the typed text, without a key: the program reads
    // command numbers from it.
    manager.ShowKeyboardWizard("6", placement.data());
    ::SetWindowTextA(wizard->GetEdit(), "63");
    EXPECT_EQ(wizard->Search("63"), 0);
    wizard->Choose();
    EXPECT_FALSE(::IsWindowVisible(shown));
    ASSERT_EQ(Receiver::s_received.size(), 2u);
    EXPECT_STREQ(Receiver::s_received[1].record.text, "63");
    EXPECT_EQ(Receiver::s_received[1].record.key.type, 0);
    DestroyKeyboardWizard();
}
