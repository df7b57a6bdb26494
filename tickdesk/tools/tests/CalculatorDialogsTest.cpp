// The calculators as real windows: the futures calculator with its settings dialog and its file,
// the modeless stock calculator with its profile keys and the Windows calculator button, and
// the floating profit-and-loss calculator's trades, list, rate, quotes and history files.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <cstring>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/DlgFuturesCalc.h"
#include "tickdesk/tools/DlgFuturesSetting.h"
#include "tickdesk/tools/DlgInvestCalc.h"
#include "tickdesk/tools/FloatProfitDlg.h"
#include "tickdesk/tools/TaxDlg.h"
#include "tickdesk/tools/ToolMessageBox.h"
#include "tickdesk/tools/tests/ModalDriver.h"
#include "tickdesk/tools/tests/ToolFrameStandIn.h"

namespace {

// Emptied by SetUp, and by tests that start a new phase, so each comparison covers just the boxes
// raised since then.
std::vector<std::string> g_boxes;

// Answers at once, because a real box would run its own message loop and hold up the steps that
// follow.
int RecordBox(HWND, LPCSTR text, LPCSTR caption, UINT)
{
    g_boxes.push_back(std::string(caption) + "|" + text);
    return IDOK;
}

// The buffer starts cleared, so a control that is empty or does not exist reads as "". Up to 511
// bytes are returned.
std::string Text(HWND window, int id)
{
    char text[512] = {};
    ::GetDlgItemTextA(window, id, text, sizeof text);
    return text;
}

// The modal tests tell by the caption which dialog is active at the moment.
std::string Caption(HWND window)
{
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

// Sent, so the button's handler has finished when this returns. If the handler opens a modal
// dialog, this does not return until that dialog closes; such a click needs a ModalDriver around
// it or has to be posted.
void Click(HWND window, int id) { ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)::GetDlgItem(window, id)); }

// The frame services a calculator reaches: the requests it sends are kept.
class RecordingFrame : public ToolFrameStandIn {
public:
    void SendRequestToServer(const void* packet, int length, uint32_t flags, int serverKind) override
    {
        const auto* bytes = static_cast<const uint8_t*>(packet);
        // Kept as a copy, so the bytes can be compared long after the sender's packet is gone.
        requests.emplace_back(bytes, bytes + length);
        kinds.push_back(serverKind);
        this->flags.push_back(flags);
    }
    void AddNotifyWindow(CWnd* pWnd) override { notified.push_back(pWnd); }
    void RemoveNotifyWindow(CWnd* pWnd) override { removed.push_back(pWnd); }
    std::vector<std::vector<uint8_t>> requests;
    std::vector<int> kinds;
    std::vector<uint32_t> flags;
    std::vector<CWnd*> notified, removed;
};

// Common ground for the calculators: recorded boxes, fixture markets and an application object
// with its own profile. The folder is declared before the application and so is destroyed after
// it, which keeps the profile's place there for as long as the application lives.
class Calculators : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_boxes.clear();
        previousBox = SetToolMessageBox(RecordBox);
        // Points the profile at a file in the temporary folder. Each test thus starts from default
        // settings and leaves the user's own alone.
        app.SetProfileNameOnce(folder.File("Pelto.ini").c_str());
        RegisterFixtureMarkets();
    }
    void TearDown() override
    {
        SetToolMessageBox(previousBox);
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
    }
    MarketTempFolder folder;
    CWinApp app{"CalculatorTest"};
    ToolMessageBoxFn previousBox = nullptr;
};

// ---- futures ----

void WriteContracts(const std::string& path)
{
    // A contract line begins with margin, fee, tonnes per hand and the per-hand flag. CU has 10 %,
    // 2 per mille and 10 tonnes; AL has 8 %, 6 for each hand and 5 tonnes. The [system] section
    // holds the loss and profit percentages and the contract chosen at the start.
    MarketTempFolder::WriteBytes(path, "[futures]\r\nCU=10.000;2.000;10.000000;0;0.000;0\r\n"
                                       "AL=8.000;6.000;5.000000;1;0.000;0\r\n[system]\r\nLoss=3.000\r\n"
                                       "minprofit=5.000\r\nType=0\r\nMarket=0\r\nT0=0\r\n");
}

}  // namespace

// Runs calculate, a refused calculate and clear in one pass of the modal dialog. Texts are
// collected on the way and compared after it has closed, when its controls no longer exist.
TEST_F(Calculators, FuturesCalculateShowsTheResultsAndRefusesWithoutAContract)
{
    const std::string path = folder.File("FuturesCalc.ini");
    WriteContracts(path);
    std::vector<std::string> results;
    {
        CDlgFuturesCalc dialog(nullptr, path.c_str());
        dialog.m_nShowMode = 2;
        int step = 0;
        ModalDriver::During(
            [&](HWND window) {
                // The driver may call again while the dialog is closing, and the counter keeps
                // these actions from running twice.
                if (step++ == 0) {
                    ::SetDlgItemTextA(window, kFuturesOpenPrice, "3000");
                    ::SetDlgItemTextA(window, kFuturesClosePrice, "3100");
                    ::SetDlgItemTextA(window, kFuturesQuantity, "2");
                    ::SendMessageA(window, WM_COMMAND, IDOK, 0);
                    // Reads the fifteen result fields in the order of their ids. Five of them
                    // belong to nothing calculated here and stay at 0.
                    for (int id = kFuturesFirstResult; id <= 10339; ++id)
                        results.push_back(Text(window, id));
                    // No contract chosen: refused, the results stay.
                    ::SendDlgItemMessageA(window, kFuturesContracts, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                    ::SendMessageA(window, WM_COMMAND, IDOK, 0);
                    // 10330 is the net profit, the sixth result. Reading 1756 again shows that the
                    // refusal left the results alone.
                    results.push_back(Text(window, 10330));
                    Click(window, kFuturesClear);
                    // Clear resets the inputs as well as the results, so one field of each kind is
                    // read.
                    results.push_back(Text(window, kFuturesOpenPrice) + " " + Text(window, 10330));
                    ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
                }
                // True tells the driver that its work is done; the longer tests below return false
                // until their last step.
                return true;
            },
            [&] { dialog.DoModal(); });
    }
    // CU chosen (Market=0), long: values 60000 and 62000, fee 244, break-even 3012.2.
    const std::vector<std::string> expected = {"6000", "6200", "244",    "60000",  "62000", "1756", "14.1112",
                                               "3012.2", "3162.2", "2922.2", "0", "0", "0", "0", "0",
                                               "1756", "0 0"};
    EXPECT_EQ(results, expected);
    EXPECT_EQ(g_boxes, std::vector<std::string>{"提示|计算失败"});
}

// The callback is a small state machine. Step 0 opens the settings, step 1 enters a bad fee and
// presses OK, step 2 finds the dialog still open and cancels, and step 3 closes the calculator.
// Had OK closed the settings, the calculator would turn up at step 2, and the test ends with
// "closed" instead of hanging.
TEST_F(Calculators, FuturesSettingsRefuseABadFieldStayOpenAndChangeNothing)
{
    const std::string path = folder.File("FuturesCalc.ini");
    WriteContracts(path);
    const std::string before = MarketTempFolder::ReadBytes(path);
    std::string opened, stillOpen = "closed";
    {
        CDlgFuturesCalc dialog(nullptr, path.c_str());
        dialog.m_nShowMode = 2;
        int step = 0;
        ModalDriver::During(
            [&](HWND window) {
                const std::string caption = Caption(window);
                if (caption == "期货计算器") {
                    if (step == 0) {
                        // The step moves on before the click is posted, so another tick cannot
                        // open the settings twice. The click is posted because sending it would
                        // hold this callback inside the settings' own modal loop.
                        ++step;
                        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(kFuturesModify, BN_CLICKED), 0);
                    } else if (step == 3 || (step == 2 && stillOpen == "closed")) {
                        // Back once the settings closed (step 2 here: OK closed them).
                        ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
                        return true;
                    }
                } else if (caption == "费率设置") {
                    if (step == 1) {
                        ++step;
                        // Notes the values as opened, then enters a valid margin ahead of an
                        // invalid fee. If fields were applied one at a time, the 15 would stay
                        // behind after the refusal.
                        opened = Text(window, kSettingMargin) + " " + Text(window, kSettingFee) + " " +
                                 Text(window, kSettingTonnes) + " " + Text(window, kSettingMinimumProfit) + " " +
                                 Text(window, kSettingMaximumLoss);
                        ::SetDlgItemTextA(window, kSettingMargin, "15");
                        ::SetDlgItemTextA(window, kSettingFee, "1x");
                        ::SendMessageA(window, WM_COMMAND, IDOK, 0);
                    } else if (step == 2) {
                        // Still the active window a tick after the refused OK.
                        ++step;
                        stillOpen = "open";
                        ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
                    }
                }
                return false;
            },
            [&] { dialog.DoModal(); });
        EXPECT_EQ(dialog.Settings().At(0)->marginRatio, 10.0f) << "the margin before the bad fee is not applied";
        EXPECT_EQ(dialog.Settings().At(0)->fee, 2.0f);
    }
    EXPECT_EQ(opened, "10 2 10 5 3");
    EXPECT_EQ(stillOpen, "open");
    EXPECT_EQ(g_boxes, std::vector<std::string>{"提示|不合法的交易手续费!"});
    EXPECT_EQ(MarketTempFolder::ReadBytes(path), before) << "written back as it was";
}

// Deletes and adds in the settings, then looks in two places: the calculator's contract list once
// the settings have closed, and the file once the calculator has.
TEST_F(Calculators, FuturesSettingsAddAndDeleteReachTheListAndTheFile)
{
    const std::string path = folder.File("FuturesCalc.ini");
    WriteContracts(path);
    std::vector<std::string> listed;
    {
        CDlgFuturesCalc dialog(nullptr, path.c_str());
        dialog.m_nShowMode = 2;
        int step = 0;
        ModalDriver::During(
            [&](HWND window) {
                const std::string caption = Caption(window);
                if (caption == "期货计算器") {
                    if (step == 0) {
                        ++step;
                        ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(kFuturesModify, BN_CLICKED), 0);
                    } else if (step == 2) {
                        // Step 2 in the calculator means that OK has closed the settings, so the
                        // list read here is the refreshed one.
                        const int count = static_cast<int>(::SendDlgItemMessageA(window, kFuturesContracts, CB_GETCOUNT, 0, 0));
                        for (int i = 0; i < count; ++i) {
                            // CB_GETLBTEXT has no length limit; the contract names must fit in 64
                            // bytes with their null.
                            char name[64] = {};
                            ::SendDlgItemMessageA(window, kFuturesContracts, CB_GETLBTEXT, i, (LPARAM)name);
                            listed.push_back(name);
                        }
                        listed.push_back("selected " + std::to_string(::SendDlgItemMessageA(window, kFuturesContracts, CB_GETCURSEL, 0, 0)));
                        ::PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
                        return true;
                    }
                } else if (caption == "费率设置" && step == 1) {
                    // Advanced before the clicks, so that a further tick during them does not
                    // repeat the deletion.
                    ++step;
                    // CU (selected first) is deleted; the new contract is typed, added and given values.
                    Click(window, kSettingDelete);
                    ::SetDlgItemTextA(window, kSettingContracts, "ZN");
                    // Adding also chooses the new contract, so the values typed next belong to ZN
                    // and not to AL. The blanks around 7.5 are accepted.
                    Click(window, kSettingAdd);
                    ::SetDlgItemTextA(window, kSettingMargin, " 7.5 ");
                    ::SetDlgItemTextA(window, kSettingFee, "3");
                    ::SetDlgItemTextA(window, kSettingTonnes, "5");
                    ::SendMessageA(window, WM_COMMAND, IDOK, 0);
                }
                return false;
            },
            [&] { dialog.DoModal(); });
    }
    // With CU gone AL moves to index 0, and the added ZN is the one selected, at 1.
    EXPECT_EQ(listed, (std::vector<std::string>{"AL", "ZN", "selected 1"}));
    EXPECT_TRUE(g_boxes.empty());
    const std::string file = MarketTempFolder::ReadBytes(path);
    EXPECT_EQ(file.find("CU="), std::string::npos) << file;
    // Written with the file's fixed decimals, and with 0 for a fee per mille, since the per-hand
    // choice was not touched.
    EXPECT_NE(file.find("ZN=7.500;3.000;5.000000;0;0.000;0\r\n"), std::string::npos) << file;
}

// ---- stock calculator ----

namespace {

std::vector<std::string> g_shellCalls;
// Has the signature of ShellExecuteA, WINAPI included, as it is called through a pointer of that
// type. No program is started.
HINSTANCE WINAPI RecordShell(HWND, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR, INT show)
{
    // A null parameter string becomes "-", because a std::string must not be built from a null
    // pointer.
    g_shellCalls.push_back(std::string(verb) + " " + file + " " + (parameters ? parameters : "-") + " " +
                           std::to_string(show));
    return reinterpret_cast<HINSTANCE>(2);  // the shell's "file not found"
}

}  // namespace

// Takes one window through its whole life: defaults, calculation, dropped security, shell button,
// reset, keys and close. A second window then shows that the fees were saved.
TEST_F(Calculators, InvestCalculatorComputesSavesItsFeesAndStartsTheWindowsCalculator)
{
    g_shellCalls.clear();
    const CalculatorShell previousShell = SetCalculatorShell(RecordShell);
    CDlgInvestCalc* calculator = ShowInvestCalc(nullptr);
    ASSERT_NE(calculator, nullptr);
    calculator->m_nShowMode = 2;
    // The plain handle is kept because it can still be tested with IsWindow after the close, when
    // the object must not be touched.
    const HWND window = calculator->m_hWnd;
    // The profile is new, so no saved fee can be the source of these values.
    EXPECT_EQ(Text(window, kInvestRate), "5.5") << "the default rate";
    EXPECT_EQ(Text(window, kInvestMinimumFee), "10");
    EXPECT_EQ(ShowInvestCalc(nullptr), calculator) << "one window";
    ::SetDlgItemTextA(window, kInvestShares, "100");
    ::SetDlgItemTextA(window, kInvestBuyPrice, "10");
    ::SetDlgItemTextA(window, kInvestSellPrice, "11");
    ::SetDlgItemTextA(window, kInvestBasePrice, "10");
    ::SetDlgItemTextA(window, kInvestDividend, "0.5");
    ::SetDlgItemTextA(window, kInvestBonus, "0.5");
    ::SendMessageA(window, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(::IsWindow(window)) << "计算 keeps the window";
    // 5.5 per mille of 1000 is 5.5, below the minimum of 10. So 1000 + 10 is paid in and 1100 - 10
    // comes out.
    EXPECT_EQ(Text(window, kInvestMoneyIn), "1010.000");
    EXPECT_EQ(Text(window, kInvestMoneyOut), "1090.000");
    EXPECT_EQ(Text(window, kInvestProfitRate), "7.92%");
    EXPECT_EQ(Text(window, kInvestExRights), "6.333");

    DragStockInfo info;
    // The cast to a const reference makes it possible to take the address of the temporary key,
    // which lives until the end of this statement.
    info.SetCode(&static_cast<const StockKey&>(FixtureKey(0x1101, "600000")));
    AfxSendInProcess(window, ::RegisterWindowMessageA("Compile Drag Data"), 4096, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(Text(window, kInvestCode), "600000");

    Click(window, kInvestWindowsCalculator);
    EXPECT_EQ(g_shellCalls, std::vector<std::string>{"open calc.exe - 1"});
    EXPECT_TRUE(g_boxes.empty()) << "a failed start is the shell's to show";

    Click(window, kInvestReset);
    EXPECT_EQ(Text(window, kInvestShares), "0");
    EXPECT_EQ(Text(window, kInvestCode), "600000") << "the code stays";
    EXPECT_EQ(Text(window, kInvestMoneyIn), "0.000") << "reset and calculated, minimum fee 0";

    // Enter moves on from an input; a key in the code edit is offered to the keyboard wizard.
    struct WizardFrame : ToolFrameStandIn {
        // A window handle means the key was taken, NULL that it was not. Only '6' is taken here,
        // which lets the test tell both outcomes apart.
        HWND PassKeyToExpressWindow(CWnd*, const MSG* pMsg) override
        {
            keys.push_back(static_cast<UINT>(pMsg->wParam));
            return pMsg->wParam == '6' ? ::GetDesktopWindow() : NULL;
        }
        std::vector<UINT> keys;
    } wizard;
    const HWND code = ::GetDlgItem(window, kInvestCode);
    ::SetFocus(code);
    // Built by hand and passed straight to PreTranslateMessage, since no message loop runs in this
    // test.
    MSG key{code, WM_KEYDOWN, '6', 0};
    EXPECT_TRUE(calculator->PreTranslateMessage(&key)) << "the wizard took the key";
    // The same message with another key. It is still addressed to the code edit, which has the
    // focus, so the move to the shares field must come from Enter.
    key.wParam = VK_RETURN;
    calculator->PreTranslateMessage(&key);
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(window, kInvestShares)) << "Enter went on to the next input";
    EXPECT_EQ(wizard.keys, std::vector<UINT>{'6'}) << "Enter is not the wizard's";
    ::SetDlgItemTextA(window, kInvestRate, "7.5");
    ::SetDlgItemTextA(window, kInvestMinimumFee, "5");
    ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(GetInvestCalc(), nullptr) << "the slot is cleared";
    // Closing stores both fees: the rate as typed, the minimum with three decimals. The next
    // window shows that "5.000" as "5".
    EXPECT_EQ(std::string(app.GetProfileString("UserData", "PoundAge")), "7.5");
    EXPECT_EQ(std::string(app.GetProfileString("UserData", "MinPound")), "5.000");

    CDlgInvestCalc* next = ShowInvestCalc(nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Text(next->m_hWnd, kInvestRate), "7.5");
    EXPECT_EQ(Text(next->m_hWnd, kInvestMinimumFee), "5");
    // Destroyed directly this time, without the cancel command; the slot must be cleared this way
    // too.
    next->DestroyWindow();
    EXPECT_EQ(GetInvestCalc(), nullptr);
    SetCalculatorShell(previousShell);
}

// ---- floating profit and loss ----

namespace {

// The path the next load or save gets. Empty stands for a user who cancels the file dialog.
std::string g_chosenPath;
// Replaces the file dialog for loading and saving alike. On false the path argument is left as it
// was.
bool ChoosePath(CWnd*, bool, CString& path)
{
    if (g_chosenPath.empty())
        return false;
    path = g_chosenPath.c_str();
    return true;
}

std::string Cell(HWND list, int row, int column)
{
    char text[128] = {};
    ListView_GetItemText(list, row, column, text, sizeof text);
    return text;
}

// Joins eight of the nine columns and leaves out column 6. The last two fields of the text are
// therefore columns 7 and 8, the realised and the floating profit.
std::string Row(HWND window, int row)
{
    const HWND list = ::GetDlgItem(window, kFloatRows);
    std::string text;
    for (int column = 0; column < 9; ++column)
        if (column != 6)
            text += (column ? "|" : "") + Cell(list, row, column);
    return text;
}

int Rows(HWND window) { return ListView_GetItemCount(::GetDlgItem(window, kFloatRows)); }

// Adds an open calculator window with a recording frame and a scripted file dialog. Its helpers
// act as the user, the keyboard wizard and the server would, so the tests go through the window's
// own message handling.
class FloatProfit : public Calculators {
protected:
    void SetUp() override
    {
        // The base comes first: the window reads its rate from the profile on opening, so the
        // profile must be in place by then.
        Calculators::SetUp();
        previousChooser = SetFloatProfitPathChooser(ChoosePath);
        g_chosenPath.clear();
        // Owned by the fixture. Destroying the window does not delete the object, and so tests may
        // do that themselves and still use the pointer.
        dialog = new CFloatProfitDlg;
        dialog->m_nShowMode = 2;
        ASSERT_TRUE(dialog->Create(kFloatProfitDialog, nullptr));
        window = dialog->m_hWnd;
    }
    void TearDown() override
    {
        // Skipped when a test has already destroyed the window or the creation failed. The object
        // is deleted in either case.
        if (dialog != nullptr && dialog->IsWindow())
            dialog->DestroyWindow();
        delete dialog;
        SetFloatProfitPathChooser(previousChooser);
        Calculators::TearDown();
    }
    // Sends the record that a pick in the keyboard wizard would bring. The key is a local and
    // outlives the send, which returns only once it has been handled.
    void Choose(MarketType word, const char* code)
    {
        DragStockInfo info;
        const StockKey key = FixtureKey(word, code);
        info.SetCode(&key);
        AfxSendInProcess(window, ::RegisterWindowMessageA("Compile Drag Data"), 4096, reinterpret_cast<LPARAM>(&info));
    }
    // Fills in one trade and presses the given button: kFloatAdd records the trade, kFloatReduce
    // takes one back. Price and quantity are texts, so invalid input can be entered as well.
    void Trade(int button, bool sell, const char* price, const char* quantity)
    {
        ::CheckRadioButton(window, kFloatBuy, kFloatSell, sell ? kFloatSell : kFloatBuy);
        ::SetDlgItemTextA(window, kFloatPrice, price);
        ::SetDlgItemTextA(window, kFloatQuantity, quantity);
        Click(window, button);
    }
    // Goes through the registered message marked as coming from this process, as a broadcast
    // would. The return value says whether the window took the answer.
    LRESULT Deliver(const std::vector<uint8_t>& packet)
    {
        CommNotify notify{};
        notify.size = sizeof notify;
        notify.event = kCommReceived;
        notify.subKind = kCommComplete;
        notify.total = notify.done = static_cast<int32_t>(packet.size());
        notify.data = packet.data();
        return AfxSendInProcess(window, ::RegisterWindowMessageA("VEL Comm Data"), 0, reinterpret_cast<LPARAM>(&notify));
    }
    // Builds a quote answer: 20 bytes with the type 0x0201, the tag 0x67 and the record count,
    // then 304 bytes for each record. The security's key is at 0 and the price at 204, in
    // thousandths, so 11500 means 11.50.
    static std::vector<uint8_t> Answer(std::vector<std::pair<StockKey, int32_t>> records)
    {
        std::vector<uint8_t> packet(20, 0);
        packet[0] = 0x01;
        packet[1] = 0x02;
        packet[2] = 0x67;
        // A single byte is written, so the helper serves for up to 255 records.
        packet[16] = static_cast<uint8_t>(records.size());
        for (const auto& [key, price] : records) {
            std::vector<uint8_t> record(304, 0);
            std::memcpy(record.data(), &key, 8);
            std::memcpy(record.data() + 204, &price, 4);
            packet.insert(packet.end(), record.begin(), record.end());
        }
        return packet;
    }

    RecordingFrame frame;
    CFloatProfitDlg* dialog = nullptr;
    HWND window = NULL;
    FloatProfitPathChooser previousChooser = nullptr;
};

}  // namespace

// Follows one security from the refused inputs through buys, a sale and a quote to the removal of
// its row. Each expected row builds on the trades before it, so the order matters.
TEST_F(FloatProfit, TradesFillTheListAndTheQuoteGivesTheFloatingProfit)
{
    EXPECT_EQ(frame.notified, std::vector<CWnd*>{dialog}) << "registered for the broadcasts";
    EXPECT_EQ(Text(window, kFloatRateText), "千分之10.0");
    EXPECT_EQ(std::string(app.GetProfileString("浮动盈亏计算器", "税率")), "10") << "the empty entry is written";
    Trade(kFloatAdd, false, "10", "100");
    EXPECT_EQ(g_boxes, std::vector<std::string>{"提示|请选择证券代码！"});
    // A record naming no security adds nothing; the wizard's typed code alone is looked up.
    DragStockInfo info;
    AfxSendInProcess(window, ::RegisterWindowMessageA("Compile Drag Data"), 4096, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(::SendDlgItemMessageA(window, kFloatStocks, CB_GETCOUNT, 0, 0), 0);
    info.SetText("600000");
    AfxSendInProcess(window, ::RegisterWindowMessageA("Compile Drag Data"), 4096, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(Caption(window), "浮动盈亏计算器 [ 600000 浦发银行 ] ");
    Choose(0x1101, "600000");
    EXPECT_EQ(::SendDlgItemMessageA(window, kFloatStocks, CB_GETCOUNT, 0, 0), 1) << "the same security once";
    EXPECT_EQ(Caption(window), "浮动盈亏计算器 [ 600000 浦发银行 ] ");
    g_boxes.clear();
    // Three refusals for three reasons: no price, a quantity that is not a number, and a sale
    // without any buy. None of them may store a trade.
    Trade(kFloatAdd, false, "0", "100");
    Trade(kFloatAdd, false, "10", "abc");
    Trade(kFloatAdd, true, "10", "100");
    EXPECT_EQ(g_boxes, (std::vector<std::string>{"提示|请输入价格！", "提示|请输入数字！", "提示|不存在交易数据！"}));
    g_boxes.clear();
    Trade(kFloatAdd, false, "10", "100");
    Trade(kFloatAdd, false, "12", "100");
    ASSERT_EQ(Rows(window), 1);
    // Two buys of one security share a row: the average of 10 and 12 is 11.00, for 200 in all.
    EXPECT_EQ(Row(window, 0), "600000|浦发银行|11.00|200|0.00|0|0.00|0.00");
    EXPECT_EQ(Text(window, kFloatRemainingCapital), "-2222.00") << "no capital yet: 2200 and 22 of fees owed";
    // One more than the 200 held, the smallest quantity that has to be refused.
    Trade(kFloatAdd, true, "12", "201");
    EXPECT_EQ(g_boxes, std::vector<std::string>{"提示|请正确填写交易数据，买入数量不足卖出！"});
    Trade(kFloatAdd, true, "12", "100");
    // The sale gains (12 - 11) x 100 = 100. Ten per mille of 1100 and of 1200 is 23, which leaves
    // 77.
    EXPECT_EQ(Row(window, 0), "600000|浦发银行|11.00|200|12.00|100|77.00|0.00");
    ASSERT_EQ(frame.requests.size(), 3u) << "one request per stored trade";
    // 20 fixed bytes and one security key of 8.
    EXPECT_EQ(frame.requests.back().size(), 28u);
    EXPECT_EQ(frame.kinds.back(), 1);
    EXPECT_EQ(frame.flags.back(), 0u);

    EXPECT_EQ(Deliver(Answer({{FixtureKey(0x1101, "600000"), 11500}})), 1);
    // The 100 still held gain (11.50 - 11.00) x 100 = 50; no fee is taken off the floating part.
    EXPECT_EQ(Row(window, 0), "600000|浦发银行|11.00|200|12.00|100|77.00|50.00");
    EXPECT_EQ(Text(window, kFloatResult), "77.00/50.00");
    std::vector<uint8_t> other = Answer({{FixtureKey(0x1101, "600000"), 1}});
    // A changed tag makes it the answer to some other request. Its price of 0.001 would visibly
    // alter the row if it were taken.
    other[2] = 0x66;
    EXPECT_EQ(Deliver(other), 0) << "another request's answer";
    EXPECT_EQ(Row(window, 0), "600000|浦发银行|11.00|200|12.00|100|77.00|50.00");

    // 追加>>: nine characters at most.
    ::SetDlgItemTextA(window, kFloatAmount, "1234567890");
    Click(window, kFloatAppend);
    EXPECT_EQ(Text(window, kFloatTotalCapital), "0.00");
    ::SetDlgItemTextA(window, kFloatAmount, "10000");
    Click(window, kFloatAppend);
    EXPECT_EQ(Text(window, kFloatTotalCapital), "10000.00");

    // 减出 of every buy removes the row.
    Trade(kFloatReduce, true, "12", "100");
    // The sale was taken back first; now the buys go one by one, each by its own price and not by
    // the average of 11.
    Trade(kFloatReduce, false, "10", "100");
    Trade(kFloatReduce, false, "12", "100");
    EXPECT_EQ(Rows(window), 0);
}

namespace {

// Which pixels of the area differ from its bottom-right one (the background), row by row.
std::vector<std::string> InkOf(HDC dc, int width, int height)
{
    // Holds as long as no text reaches the bottom-right corner. Comparing with the background, not
    // with a fixed colour, lets a grey dialog and a white bitmap give the same picture.
    const COLORREF background = ::GetPixel(dc, width - 1, height - 1);
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += ::GetPixel(dc, x, y) == background ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

// The text as a left-aligned static draws it, in the control's font and size.
std::vector<std::string> RenderedAsStatic(HWND control, const char* text)
{
    RECT client{};
    ::GetClientRect(control, &client);
    const HDC screen = ::GetDC(nullptr);
    const HDC memory = ::CreateCompatibleDC(screen);
    // Made from the screen's context: a new memory context holds a one-pixel monochrome bitmap,
    // and a bitmap compatible with that would be monochrome too.
    const HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    // The old objects are kept so they can be selected back, as a bitmap cannot be deleted
    // properly while it is selected into a context.
    const HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
    const HGDIOBJ oldFont = ::SelectObject(memory, reinterpret_cast<HFONT>(::SendMessageA(control, WM_GETFONT, 0, 0)));
    ::FillRect(memory, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::SetTextColor(memory, RGB(0, 0, 0));
    ::SetBkMode(memory, TRANSPARENT);
    ::DrawTextA(memory, text, -1, &client, DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK);
    std::vector<std::string> ink = InkOf(memory, client.right, client.bottom);
    ::SelectObject(memory, oldFont);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return ink;
}

// What the control shows on the screen, painted now.
std::vector<std::string> PaintedOnScreen(HWND control)
{
    ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT client{};
    ::GetClientRect(control, &client);
    // The window's own context reads the pixels on the screen, so the control has to be visible;
    // the test shows the dialog before calling this.
    const HDC dc = ::GetDC(control);
    std::vector<std::string> ink = InkOf(dc, client.right, client.bottom);
    ::ReleaseDC(control, dc);
    return ink;
}

// Looks at the columns from "from" up to but not including "to", and stops at the row's end if the
// area is narrower.
bool InkBetween(const std::vector<std::string>& ink, int from, int to)
{
    for (const std::string& row : ink)
        for (int x = from; x < to && x < static_cast<int>(row.size()); ++x)
            if (row[static_cast<size_t>(x)] == '#')
                return true;
    return false;
}

// One string with a line for each pixel row, so a failed comparison prints both pictures readably.
std::string Picture(const std::vector<std::string>& ink)
{
    std::string text;
    for (const std::string& row : ink)
        text += row + "\n";
    return text;
}

}  // namespace

// A debt shows its minus on the screen, not only in the window's text: the dialog's 9-point
// font must draw '-' at its size.
TEST_F(FloatProfit, TheRemainingCapitalIsPaintedWithItsMinus)
{
    Choose(0x1101, "600000");
    Trade(kFloatAdd, false, "10", "100");
    Trade(kFloatAdd, false, "12", "100");
    ASSERT_EQ(Text(window, kFloatRemainingCapital), "-2222.00");
    ::ShowWindow(window, SW_SHOWNORMAL);
    const HWND remaining = ::GetDlgItem(window, kFloatRemainingCapital);
    const std::vector<std::string> painted = PaintedOnScreen(remaining);
    EXPECT_EQ(Picture(painted), Picture(RenderedAsStatic(remaining, "-2222.00")));
    // The minus's own cell carries ink.
    const HDC dc = ::GetDC(remaining);
    // A fresh context has the system font, so the control's own is selected to get the width of
    // '-' as it is drawn there.
    const HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageA(remaining, WM_GETFONT, 0, 0)));
    SIZE minus{};
    ::GetTextExtentPoint32A(dc, "-", 1, &minus);
    ::SelectObject(dc, old);
    ::ReleaseDC(remaining, dc);
    ASSERT_GT(minus.cx, 0);
    EXPECT_TRUE(InkBetween(painted, 0, minus.cx)) << "no minus painted:\n" << Picture(painted);
    // Guards the comparison itself: if the picture without a minus looked the same, the match
    // above would prove nothing.
    EXPECT_NE(Picture(painted), Picture(RenderedAsStatic(remaining, "2222.00")));
}

// Uses one code in two markets, so a match by code alone would give both rows the same quote.
TEST_F(FloatProfit, TheSameCodeInTwoMarketsTakesEachItsOwnQuoteAndARateChangeAsksForEveryRow)
{
    Choose(0x1101, "000001");  // not in the tables: the fall-back entry
    Trade(kFloatAdd, false, "10", "100");
    Choose(0x1201, "000001");
    Trade(kFloatAdd, false, "20", "300");
    ASSERT_EQ(Rows(window), 2);
    // The quotes come in the opposite order to the rows, which rules out matching by position. The
    // results are (12 - 10) x 100 = 200 and (21 - 20) x 300 = 300.
    Deliver(Answer({{FixtureKey(0x1201, "000001"), 21000}, {FixtureKey(0x1101, "000001"), 12000}}));
    EXPECT_EQ(Cell(::GetDlgItem(window, kFloatRows), 0, 8), "200.00");
    EXPECT_EQ(Cell(::GetDlgItem(window, kFloatRows), 1, 8), "300.00");

    // Emptied so that the counts below cover only the requests after the rate change.
    frame.requests.clear();
    ModalDriver::During(
        [&](HWND active) {
            // Some other window is active, so the driver is told to try again later.
            if (Caption(active) != "税率(买入卖出税率和)修改")
                return false;
            ::SetDlgItemTextA(active, kTaxRateEdit, "5");
            ::PostMessageA(active, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] { Click(window, kFloatRateButton); });
    EXPECT_EQ(Text(window, kFloatRateText), "千分之5.0");
    ASSERT_EQ(frame.requests.size(), 2u) << "one request per row";
    // The key follows the 20 fixed bytes, and the requests go out in row order.
    EXPECT_EQ(std::memcmp(frame.requests[0].data() + 20, &dialog->Sheet().rows[0].key, 8), 0);
    EXPECT_EQ(std::memcmp(frame.requests[1].data() + 20, &dialog->Sheet().rows[1].key, 8), 0);
    Click(window, kFloatCalculate);
    ASSERT_EQ(frame.requests.size(), 3u);
    // Both keys in one packet: 20 + 2 x 8 = 36 bytes.
    EXPECT_EQ(frame.requests[2].size(), 36u) << "计算>> asks for both rows at once";
    dialog->DestroyWindow();
    // The new rate is in the profile once the window is gone, now with six decimals where the
    // default was written as "10".
    EXPECT_EQ(std::string(app.GetProfileString("浮动盈亏计算器", "税率")), "5.000000");
    EXPECT_EQ(frame.removed, std::vector<CWnd*>{dialog}) << "off the broadcasts when the window goes";
}

// Saves and loads through the scripted file dialog. The bytes of the first good save are kept in
// "saved" and serve as the yardstick for failed saves, as the file to load and as the source of
// the damaged one.
TEST_F(FloatProfit, SavedSheetsLoadBackAFailedSaveKeepsTheOldFileABadFileKeepsNothing)
{
    Choose(0x1101, "600000");
    Trade(kFloatAdd, false, "10", "100");
    Choose(0x1201, "000001");
    Trade(kFloatAdd, false, "20", "300");
    const std::string path = folder.File("sheet.ykh");
    g_chosenPath = path;
    Click(window, kFloatSave);
    const std::string saved = MarketTempFolder::ReadBytes(path);
    const std::vector<uint8_t> expected = dialog->Sheet().Encode();
    EXPECT_EQ(saved, std::string(expected.begin(), expected.end()));
    EXPECT_EQ(std::string(dialog->CurrentPath()), path);

    // A save that stops at any step keeps the file as it was, and says so.
    Trade(kFloatAdd, false, "11", "100");
    int failed = 0;
    // Makes the save fail at step 0, then at 1, and so on. A save without a box means that its
    // steps ran out before the failing one, and this ends the loop. The count below makes sure
    // that several steps were really hit.
    for (int step = 0; step < 20; ++step) {
        g_boxes.clear();
        FileWriteAside::SetFailureHook([step](int at) { return at == step; });
        Click(window, kFloatSave);
        // Removed right after the click, so that no later write fails by accident.
        FileWriteAside::SetFailureHook(nullptr);
        if (g_boxes.empty())
            break;
        ++failed;
        EXPECT_EQ(g_boxes, std::vector<std::string>{"提示|保存文件失败: " + path});
        EXPECT_EQ(MarketTempFolder::ReadBytes(path), saved) << step;
    }
    EXPECT_GE(failed, 3);

    Click(window, kFloatClear);
    EXPECT_EQ(Rows(window), 0);
    g_chosenPath = folder.File("other.ykh");
    ::DeleteFileA(g_chosenPath.c_str());
    // These are the bytes from before the third trade. The first row must therefore come back as
    // 10.00 and 100, which shows it was read from this file and not left over from the sheet.
    MarketTempFolder::WriteBytes(g_chosenPath, saved);
    Click(window, kFloatLoad);
    ASSERT_EQ(Rows(window), 2);
    EXPECT_EQ(Row(window, 0), "600000|浦发银行|10.00|100|0.00|0|0.00|0.00");
    EXPECT_EQ(Cell(::GetDlgItem(window, kFloatRows), 1, 0), "000001");
    EXPECT_EQ(::SendDlgItemMessageA(window, kFloatStocks, CB_GETCOUNT, 0, 0), 2);
    // A click on the second row chooses its security.
    ListView_SetItemState(::GetDlgItem(window, kFloatRows), 1, LVIS_SELECTED, LVIS_SELECTED);
    // Setting the selection by message does not produce a click, so the list's NM_CLICK is sent to
    // the dialog by hand.
    NMHDR click{::GetDlgItem(window, kFloatRows), static_cast<UINT_PTR>(kFloatRows), static_cast<UINT>(NM_CLICK)};
    ::SendMessageA(window, WM_NOTIFY, kFloatRows, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(Caption(window), "浮动盈亏计算器 [ 000001 深发展A ] ");

    // A file cut short: "打开文档有误!" and no rows.
    g_boxes.clear();
    // Three bytes short, so the last data cannot be complete. The rows before it must not be kept
    // either.
    MarketTempFolder::WriteBytes(g_chosenPath, saved.substr(0, saved.size() - 3));
    Click(window, kFloatLoad);
    EXPECT_EQ(Rows(window), 0);
    EXPECT_TRUE(dialog->Sheet().rows.empty());
    EXPECT_EQ(g_boxes, std::vector<std::string>{"提示|打开文档有误!"});
    EXPECT_EQ(std::string(dialog->CurrentPath()), g_chosenPath) << "the last file read whole";
    const std::string whole = g_chosenPath;
    g_chosenPath = folder.File("bad.ykh");
    MarketTempFolder::WriteBytes(g_chosenPath, "\x01\x02");
    Click(window, kFloatLoad);
    EXPECT_EQ(std::string(dialog->CurrentPath()), whole) << "a refused file does not become the save target";
    // An empty path cancels the file dialog, so this save has no newly chosen target. Had the
    // refused file become the current one, it could be overwritten here.
    g_chosenPath.clear();
    Click(window, kFloatSave);
    EXPECT_EQ(MarketTempFolder::ReadBytes(folder.File("bad.ykh")), "\x01\x02") << "the refused file is left alone";
}
