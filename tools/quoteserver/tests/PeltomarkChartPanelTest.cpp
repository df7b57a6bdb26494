// End to end: the road report → minute page (Enter) → K-line page (F5) → Escape in
// Peltomark.exe, and on the K-line page the stock panel of the page's right bar, filled from
// the loopback server's answers and moved by its pushes. The panel is drawn, not a window of
// its own: its labels and values are drawn here in the display settings' default fonts, which
// the program uses, and looked for in the right bar's pixels.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "PushLog.h"
#include "ScreenPixels.h"
#include "TextFinder.h"
#include "TextMask.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Font.h"
#include "shared/market/StockUnits.h"

namespace {

constexpr char kGridWindowClass[] = "VELGridCtrl";
constexpr UINT kFirstPaneId = 0xE900;
constexpr int16_t kLabelFontId = 2003;  // "固定文本", the panel's labels
constexpr double kMostMissed = 0.15;
constexpr int kRowSlack = 4;

bool WaitUntil(const std::function<bool()>& done, ULONGLONG ms)
{
    for (const ULONGLONG from = GetTickCount64(); GetTickCount64() - from < ms; Sleep(100))
        if (done())
            return true;
    return done();
}

HWND MdiClientOf(HWND w)
{
    for (; w != nullptr; w = GetParent(w)) {
        char name[32] = {};
        GetClassNameA(w, name, sizeof name);
        if (lstrcmpiA(name, "MDIClient") == 0)
            return w;
    }
    return nullptr;
}

HWND ActivePage(HWND client)
{
    DWORD_PTR active = 0;
    if (!SendMessageTimeoutA(client, WM_MDIGETACTIVE, 0, 0, SMTO_ABORTIFHUNG, 5000, &active))
        return nullptr;
    return reinterpret_cast<HWND>(active);
}

// The page frame's right bar: the frame's child beside the page view, holding the largest
// visible view window.
HWND RightBarView(HWND frame)
{
    HWND page = GetDlgItem(frame, kFirstPaneId);
    HWND best = nullptr;
    LONG bestArea = 0;
    for (HWND bar = GetWindow(frame, GW_CHILD); bar != nullptr; bar = GetWindow(bar, GW_HWNDNEXT)) {
        if (bar == page || !IsWindowVisible(bar))
            continue;
        for (HWND w = GetWindow(bar, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
            char name[32] = {};
            GetClassNameA(w, name, sizeof name);
            RECT r = {};
            GetWindowRect(w, &r);
            const LONG area = (r.right - r.left) * (r.bottom - r.top);
            if (std::strcmp(name, "ZqWnd") == 0 && IsWindowVisible(w) && area > bestArea) {
                best = w;
                bestArea = area;
            }
        }
    }
    return best;
}

void Key(HWND target, UINT key)
{
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

std::string PriceText(const StockKey& key, int32_t price)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", GetPriceDecimals(&key), static_cast<double>(price) / GetPriceUnit(&key));
    return text;
}

// 总手 as the panel shows it: hands of 100 shares, in 万 above 10000.
std::string HandsText(uint32_t shares)
{
    const double hands = shares / 100.0;
    char text[32];
    if (hands <= 10000)
        std::snprintf(text, sizeof text, "%.0f", hands - 0.4999);
    else
        std::snprintf(text, sizeof text, "%.2f万", hands / 10000);
    return text;
}

// What the panel shows of one push: 成交, 卖①, 买① and 总手.
struct PanelValues {
    std::string last, ask1, bid1, hands;
};

PanelValues ValuesOf(const StockKey& key, const std::vector<uint8_t>& quote)
{
    auto at = [&](size_t offset) {
        int32_t v = 0;
        std::memcpy(&v, &quote[offset], 4);
        return v;
    };
    uint32_t volume = 0;
    std::memcpy(&volume, &quote[16], 4);
    return {PriceText(key, at(12)), PriceText(key, at(64)), PriceText(key, at(24)), HandsText(volume)};
}

class PanelScreen {
public:
    PanelScreen(HWND view, HFONT labels, HFONT values) : view_(view), labels_(labels), values_(values) {}

    bool Capture()
    {
        RECT rect = {};
        return IsWindowVisible(view_) && GetWindowRect(view_, &rect) && pixels_.Capture(rect);
    }
    const ScreenPixels& Pixels() const { return pixels_; }

    // How far the value right of the label is from the text (0: exact), 1 without the label.
    double ValueMiss(const std::string& label, const std::string& value) const
    {
        const TextMask labelMask(labels_, label);
        const TextMatch at = TextFinder(pixels_).Best(labelMask, {0, 0, pixels_.Width(), pixels_.Height()});
        if (at.MissRatio() > kMostMissed)
            return 1.0;
        const TextMask valueMask(values_, value);
        const int top = at.CentreY(labelMask) - valueMask.Height() / 2;
        // The left strip's value column: from the label to the middle of the panel.
        const RECT area = {at.x + labelMask.Width(), top - kRowSlack, pixels_.Width() / 2 + 12, top + kRowSlack + 1};
        return TextFinder(pixels_).Best(valueMask, area).MissRatio();
    }
    bool Shows(const std::string& label, const std::string& value) const
    {
        return ValueMiss(label, value) <= kMostMissed;
    }
    bool ShowsAll(const PanelValues& v) const
    {
        return Shows("成交", v.last) && Shows("卖①", v.ask1) && Shows("买①", v.bid1) && Shows("总手", v.hands);
    }

private:
    HWND view_;
    HFONT labels_;
    HFONT values_;
    ScreenPixels pixels_;
};

class PeltomarkEndToEndChartPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.LoadDefaults();
        ASSERT_TRUE(server.Started());
        std::string error;
        ASSERT_TRUE(PeltomarkProgram::Install(folder.Path(), server.Port(), error)) << error;
        ASSERT_TRUE(program.Start(folder.Path()));
        ASSERT_TRUE(WaitUntil([&] { return (report = program.FindChild(kGridWindowClass)) != nullptr; }, 60000))
            << "the program shows no grid";
        ASSERT_TRUE(WaitUntil([&] { return pushes.Count() > 0; }, 60000)) << "no push went to the program";
        ASSERT_TRUE(WaitUntil([&] { return program.VisibleTopLevelCount() == 1; }, 30000))
            << "the program's start-up windows stay open";
        client = MdiClientOf(report);
        ASSERT_NE(client, nullptr);
        reportPage = ActivePage(client);
        ASSERT_NE(reportPage, nullptr);
    }

    HFONT Font(FontItem* item) const
    {
        return item != nullptr && item->font != nullptr ? static_cast<HFONT>(item->font->m_hObject) : nullptr;
    }

    static std::string Saved(const ScreenPixels& pixels, const char* what)
    {
        const std::string name = "PeltomarkEndToEndChartPanel-" + std::string(what) + "-" +
                                 std::to_string(GetTickCount64()) + ".ppm";
        return pixels.SaveAsPpm(name) ? "the panel is in " + name : "the panel could not be saved";
    }

    CPublicData settings;
    PushLog pushes;  // before the server, whose thread fills it
    InProcessServer server{[this](QuoteServerConfig& c) {
        c.acceptAny = true;
        c.pushed = [this](int, const std::vector<uint8_t>& push) { pushes.Add(push); };
    }};
    MarketTempFolder folder;
    PeltomarkProgram program;
    HWND report = nullptr;
    HWND client = nullptr;
    HWND reportPage = nullptr;
};

TEST_F(PeltomarkEndToEndChartPanel, TheKLinePanelShowsTheServersQuoteMovesWithItsPushesAndEscapeLeadsBack)
{
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    // Enter on the report's first row (600000) opens its minute page in a frame of its own.
    const LPARAM firstRow = MAKELPARAM(40, 27 + 10);
    PostMessageA(report, WM_LBUTTONDOWN, MK_LBUTTON, firstRow);
    PostMessageA(report, WM_LBUTTONUP, 0, firstRow);
    PostMessageA(report, WM_KEYDOWN, VK_RETURN, 1);
    HWND minute = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (minute = ActivePage(client)) != nullptr && minute != reportPage; }, 20000))
        << "Enter made no other page active";
    // F5 on the minute page opens the day K-line page, another frame.
    HWND minuteView = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (minuteView = GetDlgItem(minute, kFirstPaneId)) != nullptr; }, 10000));
    Sleep(1000);  // the page takes the keys once it has laid out
    Key(minuteView, VK_F5);
    HWND kline = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        kline = ActivePage(client);
        return kline != nullptr && kline != minute && kline != reportPage;
    }, 20000)) << "F5 made no K-line page active";

    // The stock panel beside the K-line shows the server's last quote of 600000.
    HWND view = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (view = RightBarView(kline)) != nullptr; }, 10000)) << "no right bar";
    EXPECT_TRUE(PeltomarkProgram::KeepOnTop(view));
    PanelScreen screen(view, Font(settings.GetFontMember(kLabelFontId)), Font(settings.GetTableValueFont()));
    std::vector<uint8_t> quote;
    PanelValues shown;
    const bool matched = WaitUntil([&] {
        if (!pushes.NewestQuoteOf(key, &quote) || !screen.Capture())
            return false;
        shown = ValuesOf(key, quote);
        return screen.ShowsAll(shown);
    }, 30000);
    ASSERT_TRUE(matched) << "the panel never showed 成交 " << shown.last << ", 卖① " << shown.ask1 << ", 买① "
                         << shown.bid1 << ", 总手 " << shown.hands << " (miss " << screen.ValueMiss("成交", shown.last)
                         << "); " << Saved(screen.Pixels(), "first");
    EXPECT_FALSE(screen.Shows("成交", PriceText(key, 1))) << "any text would match";

    // A push with another last price moves 成交.
    const std::string first = shown.last;
    PanelValues moved;
    EXPECT_TRUE(WaitUntil([&] {
        if (!pushes.NewestQuoteOf(key, &quote) || !screen.Capture())
            return false;
        moved = ValuesOf(key, quote);
        return moved.last != first && screen.Shows("成交", moved.last);
    }, 60000)) << "成交 stayed " << first << " while the server pushed " << moved.last << "; "
               << Saved(screen.Pixels(), "moved");

    // Escape: the page's request is no open type 80 / 96 and another page follows it, so the
    // next page frame comes up (the minute page), and Escape there leads on to the report.
    Key(GetDlgItem(kline, kFirstPaneId), VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return ActivePage(client) == minute; }, 10000)) << "Escape on the K-line page";
    Sleep(500);
    Key(GetDlgItem(minute, kFirstPaneId), VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return ActivePage(client) == reportPage; }, 10000)) << "Escape on the minute page";
}

}  // namespace
