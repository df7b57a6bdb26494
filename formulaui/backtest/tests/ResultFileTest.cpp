/*
 * Saves one fixture run to a temporary folder and checks the result file by raw byte offset, by
 * reading it back, with no run at all, and with each of four write steps made to fail. The fixture
 * fills the settings, the run and the run-wide values before each test, because the file draws on
 * all three. The last two tests go through the dialog entry point, first with a chooser function
 * in place of the dialog, then with the real Windows dialog driven by a thread hook and a timer.
 * Both pass their data to the callbacks through globals, which each test sets before the call.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "BacktestTestUtil.h"
#include "formulaui/backtest/ExchResultFile.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ReferenceFileBytes.h"

namespace {

// Each test gets its own folder, settings and run, while the run-wide values are shared by the
// process. SetUp therefore resets those first and then puts in numbers that differ from each
// other, such as 100000 and 4321, so that two swapped fields would show.
class ExchResultFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunWide();
        GetExchRunWide().initialCapital = 100000.0;
        GetExchRunWide().poolCash = 4321.0;
        GetExchRunWide().lastClosedTradeCount = 2;
        run = FixtureRun();
        settings.model.m_stocks = {FixtureEntry(Key(0x1101, "600000"))};
        settings.buy.m_conditionLine = "ENTERLONG";
        settings.close.m_stopLossOn = 1;
        // Room for two items but only one in use: capacity and count differ, so a mix-up of the
        // two would show after reading back.
        settings.optimize.Allocate(2);
        settings.optimize.m_count = 1;
        settings.optimize.m_pItems[0] = ExchOptimizeParam{};
        settings.optimize.m_pItems[0].SetName("N", 1);
        settings.optimize.m_pItems[0].max = 9;
        settings.optimize.m_pItems[0].step = 1;
        settings.optimize.m_pMarks[0] = 'y';
    }
    // The failure hook outlives a test, so it is cleared here too, even if a test ends before its
    // own clearing line.
    void TearDown() override { FileWriteAside::SetFailureHook(nullptr); }
    std::string Path() const { return folder.Path() + "result.exh"; }
    // The result of ReadWholeFile is dropped, so an empty vector alone does not prove that the
    // file exists. A test that needs to know asks CanReadFile as well.
    Bytes FileBytes() const {
        Bytes b;
        ReadWholeFile(Path().c_str(), b);
        return b;
    }

    EngineTempFolder folder;
    ExchSettings settings;
    std::unique_ptr<ExchRunResult> run;
};

// Copies the bytes out because fields sit at odd offsets, such as an int32_t at 1, where a cast
// pointer would be misaligned. There is no range check: the caller must know that offset +
// sizeof(T) lies within b.
template <class T> T At(const Bytes& b, size_t offset) {
    T v{};
    std::memcpy(&v, b.data() + offset, sizeof v);
    return v;
}

TEST_F(ExchResultFileTest, TheFileHoldsTheHeadThePartsAndTheRecordsInOrder) {
    ASSERT_EQ(0, SaveExchResultFile(Path().c_str(), settings, run.get()));
    const Bytes b = FileBytes();
    ASSERT_GT(b.size(), 400u);
    EXPECT_EQ(1, b[0]);  // the formula part's head: its kind byte alone
    EXPECT_EQ(1, At<int32_t>(b, 1));           // singleStock
    EXPECT_EQ(30, At<int16_t>(b, 5));          // maxHold
    EXPECT_EQ(1, At<int32_t>(b, 7));           // buyAll
    EXPECT_EQ(10, At<int16_t>(b, 11));         // maxBuyPerBar
    EXPECT_EQ(100000.0, At<double>(b, 21));    // capitalPerStock
    // The sort indicator takes 11 bytes here because its four strings are empty: 1 + 4 + 2 + 1 + 1
    // + 1 + 1. The 16-bit value follows the first string and the 32-bit kind, hence item + 5. The
    // securities then start at 40.
    const size_t item = 29, securities = item + 11;
    EXPECT_EQ(64, At<int16_t>(b, item + 5));
    EXPECT_EQ(1, At<int32_t>(b, securities));
    EXPECT_EQ(6, b[securities + 4]);
    EXPECT_EQ(0, std::memcmp("600000", b.data() + securities + 5, 6));
    EXPECT_EQ(0x1101, At<uint16_t>(b, securities + 11));
    // One security takes 13 bytes: a count of 4, a length byte, six code bytes and a market of 2.
    // That puts the fee at 53 and the buy part at 61; a second security in SetUp would move every
    // offset from here on.
    const size_t fee = securities + 13, buy = fee + 8;
    EXPECT_EQ(0.0035, At<double>(b, fee));
    EXPECT_EQ(9, b[buy + 16]);  // the condition line's length
    // The terms follow the buy part's fields: 16 bytes of integers, the condition line with its
    // length byte (1 + 9), the operator, two one-character values of 2 bytes each, then the
    // capital and repeat fields. With the fixture's texts, close is 110; a longer text moves it.
    const size_t close = buy + 16 + 10 + 1 + 2 + 2 + 2 + 4 + 2 + 4 + 4 + 2;
    EXPECT_EQ(1, At<int32_t>(b, close));       // targetPeriodOn
    EXPECT_EQ(1, At<int32_t>(b, close + 8));   // stopLossOn
    // The close part has a fixed size of 40: five 32-bit switches, three floats and four 16-bit
    // numbers. The statistics therefore start at 150.
    const size_t whole = close + 40;
    ExchStatistics w = run->m_statistics.m_whole;
    EXPECT_EQ(0, std::memcmp(&w, b.data() + whole, 288));
    EXPECT_EQ(2, At<int32_t>(b, whole + 288));
    // Behind the whole-run record come a 32-bit count and that many records of 288 bytes, here
    // two, so the books start at 150 + 868 = 1018.
    const size_t books = whole + 288 + 4 + 2 * 288;
    EXPECT_EQ(2, At<int32_t>(b, books));
    EXPECT_EQ(2, At<int32_t>(b, books + 4));            // lastClosedTradeCount
    EXPECT_EQ(100000.0, At<double>(b, books + 8));      // initialCapital
    EXPECT_EQ(4321.0, At<double>(b, books + 20));       // poolCash
    // The literal is split because a hex escape takes in all hex digits that follow; in one piece,
    // the digits of the code would become part of the escape. Seven bytes are compared: the length
    // 6 and the code.
    EXPECT_EQ(0, std::memcmp("\x06" "600000", b.data() + books + 28, 7));
}

TEST_F(ExchResultFileTest, ASavedFileReadsBackToEqualRecords) {
    auto& books = run->m_books;
    // The code 000001 is already in the fixture run under market 0x1201. Adding it under 0x1101
    // gives the lookup below two keys that differ in the market alone.
    books.Add(std::make_unique<ExchStockTrades>(Key(0x1101, "000001"), "上证指数", 0));
    AddTo(*books.GetLast(), Trade(kExchTradeBuy, 20200301, 3000.5, 10, 0, 1));
    ASSERT_EQ(0, SaveExchResultFile(Path().c_str(), settings, run.get()));

    // Clears the run-wide values that SetUp left, so the numbers checked after loading can only
    // have come from the file.
    ResetRunWide();
    ExchSettings s;
    // Set before loading, since the file holds only code and market and the resolver turns these
    // into entries. The entries are compared as pointers below, so FixtureEntry has to answer the
    // same entry for the same key.
    s.model.m_resolver = FixtureEntry;
    ExchRunResult r;
    ASSERT_TRUE(LoadExchResultFile(Path().c_str(), s, r));
    EXPECT_EQ(100000.0, GetExchRunWide().initialCapital);
    EXPECT_EQ(4321.0, GetExchRunWide().poolCash);
    EXPECT_EQ(2, GetExchRunWide().lastClosedTradeCount);
    EXPECT_STREQ("ENTERLONG", s.buy.m_conditionLine);
    EXPECT_EQ(1, s.close.m_stopLossOn);
    ASSERT_EQ(1u, s.model.m_stocks.size());
    EXPECT_EQ(settings.model.m_stocks[0], s.model.m_stocks[0]);
    ASSERT_EQ(1, s.optimize.m_count);
    EXPECT_EQ(9.0, s.optimize.m_pItems[0].max);
    // The records are compared byte for byte, so a field added to them is covered without a new
    // line here.
    ExchStatistics expected = run->m_statistics.m_whole, read = r.m_statistics.m_whole;
    EXPECT_EQ(0, std::memcmp(&expected, &read, 288));
    ASSERT_EQ(run->m_statistics.GetCount(), r.m_statistics.GetCount());
    for (int i = 0; i < r.m_statistics.GetCount(); ++i)
        EXPECT_EQ(0, std::memcmp(run->m_statistics.m_records[i].get(), r.m_statistics.m_records[i].get(), 288));
    ASSERT_EQ(3, r.m_books.GetCount());
    for (int i = 0; i < 3; ++i) {
        const ExchStockTrades& a = *run->m_books.GetAt(i);
        const ExchStockTrades& c = *r.m_books.GetAt(i);
        EXPECT_EQ(a.m_key, c.m_key);
        EXPECT_STREQ(a.m_name, c.m_name);
        EXPECT_EQ(a.m_cash, c.m_cash);
        EXPECT_EQ(a.m_barCount, c.m_barCount);
        EXPECT_EQ(a.m_signalCount, c.m_signalCount);
        EXPECT_EQ(a.m_firstClose, c.m_firstClose);
        // Must stop the test on a difference, as the loop below uses one index for both books.
        ASSERT_EQ(a.GetTradeCount(), c.GetTradeCount());
        for (int t = 0; t < a.GetTradeCount(); ++t)
            EXPECT_EQ(0, std::memcmp(a.GetTrade(t), c.GetTrade(t), sizeof(ExchTrade)));
    }
    // Shanghai 000001 and Shenzhen 000001 keep their own books.
    const StockKey sh = Key(0x1101, "000001"), sz = Key(0x1201, "000001");
    ASSERT_NE(nullptr, r.m_books.FindByCode(&sh));
    ASSERT_NE(nullptr, r.m_books.FindByCode(&sz));
    EXPECT_EQ(1, r.m_books.FindByCode(&sh)->GetTradeCount());
    EXPECT_EQ(2, r.m_books.FindByCode(&sz)->GetTradeCount());
}

TEST_F(ExchResultFileTest, WithoutARunTheFileIsEmptyAndTheAnswerIs1) {
    // Starts from a file with content, so that the empty file afterwards shows that saving without
    // a run replaces the old one. CanReadFile then tells an emptied file from a deleted one.
    EngineTempFolder::WriteFile(Path(), "old", 3);
    EXPECT_EQ(1, SaveExchResultFile(Path().c_str(), settings, nullptr));
    EXPECT_TRUE(CanReadFile(Path().c_str()));
    EXPECT_TRUE(FileBytes().empty());
    ExchSettings s;
    ExchRunResult r;
    EXPECT_FALSE(LoadExchResultFile(Path().c_str(), s, r));
}

TEST_F(ExchResultFileTest, AFailedWriteOrMoveKeepsTheOldFile) {
    for (int failing = 0; failing < 4; ++failing) {
        SCOPED_TRACE(failing);
        EngineTempFolder::WriteFile(Path(), "old file", 8);
        // Steps are numbered 0 to 3, and answering true makes that step fail. With failing == 2,
        // open and write go through and close fails. The lambda holds the loop variable by
        // reference, so the hook is cleared before the turn ends.
        FileWriteAside::SetFailureHook([&](int s) {
            return s == failing;  // open, write, close, replace
        });
        EXPECT_EQ(1, SaveExchResultFile(Path().c_str(), settings, run.get()));
        FileWriteAside::SetFailureHook(nullptr);
        EXPECT_EQ(Bytes({'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'}), FileBytes());
    }
}

// The chooser captures nothing, so its question and its answer travel through these two globals.
HWND g_askedOwner = nullptr;
std::string g_chosen;

TEST_F(ExchResultFileTest, SavingAsksForTheNameOwnedByTheGivenOrTheNotifyWindow) {
    SetExhPathChooser([](HWND owner, CString& path) {
        g_askedOwner = owner;
        // An empty name stands for a cancelled dialog: the save must then answer 1 and create no
        // file.
        if (g_chosen.empty()) return false;
        path = g_chosen.c_str();
        return true;
    });
    const HWND owner = reinterpret_cast<HWND>(0x1234), notify = reinterpret_cast<HWND>(0x5678);
    g_chosen.clear();
    EXPECT_EQ(1, SaveExchResultWithDialog(owner, notify, settings, run.get()));
    EXPECT_EQ(owner, g_askedOwner);
    EXPECT_FALSE(CanReadFile(Path().c_str()));
    g_chosen = Path();
    // Without a given owner the notify window is used; the call above had both, and there the
    // given owner won.
    EXPECT_EQ(0, SaveExchResultWithDialog(nullptr, notify, settings, run.get()));
    EXPECT_EQ(notify, g_askedOwner);
    EXPECT_GT(FileBytes().size(), 1000u);
    // The chooser is process-wide, and the test with the real dialog needs it gone.
    SetExhPathChooser(nullptr);
}

// A user at the save dialog: once it is activated on this thread, its first file type is read,
// the name typed and Save pressed from the dialog's own message loop.
struct DialogUser {
    HWND owner = nullptr;
    std::string name;
    std::string firstType;
    // Set once the name is in, so that a later activation of the dialog starts no second timer.
    bool typed = false;
    HHOOK hook = nullptr;
};
DialogUser g_user;

// Runs from the dialog's message loop when the timer fires. A Windows timer repeats until killed,
// so it is killed first to have the name typed once.
void CALLBACK TypeAndSave(HWND dialog, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(dialog, timer);
    // Zeroed, so that a dialog without the list control leaves an empty type and fails the
    // comparison instead of reading stray bytes.
    char first[128] = {};
    if (HWND types = ::GetDlgItem(dialog, 0x470)) ::SendMessageA(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    g_user.firstType = first;
    for (int id : {0x47C, 0x480}) {  // the name field: a combo box or an edit
        if (HWND field = ::GetDlgItem(dialog, id)) ::SendMessageA(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(g_user.name.c_str()));
    }
    // IDOK is posted, not sent, so this callback returns before the dialog handles it and starts
    // to close.
    g_user.typed = true;
    ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

// A CBT hook is told of an activation before it takes place, so typing is left to a timer that
// fires once the dialog runs its loop. Class and owner are both checked, as other windows on the
// thread are activated too. The next hook's answer is passed on, because a nonzero one would
// forbid the activation.
LRESULT CALLBACK WatchActivation(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    char name[16] = {};
    if (code == HCBT_ACTIVATE && ::GetClassNameA(window, name, sizeof name) && std::string(name) == "#32770" &&
        ::GetWindow(window, GW_OWNER) == g_user.owner && !g_user.typed)
        ::SetTimer(window, 1, 10, TypeAndSave);
    return ::CallNextHookEx(g_user.hook, code, wParam, lParam);
}

TEST_F(ExchResultFileTest, TheSaveDialogOffersResultFilesAndAddsTheirExtension) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "result dialog", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    g_user = DialogUser{};
    g_user.owner = owner.GetSafeHwnd();
    g_user.name = folder.Path() + "saved";
    // Limited to the current thread, which is where the dialog opens, so other programs' windows
    // are not watched.
    g_user.hook = ::SetWindowsHookExA(WH_CBT, WatchActivation, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(nullptr, g_user.hook);
    const int answer = SaveExchResultWithDialog(nullptr, g_user.owner, settings, run.get());
    ::UnhookWindowsHookEx(g_user.hook);
    // The hook and the window are removed before the first check on the outcome, since a failing
    // ASSERT returns from the test at once.
    owner.DestroyWindow();
    ASSERT_TRUE(g_user.typed) << "no save dialog owned by the notify window";
    EXPECT_EQ("评测文件(*.exh)", g_user.firstType);
    EXPECT_EQ(0, answer);
    EXPECT_TRUE(CanReadFile((g_user.name + ".exh").c_str()));
}

}  // namespace
