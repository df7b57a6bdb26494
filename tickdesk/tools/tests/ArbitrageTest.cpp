// The arbitrage analysis: the formula source as a table of choices, names that would change
// the formula replaced, and OK with stand-ins for the formula engine and the arbitrage page.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/tools/TLFXdlg.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "tickdesk/tools/tests/ModalDriver.h"
#include "tickdesk/tools/tests/ToolFrameStandIn.h"

namespace {

struct Entry : StockEntry {
    Entry(MarketType word, const char* code, const char* text)
    {
        key.type = word;
        key.SetCode(code);
        std::strncpy(name, text, sizeof name - 1);
    }
};

// One name holds a blank and the other a dot, and the expected sources write both without them: 沪铜
// 0703 becomes 沪铜0703.
const Entry kCopper(0x4101, "CU0703", "沪铜 0703");
const Entry kAluminium(0x4101, "AL0703", "沪铝.0703");

std::string Source(const ArbitrageChoice& choice, int* result = nullptr, std::string* message = nullptr)
{
    CString source, prompt;
    const int built = BuildArbitrageSource(choice, source, prompt);
    if (result != nullptr)
        *result = built;
    if (message != nullptr)
        *message = prompt.GetString();
    return source.GetString();
}

// Stand-ins: the formula engine records what it compiles, the page what it shows.
std::vector<std::string> g_compiled, g_shown, g_boxes;
// Serves as an identity to compare with and is not read through here, so the address needs no
// object behind it.
CExpression* const kFormula = reinterpret_cast<CExpression*>(0x1000);
CExpression* FindFormula(const char* name) { return std::string(name) == "TLFX" ? kFormula : nullptr; }
// The source is recorded before the formula is looked at, so g_compiled shows a call even when the
// wrong formula came with it.
int Compile(const char* source, CExpression* formula)
{
    g_compiled.push_back(source);
    return formula == kFormula ? 1 : 0;
}
// Joins the code and the list with bars into one string, so a single comparison covers the
// security, the entries and their order: CU0703|套利分析|TLFX.
int ShowOnPage(const StockEntry* stock, const CStringArray& list)
{
    std::string shown = stock->GetCode().GetString();
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        shown += "|" + std::string(list[i]);
    g_shown.push_back(shown);
    return 0;
}
// Answers at once with IDOK, so no real message box waits for a user while the dialog is tested.
int RecordBox(HWND, LPCSTR text, LPCSTR, UINT)
{
    g_boxes.push_back(text);
    return IDOK;
}

}  // namespace

TEST(ArbitrageSource, TheSourceOfEachChoice)
{
    ArbitrageChoice choice;
    choice.first = &kCopper;
    choice.second = &kAluminium;
    choice.field = 2;
    EXPECT_EQ(Source(choice), "沪铜0703:\"CU0703$HIGH\",1073807360;\r\n沪铝0703:\"AL0703$HIGH\",1073807360;\r\n"
                              "计算结果:沪铜0703-沪铝0703;\r\n");
    // With method 1 the number 1073807360 moves from the two security lines to the result line.
    // Operator 3 gives the division, and d1 in the data is replaced by the first name: d1*2
    // becomes 沪铜0703*2.
    choice.method = 1;
    choice.field = 0;
    choice.op = 3;
    choice.data1 = "d1*2";
    EXPECT_EQ(Source(choice), "沪铜0703:\"CU0703$open\";\r\n沪铝0703:\"AL0703$open\";\r\n"
                              "计算结果:沪铜0703*2/沪铝0703,1073807360;\r\n");

    // Nothing is left of this name once blanks and dots are dropped. The next entry has a usable
    // name but a code of four characters, where the others have six; both are refused with -2.
    const Entry blank(0x4101, "CU0705", " . .");
    const Entry shortCode(0x4101, "CU07", "沪铜");
    // Each row breaks one input and leaves the rest usable, so the result tells which check
    // refused it. The data must hold its own variable and nothing that ends a statement: "d1;"
    // contains d1 and still gives -4.
    const struct {
        const StockEntry* first;
        int op;
        const char* data1;
        const char* data2;
        int result;
        const char* message;
    } cases[] = {
        {&blank, 1, "d1", "d2", -2, ""},
        {&shortCode, 1, "d1", "d2", -2, ""},
        {&kCopper, -1, "d1", "d2", -3, ""},
        {&kCopper, 1, "x", "d2", -4, "请使用默认的变量名\" d1 \"！"},
        {&kCopper, 1, "d1;", "d2", -4, "请使用默认的变量名\" d1 \"！"},
        {&kCopper, 1, "d1", "d1", -5, "请使用默认的变量名\" d2 \"！"},
        {&kCopper, 1, "d1", "d2\r\n$x:\"", -5, "请使用默认的变量名\" d2 \"！"},
    };
    for (const auto& c : cases) {
        ArbitrageChoice bad;
        bad.first = c.first;
        bad.second = &kAluminium;
        bad.op = c.op;
        bad.data1 = c.data1;
        bad.data2 = c.data2;
        int result = 0;
        std::string message;
        EXPECT_EQ(Source(bad, &result, &message), "") << c.result;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(message, c.message) << c.result;
    }
}

TEST(ArbitrageSource, ANameThatWouldChangeTheFormulaStandsAsP1)
{
    // Quote, semicolon and line break would close the name and add the statement X:=1, so the
    // placeholder P1 stands in both the definition and the result line.
    const Entry hostile(0x4101, "CU0709", "铜\";\r\nX:=1");
    ArbitrageChoice choice;
    choice.first = &hostile;
    choice.second = &kAluminium;
    const std::string source = Source(choice);
    EXPECT_EQ(source, "P1:\"CU0709$open\",1073807360;\r\n沪铝0703:\"AL0703$open\",1073807360;\r\n"
                      "计算结果:P1-沪铝0703;\r\n");
    // Dropping blanks and dots is enough for the first text; the plus sign of the second is an
    // operator, so the whole name gives way to the fallback.
    EXPECT_EQ(ArbitrageName("A b.c", "P2"), CString("Abc"));
    EXPECT_EQ(ArbitrageName("a+b", "P2"), CString("P2"));
}

TEST(ArbitrageDialog, OkCompilesTheFormulaAndShowsTheArbitragePage)
{
    RegisterMarketInfo(BuildMarket(0x4100, 20070305,
        {{"期货", 0x4101, 1, 0, {{"CU0703", "沪铜 0703", "HT", 0}, {"AL0703", "沪铝.0703", "HL", 0}}}}));
    StockKey key = FixtureKey(0x4101, "AL0703");
    const StockEntry* aluminium = FindStock(&key, false);
    ASSERT_NE(aluminium, nullptr);
    ToolFrameStandIn frame;
    CWnd frameWindow;
    ASSERT_TRUE(frameWindow.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    frame.frame = frameWindow.m_hWnd;
    ArbitrageServices services;
    services.findFormula = &FindFormula;
    services.compile = &Compile;
    services.showOnPage = &ShowOnPage;
    SetArbitrageServices(services);
    // The box function and the services are set for the whole program, so both are set back at the
    // end; the recorded lists are emptied because they outlive a test.
    const ToolMessageBoxFn previous = SetToolMessageBox(&RecordBox);
    g_compiled.clear();
    g_shown.clear();
    g_boxes.clear();

    CTLFXdlg dialog(nullptr);
    EXPECT_EQ(dialog.BuildFormulaSource(nullptr), -1);
    int step = 0;
    INT_PTR answer = 0;
    ModalDriver::During(
        [&](HWND active) {
            if (active != dialog.m_hWnd)
                return false;
            // Counting before the body keeps it from running twice if the driver calls again while
            // a message sent below is still being handled.
            if (step++ == 0) {
                dialog.SendMessage(WM_COMMAND, IDOK, 0);  // no securities yet
                // A drop fills the current field (security 1).
                DragStockInfo info;
                info.Reset();
                info.SetCode(&kCopper.key);
                AfxSendInProcess(dialog.m_hWnd, ::RegisterWindowMessageA("Compile Drag Data"), 4096,
                                 reinterpret_cast<LPARAM>(&info));
                dialog.SetSecurity(1, aluminium);
                ::SetDlgItemTextA(dialog.m_hWnd, kArbitrageData1, "d1+1");
                dialog.SendMessage(WM_COMMAND, IDOK, 0);
            }
            return true;
        },
        [&] { answer = dialog.DoModal(); });
    EXPECT_EQ(answer, IDOK);
    ASSERT_FALSE(g_boxes.empty());
    EXPECT_EQ(g_boxes[0], "必须选择代码！");
    EXPECT_EQ(g_compiled, (std::vector<std::string>{"沪铜0703:\"CU0703$open\",1073807360;\r\n沪铝0703:\"AL0703$open\",1073807360;\r\n"
                                                     "计算结果:沪铜0703+1-沪铝0703;\r\n"}));
    // Without the combination "套利分析" the page gets "TLFX" alone.
    EXPECT_EQ(g_shown, (std::vector<std::string>{"CU0703|套利分析|TLFX"}));

    SetToolMessageBox(previous);
    SetArbitrageServices(ArbitrageServices());
    frameWindow.DestroyWindow();
    RemoveMarketInfo(0x4100);
}
