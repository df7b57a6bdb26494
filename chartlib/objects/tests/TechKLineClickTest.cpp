// The K-line figure's clicks, menus, selection records and commands, against a host window
// that records what it is handed.
#include <gtest/gtest.h>
#include <cstdlib>
#include "KLineFigureFixture.h"
#include "chartlib/objects/ClickFileOpen.h"
#include "shared/market/MarketType.h"

namespace {

// Run as the second process of the forged key-down test: posts one key-down with 1024 and a
// made-up address to the window named in the environment, then ends.
const bool g_forgingChild = [] {
    char text[32] = {};
    if (::GetEnvironmentVariableA("ZQ_FORGE_KEYDOWN_TO", text, sizeof(text)) == 0)
        return false;
    const HWND target = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(text, nullptr, 10)));
    ::PostMessageA(target, WM_KEYDOWN, 1024, static_cast<LPARAM>(0x12345678));
    ::ExitProcess(0);
    return true;
}();

void PumpMessages(HWND window)
{
    MSG msg;
    while (::PeekMessageA(&msg, window, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

}  // namespace

TEST(KLineClicks, ValueAxisMenusLackForexItemsOutsideForeignExchangeAndCarryTheChecks)
{
    struct Case {
        MarketType market;
        bool forex;
    };
    for (const Case c : {Case{0x1100, false}, Case{kGroupForex | 0x0100, true}}) {
        FigureRig rig;
        rig.data.key.type = c.market;
        rig.data.markPane.label = RECT{0, 600, 50, 620};
        rig.data.markPane.inverted = 1;
        rig.figure->painter->m_scaleType = 5;
        rig.figure->figureStyle |= kFigureInverted;
        uint8_t hit = 0;
        // A right click in the value axis strip (left of the plot) away from the period label.
        EXPECT_EQ(rig.figure->HandleAreaClick(2, POINT{20, 300}, &hit), 1);
        EXPECT_EQ(hit, 14);
        ASSERT_EQ(rig.host.menus.size(), 1u);
        const ShownMenu& scale = rig.host.menus[0];
        EXPECT_TRUE(scale.Has(28732) && scale.Has(28747) && scale.Has(28736));
        EXPECT_EQ(scale.Has(28734), c.forex) << "反汇率";
        EXPECT_TRUE(scale.IsChecked(28746)) << "logarithmic scale type 5";
        EXPECT_FALSE(scale.IsChecked(28732));
        EXPECT_TRUE(scale.IsChecked(28736)) << "flipped axis";
        EXPECT_EQ(scale.IsChecked(28734), c.forex);
        EXPECT_EQ(rig.figure->scalePoint.y, 300);
        // The period label.
        EXPECT_EQ(rig.figure->HandleAreaClick(1, POINT{20, 610}, &hit), 1);
        ASSERT_EQ(rig.host.menus.size(), 2u);
        const ShownMenu& period = rig.host.menus[1];
        EXPECT_TRUE(period.Has(30223) && period.Has(30059) && period.Has(30062));
        EXPECT_EQ(period.Has(30063), c.forex) << "180分钟线";
        if (!c.forex) {
            for (size_t i = 1; i < period.ids.size(); ++i)
                EXPECT_FALSE(period.ids[i] == 0 && period.ids[i - 1] == 0) << "no doubled separator";
        } else {
            EXPECT_EQ(period.texts[0], "分时走势\tF5");
        }
        // A left click elsewhere in the strip shows nothing.
        EXPECT_EQ(rig.figure->HandleAreaClick(1, POINT{20, 300}, &hit), 1);
        EXPECT_EQ(rig.host.menus.size(), 2u);
    }
}

TEST(KLineClicks, PlainScaleChecksFollowThePainterFlagAndTheAxisSideFollowsTheOption)
{
    FigureRig rig;
    rig.figure->painter->SetFlags(rig.figure->painter->GetFlags() | 0x2000000);
    uint8_t hit = 0;
    rig.figure->HandleAreaClick(2, POINT{20, 300}, &hit);
    ASSERT_EQ(rig.host.menus.size(), 1u);
    EXPECT_TRUE(rig.host.menus[0].IsChecked(28732));
    rig.figure->painter->SetFlags(rig.figure->painter->GetFlags() & ~0x2000000u);
    rig.figure->HandleAreaClick(2, POINT{20, 300}, &hit);
    EXPECT_TRUE(rig.host.menus[1].IsChecked(28733));
    // With the axis on the right the left strip is no axis.
    DisplayGuard::SetOptions(0x100000);
    hit = 0;
    EXPECT_EQ(rig.figure->HandleAreaClick(2, POINT{20, 300}, &hit), 0);
    EXPECT_EQ(rig.figure->HandleAreaClick(2, POINT{1250, 300}, &hit), 1);
    EXPECT_EQ(hit, 14);
    // The analysis mode takes the click and shows nothing.
    rig.data.markPane.mode = 1;
    EXPECT_EQ(rig.figure->HandleAreaClick(2, POINT{1250, 300}, &hit), 1);
    EXPECT_EQ(rig.host.menus.size(), 3u);
}

TEST(KLineClicks, TitleStripMenusAndTitleItemCodes)
{
    FigureRig rig;
    rig.figure->titleWidth = 100;
    rig.series->lineKind = 28726;
    uint8_t hit = 0;
    EXPECT_EQ(rig.figure->HandleAreaClick(1, POINT{80, 5}, &hit), 1);
    EXPECT_EQ(hit, 15);
    ASSERT_EQ(rig.host.menus.size(), 1u);
    EXPECT_TRUE(rig.host.menus[0].Has(28731) && rig.host.menus[0].Has(28719));
    EXPECT_EQ(rig.host.menus[0].checked, std::vector<UINT>{28726});
    rig.series->barSeries = false;
    rig.figure->HandleAreaClick(1, POINT{80, 5}, &hit);
    EXPECT_TRUE(rig.host.menus[1].Has(28735)) << "26006";
    EXPECT_EQ(rig.host.menus[1].texts[0], "复制数据");
    // The title-value strip.
    hit = 0;
    EXPECT_EQ(rig.figure->HandleAreaClick(1, POINT{400, 5}, &hit), 1);
    EXPECT_EQ(hit, 14);

    // Title items in the plot: the painter names their codes.
    class ItemPainter : public FigurePainterPort {
    public:
        int HitTestTitleItem(POINT, int* c) override
        {
            *c = code;
            return code < 0 ? -1 : 3;
        }
        int code = -1;
    };
    auto* items = new ItemPainter;
    items->m_margins = rig.figure->painter->m_margins;
    delete rig.figure->painter;
    rig.figure->painter = items;
    hit = 1;
    EXPECT_EQ(rig.figure->HandleAreaClick(1, POINT{400, 300}, &hit), 0) << "no item";
    items->code = 512;
    EXPECT_EQ(rig.figure->HandleAreaClick(1, POINT{400, 300}, &hit), 1);
    EXPECT_EQ(hit, 1) << "512 restores the caller's hit code";
    items->code = 33;
    EXPECT_EQ(rig.figure->HandleAreaClick(1, POINT{400, 300}, &hit), 1);
    EXPECT_EQ(hit, 19);
    ASSERT_EQ(rig.host.commands.size(), 1u);
    EXPECT_EQ(rig.host.commands[0], (std::pair<int, LPARAM>{28741, 33}));
    items->code = 64;
    EXPECT_EQ(rig.figure->HandleAreaClick(1, POINT{400, 300}, &hit), 2);
    ASSERT_EQ(rig.data.markPane.deleted.size(), 1u) << "deleted without asking";
    EXPECT_EQ(rig.data.markPane.deleted[0], rig.figure.get());
    EXPECT_EQ(rig.host.commands.size(), 1u);
}

TEST(KLineClicks, RightButtonUpMenuChoice)
{
    FigureRig rig;
    rig.figure->titleWidth = 100;
    uint8_t hit = 0;
    // Handled in the title strip: the menu id goes to the page.
    EXPECT_EQ(rig.figure->OnRButtonUp(2, POINT{80, 5}, &rig.host, &hit), 7);
    EXPECT_EQ(rig.host.commands.back().first, 26009);
    rig.figure->AddStyle(0x40000);
    rig.figure->OnRButtonUp(2, POINT{80, 5}, &rig.host, &hit);
    EXPECT_EQ(rig.host.commands.back().first, 26080);
    rig.figure->ClearStyle(0x40000);
    rig.data.markPane.mode = 1;  // analysis mode: a bar series gives no menu
    const size_t before = rig.host.commands.size();
    EXPECT_EQ(rig.figure->OnRButtonUp(2, POINT{80, 5}, &rig.host, &hit), 1);
    EXPECT_EQ(rig.host.commands.size(), before);
    rig.series->barSeries = false;
    rig.series->formulaFlags = 0x10000000;
    rig.figure->OnRButtonUp(2, POINT{80, 5}, &rig.host, &hit);
    EXPECT_EQ(rig.host.commands.back().first, 26006);
    rig.data.markPane.mode = 0;
    rig.series->barSeries = true;

    // Not handled: kind 38 is the selection's menu, kind 0 nothing.
    const size_t menus = rig.host.menus.size();
    hit = 0;
    EXPECT_EQ(rig.figure->OnRButtonUp(0, POINT{600, 300}, &rig.host, &hit), 0);
    EXPECT_EQ(rig.figure->OnRButtonUp(38, POINT{600, 300}, &rig.host, &hit), 1);
    ASSERT_EQ(rig.host.menus.size(), menus + 1);
    EXPECT_EQ(rig.host.menus.back().ids, (std::vector<UINT>{28714, 28716, 28739}));
    EXPECT_EQ(rig.host.menus.back().texts[2], "区间数据复制");
    rig.series->lineKind = 28724;
    rig.figure->OnRButtonUp(2, POINT{600, 300}, &rig.host, &hit);
    EXPECT_EQ(rig.host.menus.back().checked, std::vector<UINT>{28724});

    // A selected drawn line gets its menu with 属性 as the default.
    CZqDrawObj line(CRect(590, 290, 610, 310));
    rig.figure->selectedLine = &line;
    rig.figure->OnRButtonUp(2, POINT{600, 300}, &rig.host, &hit);
    EXPECT_EQ(rig.host.menus.back().ids, (std::vector<UINT>{30313, 0, 30315, 30312}));
    EXPECT_EQ(rig.host.menus.back().defaultId, 30313u);
    rig.figure->selectedLine = nullptr;
    EXPECT_EQ(rig.figure->OnRButtonUp(2, POINT{600, 300}, nullptr, &hit), 0);
}

TEST(KLineClicks, ButtonDownsRouteClicksToTheSeriesAndRightPressesSetHitCodes)
{
    FigureRig rig;
    uint8_t hit = 0;
    // Without the free-drag option the series gets no click.
    EXPECT_EQ(rig.figure->OnLButtonDown(1, POINT{600, 300}, &hit), 0);
    EXPECT_EQ(rig.series->clicks, 0);
    DisplayGuard::SetOptions(0x1000);
    rig.series->clickAnswer = 2;
    EXPECT_EQ(rig.figure->OnLButtonDown(1, POINT{600, 300}, &hit), 1);
    EXPECT_EQ(rig.series->clicks, 1);
    hit = 5;
    EXPECT_EQ(rig.figure->OnRButtonDown(2, POINT{600, 300}, &rig.host, &hit), 1);
    EXPECT_EQ(hit, 0) << "a click the series took clears the hit code";
    DisplayGuard::SetOptions(0);
    // A right press in the plot that starts no drag (the host window is not shown): 1 -> 2.
    hit = 1;
    EXPECT_EQ(rig.figure->OnRButtonDown(1, POINT{600, 300}, &rig.host, &hit), 1);
    EXPECT_EQ(hit, 2);
    hit = 18;
    EXPECT_EQ(rig.figure->OnRButtonDown(1, POINT{600, 300}, &rig.host, &hit), 0);
    hit = 4;
    EXPECT_EQ(rig.figure->OnRButtonDown(1, POINT{600, 300}, &rig.host, &hit), 0);
    // The mouse over the title row.
    EXPECT_EQ(rig.figure->OnMouseMove(0, POINT{600, 5}, &hit), 1);
    EXPECT_EQ(rig.figure->OnMouseMove(0, POINT{600, 300}, &hit), 0);
}

TEST(KLineClicks, ClickFilesOpenOnlyWebAddressesAndLocalDocuments)
{
    char folder[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, folder);
    const std::string doc = std::string(folder) + "kline_note.txt";
    const std::string program = std::string(folder) + "kline_tool.exe";
    for (const std::string& path : {doc, program}) {
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ::CloseHandle(h);
    }
    struct Case {
        std::string target;
        bool safe;
    };
    const Case cases[] = {
        {"http://127.0.0.1/news.html", true},
        {"HTTPS://127.0.0.1/a?b=1", true},
        {doc, true},
        {program, false},
        {std::string(folder) + "missing.txt", false},
        {"\\\\server\\share\\a.txt", false},
        {"\\\\.\\COM1", false},
        {"C:\\windows\\system32\\cmd.exe", false},
        {"calc", false},
        {"file:///c:/a.txt", false},
        {"javascript:alert(1)", false},
        {"http://", false},
        {doc + ":stream.txt", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeToOpen(c.target.c_str()), c.safe) << c.target;
    // A figure with a pending program click does not run it and forgets the click.
    FigureRig rig;
    rig.figure->clickAction = 1;
    rig.figure->clickFile = program.c_str();
    uint8_t hit = 0;
    rig.figure->OnLButtonDown(1, POINT{600, 300}, &hit);
    EXPECT_EQ(rig.figure->clickAction, -1);
    ::DeleteFileA(doc.c_str());
    ::DeleteFileA(program.c_str());
}

TEST(KLineSelection, DragsSendRecordsAndRepaintAtTheirLimits)
{
    FigureRig rig;
    const int xa = rig.SlotX(rig.figure->firstVisible + 10);
    const int xb = rig.SlotX(rig.figure->firstVisible + 30);
    // A drag without request zooms into the range: 1025 with {1, bars, last} and {2, unit, cursor}.
    EXPECT_EQ(rig.figure->OnSelection(xb, 0, xa, 0, kSelectNone), 1);
    ASSERT_EQ(rig.host.keys.size(), 1u);
    const KeyRecordSeen& zoom = rig.host.keys[0];
    EXPECT_EQ(zoom.which, 1025u);
    EXPECT_TRUE(zoom.inProcess);
    EXPECT_EQ(zoom.kind, 1);
    EXPECT_EQ(zoom.value, 21.0f);
    EXPECT_EQ(zoom.index, static_cast<float>(rig.figure->firstVisible + 30));
    float unit = 0;
    std::memcpy(&unit, zoom.item + 1, 4);
    EXPECT_EQ(zoom.item[0], 2);
    EXPECT_EQ(unit, rig.figure->unitWidth);
    // A drag over a single bar only repaints.
    rig.host.redrawn.clear();
    EXPECT_EQ(rig.figure->OnSelection(xa, 0, xa + 1, 0, kSelectNone), 0);
    EXPECT_EQ(rig.host.keys.size(), 1u);
    EXPECT_EQ(rig.host.redrawn.size(), 1u);
    // A right drag asks for the selection menu with a right-button-up of 38.
    EXPECT_EQ(rig.figure->OnSelection(xa, 0, xb, 0, kSelectInterval), 1);
    EXPECT_EQ(rig.host.rightUps, std::vector<WPARAM>{38});
    EXPECT_EQ(rig.host.keys.size(), 1u);
    // 28714 zooms into the recorded selection; 28739 copies its bars.
    EXPECT_EQ(rig.figure->OnCommand(28714, 0), 1);
    ASSERT_EQ(rig.host.keys.size(), 2u);
    EXPECT_EQ(rig.host.keys[1].which, 1025u);
    EXPECT_EQ(rig.figure->OnCommand(28739, 0), 1);
    EXPECT_EQ(rig.series->copied.a, rig.figure->firstVisible + 10);
    EXPECT_EQ(rig.series->copied.b, rig.figure->firstVisible + 31);
    // Other commands reach the series only with a percent base, flag 0x100000 or a high type bit.
    EXPECT_EQ(rig.figure->OnCommand(28730, 0), 0);
    rig.figure->painter->m_percentBase = 0;
    EXPECT_EQ(rig.figure->OnCommand(28730, 0), 1);
    EXPECT_EQ(rig.series->commands, std::vector<UINT>{28730});
}

TEST(KLineSelection, NoSelectionAtTheLargestZoom)
{
    for (const bool analysis : {false, true}) {
        FigureRig rig(300, 6, analysis);
        rig.figure->unitWidth = analysis ? 180.0f : 80.0f;
        rig.figure->Layout();
        rig.host.redrawn.clear();
        EXPECT_EQ(rig.figure->OnSelection(rig.SlotX(rig.figure->firstVisible), 0,
                                          rig.SlotX(rig.figure->firstVisible + 3), 0, kSelectNone),
                  0);
        EXPECT_TRUE(rig.host.keys.empty());
        EXPECT_EQ(rig.host.redrawn.size(), 1u);
        if (analysis) {
            rig.figure->unitWidth = 100.0f;  // below the analysis mode's limit
            rig.figure->Layout();
            EXPECT_EQ(rig.figure->OnSelection(rig.SlotX(rig.figure->firstVisible), 0,
                                              rig.SlotX(rig.figure->firstVisible + 3), 0, kSelectNone),
                      1);
        }
    }
}

TEST(KLineSelection, EdgeDragsSendTheirRecords)
{
    FigureRig rig;
    // The view ends at the last bar: a negative distance does nothing.
    rig.figure->firstVisible = 300 - rig.figure->visibleCount;
    ASSERT_EQ(rig.figure->VisibleEnd(), 300);
    EXPECT_EQ(rig.figure->OnSelection(-12, 0, 0, 0, kSelectDragSecond), 0);
    EXPECT_TRUE(rig.host.keys.empty());
    EXPECT_EQ(rig.figure->OnSelection(12, 0, 0, 0, kSelectDragSecond), 1);
    ASSERT_EQ(rig.host.keys.size(), 1u);
    EXPECT_EQ(rig.host.keys[0].which, 1024u);
    EXPECT_EQ(rig.host.keys[0].kind, 3);
    EXPECT_EQ(rig.host.keys[0].value, 12.0f);
    EXPECT_EQ(rig.host.keys[0].index, 300.0f);
    EXPECT_EQ(rig.host.keys[0].item[0], 4);
    EXPECT_EQ(rig.figure->OnSelection(12, 0, 0, 0, kSelectIntervalMove), 0);
    ASSERT_EQ(rig.host.keys.size(), 2u);
    EXPECT_EQ(rig.host.keys[1].kind, 5);
    // With zoom from the right the start of the data is the edge.
    DisplayGuard::SetOptions(0x20);
    rig.figure->firstVisible = 0;
    EXPECT_EQ(rig.figure->OnSelection(-5, 0, 0, 0, kSelectIntervalFollow), 0);
}

TEST(KLineSelection, AForgedKeyDownFromAnotherProcessIsNotInTheRegister)
{
    FigureRig rig;
    char exe[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    char value[32];
    std::snprintf(value, sizeof(value), "%llu", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(rig.host.window)));
    ::SetEnvironmentVariableA("ZQ_FORGE_KEYDOWN_TO", value);
    STARTUPINFOA si{sizeof(si)};
    PROCESS_INFORMATION pi{};
    char command[MAX_PATH + 8];
    std::snprintf(command, sizeof(command), "\"%s\"", exe);
    const BOOL started = ::CreateProcessA(exe, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    ::SetEnvironmentVariableA("ZQ_FORGE_KEYDOWN_TO", nullptr);
    ASSERT_TRUE(started);
    ::WaitForSingleObject(pi.hProcess, 30000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    PumpMessages(rig.host.window);
    ASSERT_EQ(rig.host.keys.size(), 1u);
    EXPECT_EQ(rig.host.keys[0].which, 1024u);
    EXPECT_FALSE(rig.host.keys[0].inProcess);
    EXPECT_EQ(rig.host.keys[0].kind, 0) << "the host read nothing";
    // The figure's own record in the same window is in the register.
    rig.figure->OnCommand(28714, 0);
    ASSERT_EQ(rig.host.keys.size(), 2u);
    EXPECT_TRUE(rig.host.keys[1].inProcess);
}
