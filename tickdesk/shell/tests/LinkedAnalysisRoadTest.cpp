// The formula library's 联动分析 on the road a user walks, with the real Calcforge.dll over the
// demo market: 分析 → 公式联动分析 (command 30037, request 0xC00) opens a new window per
// command with the companies of Setting\UniteAnalyseStock.ini; a double-click opens the
// company's A share in the program; the columns chosen there are written at close in the
// layout the program's own 联动分析 (30019) reads.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include <commctrl.h>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>
#include "shared/market/FinanceFile.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/UniteAnalysisFiles.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/frame/FormulaServices.h"
#include "tickdesk/shell/MainFrame.h"

namespace {

// Compared byte for byte with what the A call returns, so this literal has to be compiled in the
// encoding of the ANSI code page.
constexpr char kCaption[] = "联动分析";
constexpr UINT kLibraryList = 1104;

// Travels through the LPARAM of the enumeration: list goes in as the control id to look for,
// windows comes back filled.
struct Found {
    UINT list;
    std::vector<HWND> windows;
};

// Caption, child control and visibility must all match, so a window with the same caption but
// without the wanted list is passed over.
BOOL CALLBACK FindAnalysis(HWND window, LPARAM found) {
    auto* wanted = reinterpret_cast<Found*>(found);
    char caption[64] = {};
    ::GetWindowTextA(window, caption, sizeof caption);
    if (std::string(caption) == kCaption && ::GetDlgItem(window, wanted->list) != NULL && ::IsWindowVisible(window))
        wanted->windows.push_back(window);
    // TRUE keeps the enumeration going after a hit, since several of these windows can be open at
    // once.
    return TRUE;
}

// Sees top-level windows of the calling thread only, so the tests must run on the thread that
// creates the windows. The enumeration finishes before the call returns, so the pointer to the
// local stays valid throughout.
std::vector<HWND> AnalysisWindows(UINT list) {
    Found found{list, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindAnalysis, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

// The message carries a plain pointer to a local buffer, which works because the list lives in
// this process. Text beyond 255 bytes is cut, and a cell without text gives "".
std::string Cell(HWND list, int row, int column) {
    char text[256] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

// Titles come in index order, the same index that Cell takes as its column. Without a header
// control the count is 0 and the result is empty.
std::vector<std::string> HeaderTitles(HWND list) {
    std::vector<std::string> titles;
    const HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    for (int i = 0; i < static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)); ++i) {
        char text[128] = {};
        HDITEMA item{};
        // The mask asks for the text; without it the buffer would stay empty.
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(header, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        titles.push_back(text);
    }
    return titles;
}

std::string MenuItemText(HMENU menu, int position) {
    char text[128] = {};
    ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

// The command of the main menu's 分析(&A) item with that text; 0 when none.
UINT AnalysisMenuCommand(CWnd* main, const std::string& text) {
    // The class check has to come before the static_cast: a null or different main window leaves
    // frame null, the loop is skipped and the result is 0.
    auto* frame = main != nullptr && main->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(main) : nullptr;
    const HMENU bar = frame != nullptr ? frame->GetMenuBar().GetMenu() : NULL;
    for (int i = 0; bar != NULL && i < ::GetMenuItemCount(bar); ++i) {
        // Menu text includes the mnemonic marker, so "(&A)" belongs to the comparison. The item
        // below must match just as exactly, including any shortcut text after a tab.
        if (MenuItemText(bar, i) != "分析(&A)") continue;
        // An entry without a submenu gives NULL here; its item count is then -1 and the inner loop
        // does not run.
        const HMENU sub = ::GetSubMenu(bar, i);
        for (int j = 0; j < ::GetMenuItemCount(sub); ++j)
            if (MenuItemText(sub, j) == text) return ::GetMenuItemID(sub, j);
    }
    return 0;
}

// The order of shares ties the tests together: shares[i] becomes section [i] of the ini file and
// is expected in row i of the window.
class LinkedAnalysisRoad : public demo_road::DemoProgramRoad {
protected:
    void BeforeStart() override {
        const DemoMarket demo(DemoWindowMarketOptions());
        for (const DemoSecurity& security : demo.Securities())
            if (security.key.type == 0x1101 && shares.size() < 2) shares.push_back(security.key);
        // A failed assertion leaves only this function, before either settings file is written.
        ASSERT_EQ(shares.size(), 2u);
        const std::string setting = folder + "Setting\\";
        ::CreateDirectoryA(setting.c_str(), nullptr);
        // Binary mode keeps the explicit \r\n as written; text mode would turn it into \r\r\n. The
        // type is printed in decimal, so 0x1101 gives "[0]", "A-Type=4353" and then the A-Code
        // line.
        std::ofstream ini(setting + kUniteStockFileName, std::ios::binary | std::ios::trunc);
        for (size_t i = 0; i < shares.size(); ++i)
            ini << "[" << i << "]\r\nA-Type=" << shares[i].type << "\r\nA-Code=" << shares[i].GetCode().GetString() << "\r\n";
        ini.close();
        // These ids and captions are what the first test expects as headers, in this order, and
        // the second test counts on there being three.
        std::vector<UniteColumnSpec> columns(3);
        columns[0].id = 11223, columns[0].caption = "A股代码";
        columns[1].id = 11224, columns[1].caption = "A股名称";
        columns[2].id = 11267, columns[2].caption = "总股本";
        ASSERT_TRUE(SaveUniteColumns((setting + kUniteColumnFileName).c_str(), columns));
    }
    void SetUp() override {
        // The base goes first, because the steps below need the running program and its active
        // child frame.
        DemoProgramRoad::SetUp();
        // The library stays loaded between the tests: it starts again over this test's main
        // window, which the frame's "VEL_GET_VELMAIN" names.
        GetFormulaEngineLibrary().VelCloseCompile(0);
        CZqChildFrame* frame = GetActiveChildFrame();
        ASSERT_NE(frame, nullptr);
        const UINT service = ::RegisterWindowMessageA("VEL_GET_VELMAIN");
        // The registered number serves as both the message and its wParam; an answer of 1 is
        // required before a test may go on.
        ASSERT_EQ(frame->SendMessage(service, service, 0), 1);
        MSG quit;
        // Takes out only WM_QUIT and leaves other messages queued. One left waiting would reach
        // the next message loop and could end it early.
        while (::PeekMessageA(&quit, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    void TearDown() override {
        // Closes the windows while the program is still up. The loop walks a finished vector, so
        // destroying windows does not disturb the enumeration.
        for (HWND window : AnalysisWindows(kLibraryList)) ::SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
        DemoProgramRoad::TearDown();
    }
    // The window the command made beside those open before.
    HWND OpenFromMenu() {
        // Taken before the command is sent, because an earlier window looks the same to
        // AnalysisWindows and only its handle tells it apart.
        const std::vector<HWND> before = AnalysisWindows(kLibraryList);
        const UINT command = AnalysisMenuCommand(app->m_pMainWnd, "公式联动分析");
        EXPECT_EQ(command, 30037u) << "分析(&A) holds 公式联动分析";
        app->m_pMainWnd->SendMessage(WM_COMMAND, command, 0);
        HWND made = NULL;
        // The wait also covers a window that appears after the send has returned. If none is
        // found, made stays NULL, which the callers assert on.
        demo_road::PumpUntil([&] {
            for (HWND window : AnalysisWindows(kLibraryList))
                if (std::find(before.begin(), before.end(), window) == before.end()) made = window;
            return made != NULL;
        });
        return made;
    }
    std::vector<StockKey> shares;
};

}  // namespace

TEST_F(LinkedAnalysisRoad, TheMenuOpensTheCompaniesAndADoubleClickTheirAShare) {
    const HWND dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr) << "公式联动分析 opened the library's window";
    const HWND list = ::GetDlgItem(dialog, kLibraryList);
    EXPECT_EQ(HeaderTitles(list), (std::vector<std::string>{"A股代码", "A股名称", "总股本"}));
    ASSERT_EQ(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);
    // Row r is compared with the program's own entry for shares[r], so a swapped or missing
    // company shows up here.
    for (int r = 0; r < 2; ++r) {
        const StockEntry* stock = FindStock(&shares[static_cast<size_t>(r)], false);
        ASSERT_NE(stock, nullptr);
        EXPECT_EQ(Cell(list, r, 0), stock->GetCode().GetString());
        EXPECT_EQ(Cell(list, r, 1), stock->GetName().GetString()) << "the program's entry, asked with service 19";
        CString total;
        const FinanceRecord* finance = FindFinanceData(&stock->key);
        // The expected text comes from the shared formatter with the same column id, 11267, so the
        // comparison does not depend on a number fixed in the test.
        UniteFinanceCellText(11267, reinterpret_cast<const float*>(finance), total);
        EXPECT_EQ(Cell(list, r, 2), total.GetString()) << "the program's finance record of the A share";
    }

    // A real double-click on the second line: the program shows that share.
    RECT item{};
    // LVM_GETITEMRECT reads the wanted part of the item from left and then overwrites the whole
    // rectangle.
    item.left = LVIR_BOUNDS;
    ASSERT_TRUE(::SendMessageA(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item)));
    // Client coordinates inside the row: 10 pixels from its left edge, at half its height, so a
    // row from 20 to 38 is hit at y = 29. The four messages that follow are the sequence Windows
    // delivers for a double-click.
    const LPARAM at = MAKELPARAM(item.left + 10, (item.top + item.bottom) / 2);
    ::SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(list, WM_LBUTTONUP, 0, at);
    ::SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::SendMessageA(list, WM_LBUTTONUP, 0, at);
    EXPECT_TRUE(demo_road::PumpUntil([&] {
        CZqChildFrame* frame = GetActiveChildFrame();
        // Frame, page and open request are each checked for null, as the condition is asked
        // repeatedly while the program may still be switching pages.
        CViewCutPage* page = frame != nullptr ? frame->GetActiveCutPage() : nullptr;
        return page != nullptr && page->GetOpenRequest() != nullptr && page->GetOpenRequest()->stock == shares[1];
    })) << "the second company's A share is shown";

    // Every command makes another window.
    const HWND second = OpenFromMenu();
    // OpenFromMenu returns only handles that were not there before, so a command that merely
    // raised the first window would give null here.
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, dialog);
    EXPECT_TRUE(::IsWindow(dialog));
}

TEST_F(LinkedAnalysisRoad, TheColumnsChosenThereAreWrittenForTheProgramsOwnAnalysis) {
    const HWND dialog = OpenFromMenu();
    ASSERT_NE(dialog, nullptr);
    // The header's column past the last one, then 11238 from its menu: appended.
    const UINT compileData = ::RegisterWindowMessageA("Compile Data");
    ::SendMessageA(dialog, compileData, 10, 3);
    ::SendMessageA(dialog, WM_COMMAND, 11238, 0);
    const HWND list = ::GetDlgItem(dialog, kLibraryList);
    // The three columns from the settings file have indexes 0 to 2, so the 3 sent above is the
    // place past the end, and the new column is read at index 3.
    ASSERT_EQ(HeaderTitles(list).size(), 4u);
    // Kept now because the window is gone by the time the saved caption is compared with it.
    const std::string title = HeaderTitles(list)[3];
    EXPECT_FALSE(title.empty()) << "the program's column dictionary names it";
    EXPECT_EQ(Cell(list, 0, 3), "") << "the demo's companies have no B share";
    ::SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    // The close was sent, not posted, so the window must already be destroyed here and the file
    // can be read without pumping messages.
    EXPECT_FALSE(::IsWindow(dialog));

    std::vector<UniteColumnSpec> saved;
    // This path must lead to the same Setting directory that BeforeStart filled; four columns
    // instead of the original three show that the file was rewritten.
    ASSERT_TRUE(LoadUniteColumns((GetFolderPath(kFolderSetting) + kUniteColumnFileName).GetString(), saved));
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[3].id, 11238);
    EXPECT_EQ(std::string(saved[3].caption), title);

}

// "Compile Data" 20 has two senders: a screening dialog that goes (0) and 联动分析's further
// share of a company, which must leave the screening window's notices alone.
TEST_F(LinkedAnalysisRoad, AFurtherShareLeavesTheScreeningWindowListed) {
    // A window that is never shown is enough, since only its handle goes into the slot and the
    // notify list.
    const HWND screening = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(screening, nullptr);
    ScreeningWindowSlot() = screening;
    AddNotifyHandle(screening);
    const UINT compileData = ::RegisterWindowMessageA("Compile Data");
    const StockEntry* share = FindStock(&shares[0], false);
    ASSERT_NE(share, nullptr);
    // A non-null lParam marks the message as carrying a share.
    EXPECT_EQ(AfxSendInProcess(app->m_pMainWnd->m_hWnd, compileData, 20, reinterpret_cast<LPARAM>(share)), 0);
    // Removal doubles as the query: 1 means the handle was still listed. It also takes the handle
    // out, so it is added again before the second message.
    EXPECT_EQ(RemoveNotifyHandle(screening), 1) << "still listed";
    AddNotifyHandle(screening);
    AfxSendInProcess(app->m_pMainWnd->m_hWnd, compileData, 20, 0);
    EXPECT_EQ(RemoveNotifyHandle(screening), 0) << "the screening dialog's own notice removed it";
    // The slot outlives this test, so it is cleared before the window it names is destroyed.
    ScreeningWindowSlot() = nullptr;
    ::DestroyWindow(screening);
}
