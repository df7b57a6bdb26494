// The formula chooser on the road a user walks, with the real Calcforge.dll: the tool bar's
// 分析指标 on a K-line page opens "请选择技术指标" over the formula tab; KDJ and 确定 put KDJ
// into the K-line page's lower figures.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include "KLineFigures.h"
#include <string>
#include "chartlib/objects/DrawTechKLine.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"

namespace {

using demo_road::FigureOf;

constexpr char kChooserCaption[] = "请选择技术指标";

struct ChooserUser {
    HHOOK hook = NULL;
    HWND dialog = NULL;
    std::string caption;
    std::string tabs;
    std::string roots;  // what the tree showed, for a failure's message
    bool chose = false;
};
ChooserUser g_user;

std::string ItemText(HWND tree, HTREEITEM item) {
    char text[256] = {};
    TVITEMA tv{};
    tv.mask = TVIF_TEXT | TVIF_HANDLE;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
}

// The first item, depth first, whose text is the name, or the name and its description.
HTREEITEM FindFormula(HWND tree, HTREEITEM first, const std::string& name) {
    for (HTREEITEM item = first; item != NULL;
         item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        const std::string text = ItemText(tree, item);
        if (text == name || text.rfind(name + " ", 0) == 0 || text.rfind(name + "-", 0) == 0) return item;
        const auto child = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        if (HTREEITEM found = FindFormula(tree, child, name)) return found;
    }
    return NULL;
}

// Inside the chooser's own loop: KDJ chosen in its tree, then 确定.
void CALLBACK ChooseKdj(HWND dialog, UINT, UINT_PTR timer, DWORD) {
    ::KillTimer(dialog, timer);
    char caption[64] = {};
    ::GetWindowTextA(dialog, caption, sizeof caption);
    g_user.caption = caption;
    const HWND tab = ::GetDlgItem(dialog, 1080);
    const int tabs = static_cast<int>(::SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < tabs; ++i) {
        char text[32] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        ::SendMessageA(tab, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
        g_user.tabs += std::string(text) + ";";
    }
    const HWND tree = ::GetDlgItem(tab, 1001);
    const auto root = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    for (HTREEITEM item = root; item != NULL;
         item = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item))))
        g_user.roots += ItemText(tree, item) + ";";
    if (HTREEITEM kdj = FindFormula(tree, root, "KDJ")) {
        ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(kdj));
        g_user.chose = true;
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    } else {
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

LRESULT CALLBACK WatchChooser(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    char caption[64] = {};
    if (code == HCBT_ACTIVATE && g_user.dialog == NULL && ::GetWindowTextA(window, caption, sizeof caption) > 0 &&
        std::string(caption) == kChooserCaption) {
        g_user.dialog = window;
        ::SetTimer(window, 1, 10, &ChooseKdj);
    }
    return ::CallNextHookEx(g_user.hook, code, wParam, lParam);
}

class FormulaChooserRoad : public demo_road::DemoProgramRoad {
protected:
    void SetUp() override
    {
        DemoProgramRoad::SetUp();
        // A library an earlier program object of this process opened knows that object's main
        // window: its manager goes first, so that the frame's start-up opens it for this one.
        GetFormulaEngineLibrary().VelCloseCompile(0);
        CZqChildFrame* frame = GetActiveChildFrame();
        ASSERT_NE(frame, nullptr);
        const UINT service = ::RegisterWindowMessageA("VEL_GET_VELMAIN");
        ASSERT_EQ(frame->SendMessage(service, service, 0), 1);
    }
};

}  // namespace

TEST_F(FormulaChooserRoad, TheToolBarsIndicatorChoicePutsKdjUnderTheCandles) {
    CViewCutPage* page = nullptr;
    CCutTechAnalysis* pane = OpenKLinePage("600000", &page);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(FigureOf(pane, "KDJ"), nullptr) << "the default page shows no KDJ";
    g_user = ChooserUser{};
    g_user.hook = ::SetWindowsHookExA(WH_CBT, &WatchChooser, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(g_user.hook, nullptr);
    // 分析指标 of the main tool bar: the main frame hands the command to the active page frame.
    app->m_pMainWnd->SendMessage(WM_COMMAND, 30072, 0);
    ::UnhookWindowsHookEx(g_user.hook);
    ASSERT_NE(g_user.dialog, HWND(NULL)) << "the chooser opened";
    EXPECT_EQ(g_user.caption, kChooserCaption);
    EXPECT_EQ(g_user.tabs, "公式组;所有;常用;自编;");
    ASSERT_TRUE(g_user.chose) << "KDJ is in the chooser's tree, whose roots are " << g_user.roots;
    EXPECT_FALSE(::IsWindow(g_user.dialog)) << "the chooser closed";
    ASSERT_TRUE(demo_road::PumpUntil([&] { return FigureOf(pane, "KDJ") != nullptr; })) << "KDJ reached the page";
    CDrawTechKLine* kdj = FigureOf(pane, "KDJ");
    CDrawTechKLine* candles = pane->GetFigure(kFigureMainKLine);
    ASSERT_NE(candles, nullptr);
    EXPECT_NE(kdj, candles);
    EXPECT_GE(kdj->plotRect.top, candles->plotRect.bottom) << "below the candles";
}
