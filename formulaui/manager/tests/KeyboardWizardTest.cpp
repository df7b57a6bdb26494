// The keyboard wizard: what a typed text lists and in which order, what a choice sends to the
// window that asked, the typing rules of its input field and list, and its search thread.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/OpenExpressRequest.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaManagerStartup.h"
#include "formulaui/manager/KeyboardListBox.h"
#include "formulaui/manager/WndKeyboard.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

// A window that keeps the drag records it is sent.
struct Receiver {
    // A second Receiver registers the same class again. That call fails and changes nothing, and
    // the window is created from the class already there.
    explicit Receiver(const char* title = "")
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZqWizardReceiver";
        ::RegisterClassA(&wc);
        hWnd = ::CreateWindowExA(0, wc.lpszClassName, title, WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, NULL, NULL,
                                 wc.hInstance, nullptr);
    }
    // One case destroys the target's window itself; the call on the dead handle then merely fails.
    ~Receiver() { ::DestroyWindow(hWnd); }
    // Both receivers share this procedure and one list, so an entry notes the window it was sent
    // to. The sender is checked before lParam is used as a pointer.
    static LRESULT CALLBACK Proc(HWND h, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == g_msgCompileDragData && AfxCameFromThisProcess(h, message, wParam, lParam)) {
            Received r{h, wParam, lParam, {}};
            // With code 0x1002 the argument is the formula object and not a drag record, so
            // nothing is copied and the record stays empty. The other codes carry a record that is
            // copied during the message, because the sender owns it.
            if (wParam != 0x1002)
                r.record = *reinterpret_cast<const DragStockInfo*>(lParam);
            s_received.push_back(r);
            return 0;
        }
        return ::DefWindowProcA(h, message, wParam, lParam);
    }
    struct Received {
        HWND to;
        WPARAM code;
        LPARAM argument;
        DragStockInfo record;
    };
    // Static and therefore kept from case to case, so the fixture empties it in SetUp.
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

// Pumps messages until the condition holds and returns false once the time is up. The condition is
// tested before the first wait, so one that already holds returns at once. The wait ends on a
// message or after 50 ms, so a change made by another thread without a message is noticed too.
template <typename Condition>
bool PumpUntil(Condition done, DWORD boundMs = 20000)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps round to zero between the
        // two readings.
        if (::GetTickCount() - start > boundMs)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return true;
}

int ThreadCount()
{
    // A thread snapshot covers the whole system whatever process id is given, hence the comparison
    // with the owner in the loop.
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is filled in beforehand.
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId())
            ++count;
    ::CloseHandle(snapshot);
    return count;
}

// Answers as a failed CreateThread would, which makes the wizard search without a thread.
HANDLE NoThread(LPTHREAD_START_ROUTINE, void*) { return NULL; }

// The 43-byte placement record: rectangle, target at 16, placement bits at 20.
std::vector<uint8_t> Placement(HWND target, uint32_t bits = 0xC)
{
    std::vector<uint8_t> record(43, 0);
    const int32_t rect[4] = {10, 10, 500, 400};
    std::memcpy(record.data(), rect, sizeof rect);
    // Window handles have 32 significant bits in 64-bit programs as well, so the four bytes in the
    // record lose nothing.
    const auto handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(target));
    std::memcpy(&record[16], &handle, 4);
    std::memcpy(&record[20], &bits, 4);
    return record;
}

class KeyboardWizard : public ::testing::Test {
protected:
    void SetUp() override
    {
        Receiver::s_received.clear();
        // Points the program's folder at the temporary one, so settings files are read and written
        // there and not beside the test program.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(folder.File("Setting").c_str(), nullptr);
        SetFormulaMainWindow(main.hWnd);
        InitSharedObjects();
        // Begins without a wizard, so the one Open asks for is created after the case has written
        // its settings files; the short cut case depends on that.
        DestroyKeyboardWizard();
        // Four of the five formulas begin with 6, so the text 6 would find them by name. The flag
        // on 6PROT and the kind 16 of 6BIN are what must keep those two out.
        Add("6DAY", 1, "六日线");
        Add("MACD", 1, "平滑异同平均");
        Add("6SYS", 4, "六日系统");
        Add("6PROT", 1, "受保护")->AddFlags(0x20000000);
        Add("6BIN", 16, "回收站里");
        // The order matters: Open describes its ranges by position, taking entries 0 to 2 and then
        // entry 3, which leaves 600003 out.
        stocks.push_back(Stock(0x1101, "600001", "演示甲", "YSJ"));
        stocks.push_back(Stock(0x1101, "106000", "乙", "YI"));  // 6 inside the code
        stocks.push_back(Stock(0x1101, "600002", "丙", "BING"));
        stocks.push_back(Stock(0x1201, "001609", "深演示", "SYS"));
        stocks.push_back(Stock(0x1101, "600003", "丁", "DING"));  // outside the range's count
    }
    void TearDown() override
    {
        SetKeyboardThreadStarter(nullptr);
        // Before the shared objects are reset and the members go, because this ends the search
        // thread, which reads the formulas and the stock entries.
        DestroyKeyboardWizard();
        SetFormulaMainWindow(NULL);
        ResetSharedObjects();
        SetModuleFolder("");
    }
    // Puts a formula into the shared map, wrapped in the CExpValue the map holds. The returned
    // pointer is meant for further settings, such as the flag on 6PROT, and is not the caller's to
    // delete.
    CExpression* Add(const char* name, int kind, const char* description)
    {
        CExpressionMap* map = GetManagerFormulaMap();
        auto* formula = new CExpression(map, GetManagerSecondMap(), GetManagerFunctionMap());
        formula->SetName(name);
        formula->m_kind = static_cast<uint8_t>(kind);
        formula->SetDescription(description);
        formula->SetSource("X:C;");
        auto* holder = new CExpValue();
        holder->SetFormula(formula);
        map->SetAt(formula->GetKey(), holder);
        return formula;
    }
    // The wizard with the fixture's ranges, shown for the target.
    CWndKeyboard* Open(const char* first = "6")
    {
        CWndKeyboard* wizard = EnsureKeyboardWizard(main.hWnd);
        if (wizard == nullptr)
            return nullptr;
        // The test programs beside this one take the focus at any time, and a wizard hiding
        // then would drop what a case typed: here it stays, and the case on focus loss moves
        // the focus itself.
        wizard->SetFlags(wizard->GetFlags() & ~kWizardHideOnFocusLoss);
        // The array holds bare addresses and is filled anew from stocks, which owns the entries.
        list.RemoveAll();
        for (auto& stock : stocks)
            list.Add(stock.get());
        // Start position and number of entries in the list come first, so this range covers the
        // entries 0 to 2 and the next one entry 3.
        KeyboardCategoryEntry shanghai{0, 3, CString(), 0x1101, &list};
        KeyboardCategoryEntry shenzhen{3, 1, CString(), 0x1201, &list};
        // The null in the middle has to be skipped: the Shenzhen entry behind it still appears in
        // the expected rows.
        KeyboardCategoryEntry* entries[] = {&shanghai, nullptr, &shenzhen};
        KeyboardCategoryList ranges{entries, 3};
        OpenExpressRequest request(0x500);
        request.argument = &ranges;
        // The ranges are handed over before the wizard is shown, because its first character
        // already starts a search over them.
        manager.ShowPopupList(0x500, &request);
        placement = Placement(target.hWnd);
        manager.ShowKeyboardWizard(SW_SHOW, first, placement.data());
        Settle(wizard);
        return wizard;
    }
    // The search may run on its own thread, so rows can be read only after the list reports the
    // latest result as shown. False means it did not get there within 20 seconds.
    static bool Settle(CWndKeyboard* wizard)
    {
        return PumpUntil([&] { return wizard->GetListBox()->IsSearchShown(); });
    }
    // Replaces the whole text in one step. This starts one search instead of one for each
    // character and bypasses the rules that apply to typed characters.
    static void Type(CWndKeyboard* wizard, const char* text)
    {
        ::SetWindowTextA(wizard->GetEdit(), text);
        Settle(wizard);
    }
    static std::vector<std::string> Rows(CWndKeyboard* wizard)
    {
        std::vector<std::string> rows;
        CKeyboardListBox* box = wizard->GetListBox();
        for (int i = 0; i < box->GetCount(); ++i) {
            CString text;
            box->GetText(i, text);
            rows.emplace_back(text.GetString());
        }
        return rows;
    }
    static std::string Input(CWndKeyboard* wizard)
    {
        char text[64] = {};
        ::GetWindowTextA(wizard->GetEdit(), text, sizeof text);
        return text;
    }
    // Selects the row directly and sends Enter to the list, which is the way a choice is made from
    // the keyboard.
    static void Choose(CWndKeyboard* wizard, int row)
    {
        wizard->GetListBox()->SetCurSel(row);
        ::SendMessageA(wizard->GetList(), WM_KEYDOWN, VK_RETURN, 0);
    }

    MarketTempFolder folder;
    Receiver main{"main"};
    Receiver target{"target"};
    // Stands before manager, which is constructed with its address.
    CDlgFormulaMan* cell = nullptr;
    CDlgFormulaMan manager{&cell};
    // Owns the entries that list refers to by address, so an entry has to stay in here while a
    // search can run.
    std::vector<std::unique_ptr<StockEntry>> stocks;
    CPtrArray list;
    std::vector<uint8_t> placement;
};

}  // namespace

TEST(KeyboardWizardMatch, CodeNameAndPinyinWithTheShenzhenZeroRule)
{
    // The result is the position of the match, 0 for one at the start and -1 for none: 0036 begins
    // at index 2 of 600036, and YH at index 2 of ZSYH.
    auto share = Stock(0x1101, "600036", "招商银行", "ZSYH");
    // For this market a text of 00 and more digits is matched by the part behind the 00, looked
    // for after the code's first two digits. 0051 leaves 51, which is in 0651, and gives 0
    // whatever its place there; 0061 leaves 61, which is not, and gives -1.
    auto shenzhen = Stock(0x1201, "000651", "格力电器", "GLDQ");
    // The same code under another market type follows the plain rule: 0065 begins at index 1 of
    // 000651.
    auto board = Stock(0x1202, "000651", "", "");
    EXPECT_EQ(MatchStockEntry(*share, "6000"), 0);
    EXPECT_EQ(MatchStockEntry(*share, "0036"), 2) << "inside the code";
    EXPECT_EQ(MatchStockEntry(*share, "ZS"), 0);
    EXPECT_EQ(MatchStockEntry(*share, "YH"), 2);
    EXPECT_EQ(MatchStockEntry(*share, "X"), -1);
    EXPECT_EQ(MatchStockEntry(*shenzhen, "00651"), 0) << "00 and digits anywhere after the code's first two";
    EXPECT_EQ(MatchStockEntry(*shenzhen, "0065"), 0);
    EXPECT_EQ(MatchStockEntry(*shenzhen, "0051"), 0) << "51 after the code's first two";
    EXPECT_EQ(MatchStockEntry(*shenzhen, "0061"), -1);
    EXPECT_EQ(MatchStockEntry(*board, "0065"), 1) << "another market: the code itself";
    EXPECT_EQ(MatchStockEntry(*board, "00651"), 1);
    EXPECT_EQ(MatchStockEntry(*shenzhen, "00"), -1) << "\"00\" alone is looked for in the code's last four";
    // The last four digits are 1009 and hold 00, while those of 000651 are 0651 and do not.
    EXPECT_EQ(MatchStockEntry(*Stock(0x1201, "001009", "", ""), "00"), 0);
}

TEST_F(KeyboardWizard, SixListsCommandsThenFormulasThenSecuritiesOfBothRanks)
{
    CWndKeyboard* wizard = Open("6");
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->GetListBox()->GetCommandCount(), 100);
    // Codes and names are set flush right in six columns, so 6 has five blanks before it and 6DAY
    // two. The commands come first, then the formulas, then the securities whose code begins with
    // 6 and last those holding it further in. 600003 is missing because it lies outside the count
    // of its range.
    const std::vector<std::string> expected = {
        "     6 深债报价",    "    60 Ａ股涨幅",    "    61 上Ａ涨幅",   "    62 上Ｂ涨幅",   "    63 深Ａ涨幅",   "    64 深Ｂ涨幅",
        "    65 上债涨幅",    "    66 深债涨幅",   "    67 上金涨幅",   "    68 深金涨幅",   "    69 中小盘涨幅",
        "  6DAY 六日线",      "  6SYS 六日系统",  "600001 演示甲 YSJ", "600002 丙 BING",   "106000 乙 YI",
        "001609 深演示 SYS",
    };
    std::vector<std::string> rows = Rows(wizard);
    // The map's own order decides between the two formulas.
    if (rows.size() > 12 && rows[11] > rows[12])
        std::swap(rows[11], rows[12]);
    EXPECT_EQ(rows, expected) << "a protected formula and one of kind 16 never appear";
    EXPECT_EQ(wizard->GetListBox()->GetCurSel(), 0);

    Type(wizard, "0016");
    // Behind the 00 remains 16, which is found in 1609, the last four digits of 001609. The
    // Shanghai codes would need 0016 as it stands.
    ASSERT_EQ(Rows(wizard), std::vector<std::string>{"001609 深演示 SYS"}) << "00 and digits after the code's first two";
}

TEST_F(KeyboardWizard, ATextMatchingNothingKeepsTheLastRowsAndEscapeForgetsThem)
{
    CWndKeyboard* wizard = Open("6");
    ASSERT_NE(wizard, nullptr);
    Type(wizard, "600");
    const std::vector<std::string> six = Rows(wizard);
    // The third one is 106000, which has 600 from index 2 on.
    ASSERT_EQ(six.size(), 3u) << "two codes beginning with 600, one holding it";
    Type(wizard, "600Q");
    EXPECT_EQ(Rows(wizard), six) << "no match keeps the rows of the last text that matched";
    EXPECT_EQ(Input(wizard), "600Q") << "the field keeps what was typed";
    Type(wizard, "");
    EXPECT_EQ(Rows(wizard), six) << "an empty field keeps the rows";

    ::SendMessageA(wizard->GetSafeHwnd(), kKeyboardRelay, VK_ESCAPE, reinterpret_cast<LPARAM>(wizard->GetListBox()));
    EXPECT_FALSE(::IsWindowVisible(wizard->GetSafeHwnd()));
    // This is the text whose rows serve as the fallback. Once it is empty, Q, which matches
    // nothing, gets an empty list, whereas 600Q above still showed the rows of 600.
    EXPECT_EQ(wizard->GetListBox()->Texts().GetLast(), CString());
    manager.ShowKeyboardWizard(SW_SHOW, "Q", placement.data());
    Settle(wizard);
    EXPECT_TRUE(Rows(wizard).empty()) << "after Esc nothing is left to fall back to";
}

TEST_F(KeyboardWizard, EachRowKindSendsItsChoice)
{
    CWndKeyboard* wizard = Open("6");
    ASSERT_NE(wizard, nullptr);
    Type(wizard, "600002");
    Choose(wizard, 0);
    EXPECT_FALSE(::IsWindowVisible(wizard->GetSafeHwnd()));
    ASSERT_EQ(Receiver::s_received.size(), 1u);
    EXPECT_EQ(Receiver::s_received[0].to, target.hWnd);
    EXPECT_EQ(Receiver::s_received[0].code, 0x1000u);
    EXPECT_EQ(Receiver::s_received[0].record.firstWord, 0x1000);
    // Comparing the whole key covers the market type as well as the code.
    EXPECT_TRUE(Receiver::s_received[0].record.key == stocks[2]->key) << "the row's whole key";

    // The choice hid the wizard, so it has to be shown again before the next one.
    manager.ShowKeyboardWizard(SW_SHOW, "1", placement.data());
    Settle(wizard);
    ASSERT_FALSE(Rows(wizard).empty());
    EXPECT_EQ(Rows(wizard)[0], "     1 上Ａ报价");
    Choose(wizard, 0);
    ASSERT_EQ(Receiver::s_received.size(), 2u);
    EXPECT_EQ(Receiver::s_received[1].code, 0x1000u);
    // A built-in command goes out under the same message code as a security. The record's first
    // word, 0x1001 instead of 0x1000, tells the two apart, and the text carries the command's
    // code.
    EXPECT_EQ(Receiver::s_received[1].record.firstWord, 0x1001);
    EXPECT_STREQ(Receiver::s_received[1].record.text, "1");
    EXPECT_EQ(Receiver::s_received[1].record.key.type, 0);

    manager.ShowKeyboardWizard(SW_SHOW, "M", placement.data());
    Type(wizard, "MACD");
    ASSERT_EQ(Rows(wizard), std::vector<std::string>{"  MACD 平滑异同平均"});
    Choose(wizard, 0);
    ASSERT_EQ(Receiver::s_received.size(), 3u);
    EXPECT_EQ(Receiver::s_received[2].code, 0x1002u);
    // For a formula the argument is the object's address, so it is read from here and not from the
    // copied record.
    auto* formula = reinterpret_cast<CExpression*>(Receiver::s_received[2].argument);
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->GetName(), CString("MACD")) << "the formula itself";

    // A "$" command from the main program, added twice, kept once; its choice is a page name.
    const char* strings[] = {"P1", "我的页面"};
    int32_t remove = 0;
    OpenExpressRequest request(0x500);
    request.argument = strings;
    request.text = reinterpret_cast<const char*>(&remove);
    manager.ShowPopupList(0x501, &request);
    manager.ShowPopupList(0x501, &request);
    CKeyboardListBox* box = wizard->GetListBox();
    // One more than the 100 built-in commands, although it was added twice.
    EXPECT_EQ(box->GetCommandCount(), 101);
    manager.ShowKeyboardWizard(SW_SHOW, "P", placement.data());
    Settle(wizard);
    ASSERT_EQ(Rows(wizard), std::vector<std::string>{"    P1 $我的页面"});
    Choose(wizard, 0);
    ASSERT_EQ(Receiver::s_received.size(), 4u);
    EXPECT_EQ(Receiver::s_received[3].code, 0x1008u);
    // The $ marks the row as a page name and is left out of what is sent.
    EXPECT_STREQ(Receiver::s_received[3].record.text, "我的页面");
    box->AddOrRemoveCommand("p1", "$我的页面", true);
    EXPECT_EQ(box->GetCommandCount(), 100) << "removal ignores the case";
    EXPECT_EQ(box->FindCommand("P1", "$我的页面"), -1);

    // The target gone: the main window gets the choice.
    ::DestroyWindow(target.hWnd);
    // The placement record still holds the old handle, so the wizard has to notice that the window
    // is gone when it sends the choice.
    manager.ShowKeyboardWizard(SW_SHOW, "6", placement.data());
    Type(wizard, "600001");
    Choose(wizard, 0);
    ASSERT_EQ(Receiver::s_received.size(), 5u);
    EXPECT_EQ(Receiver::s_received[4].to, main.hWnd);
}

TEST_F(KeyboardWizard, AKeyShortCutLineOfTheStyleReplacesTheBuiltInTable)
{
    ::WritePrivateProfileStringA("页面风格", "当前风格", "经典", folder.File("Setting\\windowstyle.ini").c_str());
    // Written before Open, since the command table is already filled when the wizard is returned.
    const std::string file = folder.File("Setting\\KeyShortCut.ini");
    ::WritePrivateProfileStringA("经典", "600", "page;1;2;3", file.c_str());
    ::WritePrivateProfileStringA("经典", "601", "short;1;2", file.c_str());           // three pieces: skipped
    ::WritePrivateProfileStringA("经典", "602", "huge;99999999999;x;7", file.c_str());  // beyond 32 bits: 0
    ::WritePrivateProfileStringA("其他", "700", "other;1;1;1", file.c_str());
    CWndKeyboard* wizard = Open("6");
    ASSERT_NE(wizard, nullptr);
    CKeyboardListBox* box = wizard->GetListBox();
    // Of the four lines two count: 601 has three pieces instead of four, and 700 stands in the
    // section of a style that is not the current one.
    ASSERT_EQ(box->GetCommandCount(), 2) << "the whole built-in table goes";
    ASSERT_NE(box->GetCommand(1), nullptr);
    ASSERT_NE(box->GetCommand(1)->block, nullptr);
    // 99999999999 does not fit into 32 bits and x is no number, so both become 0, while the 7
    // behind them is still read. A bad piece does not drop the line.
    EXPECT_EQ(box->GetCommand(1)->block->first, 0);
    EXPECT_EQ(box->GetCommand(1)->block->second, 0);
    EXPECT_EQ(box->GetCommand(1)->block->third, 7);

    Type(wizard, "600");
    std::vector<std::string> rows = Rows(wizard);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "   600 page");
    const KeyboardItemData* record = box->GetRowRecord(0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, kKeyboardRowCommandBlock);

    // The row is drawn in black, a security row in blue.
    RECT item{};
    box->GetItemRect(0, &item);
    const HDC screen = ::GetDC(NULL);
    const HDC memory = ::CreateCompatibleDC(screen);
    // Made to match the screen and not the memory context: a new memory context starts with a
    // monochrome bitmap, and one made to match it could not show the blue.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, item.right - item.left, item.bottom - item.top);
    ::ReleaseDC(NULL, screen);
    const HGDIOBJ old = ::SelectObject(memory, bitmap);
    // Draws a row on white and returns the first pixel that is not white, which is the colour of
    // the text. White as the result means that nothing was drawn.
    auto inkOf = [&](int row) {
        RECT fill{0, 0, item.right - item.left, item.bottom - item.top};
        ::FillRect(memory, &fill, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        // The zeroed state means neither selected nor focused, so no highlight is asked for that
        // could colour the background.
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_LISTBOX;
        draw.itemID = static_cast<UINT>(row);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.hDC = memory;
        draw.rcItem = fill;
        draw.hwndItem = box->GetSafeHwnd();
        box->DrawItem(&draw);
        for (int y = 0; y < fill.bottom; ++y)
            for (int x = 0; x < fill.right; ++x)
                if (const COLORREF pixel = ::GetPixel(memory, x, y); pixel != RGB(255, 255, 255))
                    return pixel;
        return RGB(255, 255, 255);
    };
    EXPECT_EQ(inkOf(0), RGB(0, 0, 0));
    ASSERT_GT(rows.size(), 1u);
    EXPECT_EQ(inkOf(1), RGB(0, 0, 255)) << rows[1];
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);

    Choose(wizard, 0);
    ASSERT_EQ(Receiver::s_received.size(), 1u);
    EXPECT_EQ(Receiver::s_received[0].code, 0x1011u);
    EXPECT_EQ(Receiver::s_received[0].record.firstWord, 0x1011);
    KeyboardCommandBlock block;
    // The numbers travel as raw bytes in the record's extra part and are copied into a block to be
    // read; they are the 1, 2 and 3 of the line page;1;2;3.
    std::memcpy(&block, Receiver::s_received[0].record.extra, sizeof block);
    EXPECT_EQ(block.first, 1);
    EXPECT_EQ(block.second, 2);
    EXPECT_EQ(block.third, 3);
}

TEST_F(KeyboardWizard, TypingRulesOfTheFieldAndTheList)
{
    CWndKeyboard* wizard = Open("6");
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(Input(wizard), "6") << "the first character is relayed into the field";
    const HWND edit = wizard->GetEdit();
    // With the 6 already in the field there is room for a to e; f and g are refused.
    for (char c : std::string("abcdefg"))
        ::SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(c), 1);
    EXPECT_EQ(Input(wizard), "6ABCDE") << "six characters, upper case";

    // Characters typed on the list go beyond six; a double-byte one after its second byte.
    ::SendMessageA(wizard->GetList(), WM_CHAR, 'X', 1);
    EXPECT_EQ(Input(wizard), "6ABCDEX");
    ::SendMessageA(wizard->GetList(), WM_CHAR, 0xD6, 1);
    // 0xD6 is the first of two bytes, so the list has to hold it back until 0xD0 arrives and
    // completes 中.
    EXPECT_EQ(Input(wizard), "6ABCDEX") << "half a character types nothing";
    ::SendMessageA(wizard->GetList(), WM_CHAR, 0xD0, 1);
    EXPECT_EQ(Input(wizard), "6ABCDEX中");
    ::SendMessageA(wizard->GetList(), WM_CHAR, VK_BACK, 1);
    // Two bytes disappear at once; removing one would leave half a character in the field.
    EXPECT_EQ(Input(wizard), "6ABCDEX") << "Backspace takes the whole character";
    EXPECT_EQ(::GetFocus(), edit) << "the field has the focus after a list character";

    // Backspace in an empty field hides the wizard and focuses the target.
    ::SetWindowTextA(edit, "");
    ::SendMessageA(edit, WM_KEYDOWN, VK_BACK, 1);
    // An empty field has nothing to delete, so Backspace counts as leaving the wizard.
    EXPECT_FALSE(::IsWindowVisible(wizard->GetSafeHwnd()));
    EXPECT_EQ(::GetFocus(), target.hWnd);

    // Pinned, a choice leaves the wizard and its text.
    // (Pinned before typing: typing pumps the timer, and an unpinned wizard rightly hides when
    // another program on the shared display takes the focus meanwhile.)
    manager.ShowKeyboardWizard(SW_SHOW, "6", placement.data());
    ::SendMessageA(wizard->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kKeyboardPinId, BN_CLICKED), 0);
    EXPECT_TRUE(wizard->IsPinned());
    Type(wizard, "600001");
    ::SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
    // The first choice sent in this case, so the keys before it must not have sent one.
    EXPECT_EQ(Receiver::s_received.size(), 1u);
    EXPECT_TRUE(::IsWindowVisible(wizard->GetSafeHwnd()));
    EXPECT_EQ(Input(wizard), "600001");
    ::SendMessageA(wizard->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kKeyboardCloseId, BN_CLICKED), 0);
    // The close button hides the wizard although it is pinned, which a choice does not.
    EXPECT_FALSE(::IsWindowVisible(wizard->GetSafeHwnd()));
    EXPECT_FALSE(wizard->IsPinned()) << "the close button unpins";
}

TEST_F(KeyboardWizard, TheFocusOnAnotherWindowHidesItUnlessPinned)
{
    CWndKeyboard* wizard = Open("6");
    ASSERT_NE(wizard, nullptr);
    // Open cleared this flag, and this case is about what it does.
    wizard->SetFlags(wizard->GetFlags() | kWizardHideOnFocusLoss);
    ::SendMessageA(wizard->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kKeyboardPinId, BN_CLICKED), 0);
    ASSERT_TRUE(wizard->IsPinned());
    ::SetFocus(target.hWnd);
    // The condition is never met, so this just keeps messages and timer running for the full 2500
    // ms, a little more than the 2400 ms of three ticks.
    PumpUntil([] { return false; }, 2500);  // three ticks of the wizard's 800 ms timer
    EXPECT_TRUE(::IsWindowVisible(wizard->GetSafeHwnd())) << "pinned, it stays";

    ::SendMessageA(wizard->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kKeyboardPinId, BN_CLICKED), 0);
    // Unpinned again, the wizard is shown anew to begin with the focus in it; the next SetFocus
    // then takes it away.
    manager.ShowKeyboardWizard(SW_SHOW, "6", placement.data());
    ASSERT_FALSE(wizard->IsPinned());
    ASSERT_TRUE(::IsWindowVisible(wizard->GetSafeHwnd()));
    ::SetFocus(target.hWnd);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(wizard->GetSafeHwnd()); })) << "the focus left: it hides";
    EXPECT_EQ(Input(wizard), "") << "and forgets the text";
}

TEST_F(KeyboardWizard, LayoutFromTheListsPreferredSize)
{
    CWndKeyboard* wizard = Open("6");
    ASSERT_NE(wizard, nullptr);
    RECT client{}, list{}, edit{}, close{}, pin{};
    ::GetClientRect(wizard->GetSafeHwnd(), &client);
    // Gives a child's rectangle in the wizard's client coordinates, so it can be compared with the
    // client area.
    auto childRect = [&](HWND child, RECT& out) {
        ::GetWindowRect(child, &out);
        ::MapWindowPoints(NULL, wizard->GetSafeHwnd(), reinterpret_cast<POINT*>(&out), 2);
    };
    childRect(wizard->GetList(), list);
    childRect(wizard->GetEdit(), edit);
    childRect(::GetDlgItem(wizard->GetSafeHwnd(), kKeyboardCloseId), close);
    childRect(::GetDlgItem(wizard->GetSafeHwnd(), kKeyboardPinId), pin);
    // The list fills the space between a strip of 15 pixels above, where the two buttons are, and
    // 22 below. The field takes 21 of those 22, which leaves one line between them.
    EXPECT_EQ(list.top, client.top + 15);
    EXPECT_EQ(list.bottom, client.bottom - 22);
    EXPECT_EQ(edit.top, client.bottom - 21);
    EXPECT_EQ(edit.bottom, client.bottom);
    EXPECT_EQ(close.left, client.right - 15);
    EXPECT_EQ(close.right - close.left, 15);
    EXPECT_EQ(pin.left, 0);
    EXPECT_EQ(pin.right - pin.left, 14);
    RECT window{};
    ::GetWindowRect(wizard->GetSafeHwnd(), &window);
    const CSize preferred = wizard->GetListBox()->GetPreferredSize();
    EXPECT_EQ(window.right - window.left, preferred.cx + 4);
    // The two strips add up to 37 pixels, so the window is as tall as the list's preferred height
    // and 37 more.
    EXPECT_EQ(window.bottom - window.top, 15 + preferred.cy + 22);
    // 500 and 400 are the right and bottom edges in the placement record: the window's lower right
    // corner is fixed there, and its size extends to the left and upwards.
    EXPECT_EQ(window.right, 500) << "placed to the left of the request's right edge";
    EXPECT_EQ(window.bottom, 400);
}

TEST_F(KeyboardWizard, DestroyingDuringALongSearchLeavesNoThread)
{
    // A large number of entries keeps a search busy for a while, so that the wizard is likely to
    // be destroyed in the middle of one.
    for (int i = 0; i < 20000; ++i) {
        char code[8];
        std::snprintf(code, sizeof code, "%06d", 600000 + i);
        stocks.push_back(Stock(0x1101, code, "演示", "YS"));
    }
    // Counted before the wizard exists, so its thread is not part of the number.
    const int before = ThreadCount();
    CWndKeyboard* wizard = EnsureKeyboardWizard(main.hWnd);
    ASSERT_NE(wizard, nullptr);
    list.RemoveAll();
    for (auto& stock : stocks)
        list.Add(stock.get());
    KeyboardCategoryEntry all{0, static_cast<int32_t>(stocks.size()), CString(), 0x1101, &list};
    KeyboardCategoryEntry* entries[] = {&all};
    KeyboardCategoryList ranges{entries, 1};
    wizard->ReplaceRanges(&ranges);
    // A new search starts without waiting for the one before, so the thread has to give up the old
    // text. Sleep(0) offers it a chance to begin in between.
    for (const char* text : {"6", "60", "YS", "S"}) {
        wizard->GetListBox()->StartSearch(text);
        ::Sleep(0);
    }
    // Without a thread at this point the count after the destruction would prove nothing.
    EXPECT_NE(wizard->GetListBox()->GetThreadState(), kThreadNone);
    DestroyKeyboardWizard();
    EXPECT_EQ(GetKeyboardWizard(), nullptr);
    // Not an exact comparison, because other threads of the process may have ended in the
    // meantime.
    EXPECT_LE(ThreadCount(), before) << "the search thread ended with the wizard";
}

TEST_F(KeyboardWizard, WithoutAThreadTheSearchRunsHereAndNeverBlocks)
{
    // Replaced before the wizard is created, so a thread cannot be started at any point of the
    // case; TearDown puts the normal starter back.
    SetKeyboardThreadStarter(&NoThread);
    CWndKeyboard* wizard = EnsureKeyboardWizard(main.hWnd);
    ASSERT_NE(wizard, nullptr);
    list.RemoveAll();
    for (auto& stock : stocks)
        list.Add(stock.get());
    KeyboardCategoryEntry all{0, 3, CString(), 0x1101, &list};
    KeyboardCategoryEntry* entries[] = {&all};
    KeyboardCategoryList ranges{entries, 1};
    wizard->ReplaceRanges(&ranges);
    placement = Placement(target.hWnd);
    manager.ShowKeyboardWizard(SW_SHOW, "6", placement.data());
    ::SetWindowTextA(wizard->GetEdit(), "6000");
    // No pumping: the rows are there when the change returns.
    EXPECT_TRUE(wizard->GetListBox()->IsSearchShown());
    // 600001 and 600002 begin with 6000 and 106000 holds it from index 2 on. The count of 3 keeps
    // the later entries out.
    EXPECT_EQ(Rows(wizard), (std::vector<std::string>{"600001 演示甲 YSJ", "600002 丙 BING", "106000 乙 YI"}));
    EXPECT_EQ(wizard->GetListBox()->GetThreadState(), kThreadNone);
}

TEST_F(KeyboardWizard, RandomKeystrokesAlwaysShowTheRowsOfTheLastMatchingText)
{
    CWndKeyboard* wizard = Open("6");
    ASSERT_NE(wizard, nullptr);
    CKeyboardListBox* box = wizard->GetListBox();
    // The tables for a second search are built here from the wizard's own commands, the same
    // ranges as in Open and the shared formulas, so that its result can be compared with the rows
    // on display.
    std::vector<KeyboardCommandEntry*> commands;
    for (int i = 0; i < box->GetCommandCount(); ++i)
        commands.push_back(const_cast<KeyboardCommandEntry*>(box->GetCommand(i)));
    std::vector<StockCodeRange> ranges(2);
    ranges[0].first = 0;
    ranges[0].count = 3;
    ranges[0].list = &list;
    ranges[1].first = 3;
    ranges[1].count = 1;
    ranges[1].list = &list;
    const KeyboardFormulaList formulas = CollectKeyboardFormulas(GetSharedFormulaMap());
    KeyboardSearchTables tables{&commands, &ranges, formulas.get(), 0x10};

    // A fixed seed gives the same keystrokes in each run, so a step number from a failure can be
    // reached again.
    std::mt19937 random(147);
    const char keys[] = "0123456789ABSYDIMQ";
    for (int step = 0; step < 3000; ++step) {
        const HWND source = random() % 2 == 0 ? wizard->GetEdit() : wizard->GetList();
        // Of ten outcomes one is Backspace, one a two-byte character and one clears the field when
        // it holds more than eight bytes; the rest, including a clear on a shorter text, type a
        // key.
        const int what = static_cast<int>(random() % 10);
        if (what == 0) {
            ::SendMessageA(source, WM_CHAR, VK_BACK, 1);
        } else if (what == 1) {
            ::SendMessageA(wizard->GetList(), WM_CHAR, 0xD1, 1);  // 演 in two bytes
            ::SendMessageA(wizard->GetList(), WM_CHAR, 0xDD, 1);
        } else if (what == 2 && Input(wizard).size() > 8) {
            ::SetWindowTextA(wizard->GetEdit(), "");
        } else {
            ::SendMessageA(source, WM_CHAR, static_cast<WPARAM>(keys[random() % (sizeof keys - 1)]), 1);
        }
        // A Backspace can hide the wizard; it is shown again so that the following keys do not go
        // to a hidden window.
        if (!::IsWindowVisible(wizard->GetSafeHwnd()))
            manager.ShowKeyboardWizard(SW_SHOW, "6", placement.data());
        // The search is awaited at one step in fifty, which makes 60 comparisons. The keys in
        // between come without a pause, so searches overtake one another, and that is what the
        // case is after.
        if (step % 50 != 49)
            continue;
        ASSERT_TRUE(Settle(wizard)) << "the search did not finish at step " << step;
        // The last text that matched, not the one in the field: when the typed text finds nothing,
        // the rows of the earlier text stay.
        const CString last = box->Texts().GetLast();
        std::vector<KeyboardRow> expected;
        // The callback that asks whether to stop answers no, so this search runs to its end on the
        // test's own thread.
        RunKeyboardSearch(tables, last, [] { return false; }, expected);
        std::vector<std::string> texts;
        for (const KeyboardRow& row : expected)
            texts.emplace_back(row.text.GetString());
        std::vector<std::string> shown = Rows(wizard);
        // An empty last text names no search to compare with, so the rows are left unchecked then.
        if (!last.IsEmpty())
            ASSERT_EQ(shown, texts) << "step " << step << ", last text " << last.GetString() << ", typed "
                                    << Input(wizard);
    }
}
