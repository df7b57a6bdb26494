// End to end: the road report → minute page (Enter) → K-line page (F5) → Escape in
// Peltomark.exe, and on the K-line page the stock panel of the page's right bar, filled from
// the loopback server's answers and moved by its pushes. The panel is drawn, not a window of
// its own: its labels and values are drawn here in the display settings' default fonts, which
// the program uses, and looked for in the right bar's pixels.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "PeltomarkProgram.h"
#include "ProgramWindows.h"
#include "PushLog.h"
#include "ScreenPixels.h"
#include "TextMask.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Font.h"
#include "shared/market/StockUnits.h"

namespace {

constexpr char kGridWindowClass[] = "VELGridCtrl";
constexpr UINT kFirstPaneId = 0xE900;
constexpr int16_t kLabelFontId = 2003;  // "固定文本", the panel's labels
constexpr double kMostMissed = 0.25;
constexpr int kRowSlack = 4;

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
std::string HandsText(int64_t shares)
{
    const double hands = static_cast<double>(shares) / 100.0;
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
    std::vector<std::string> lastRivals, askRivals, bidRivals;  // one tick above and below
    std::vector<std::string> handsRivals;                       // one shown step above and below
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
    auto rivals = [&](int32_t price) {
        const int32_t tick = GetPriceUnit(&key) / 100;
        return std::vector<std::string>{PriceText(key, price + tick), PriceText(key, price - tick)};
    };
    // The last digit shown of 总手: one hand, or a hundredth of 万 hands above 10000.
    const int64_t step = volume > 10000 * 100 ? 100 * 100 : 100;
    return {PriceText(key, at(12)), PriceText(key, at(64)), PriceText(key, at(24)), HandsText(volume),
            rivals(at(12)),          rivals(at(64)),          rivals(at(24)),
            {HandsText(int64_t{volume} + step), HandsText(int64_t{volume} - step)}};
}

// The panel's texts as its pixels show them. The panel rules its rows and strips with lines
// that touch the texts, so a place is judged by the mask's box alone (ink where the mask has
// ink, background elsewhere) and two columns of background left and right of it, which keep
// a shorter text from matching inside a longer one.
// A value with a unit after its digits ("10.41万") is judged in two parts: the digits as
// strictly as any value, the CJK unit as loosely as a label, because the CJK glyphs' smoothing
// differs between the two processes (the whole text scored just either side of the limit).
class PanelScreen {
public:
    PanelScreen(HWND view, HFONT labels, HFONT values) : view_(view), labels_(labels), values_(values) {}

    bool Capture()
    {
        RECT rect = {};
        return IsWindowVisible(view_) && GetWindowRect(view_, &rect) && pixels_.Capture(rect);
    }
    const ScreenPixels& Pixels() const { return pixels_; }

    struct Miss {
        double digits = 1.0;  // the text up to its unit, or all of it
        int digitMisses = 1 << 20;  // the same in pixels
        double unit = 0.0;    // the unit at the digits' place; 0 without one
    };

    // How far the value right of the label is from the text (0: exact), 1 without the label.
    // Either font may be the one a text is drawn in: the closer match of the digits decides.
    Miss ValueMiss(const std::string& label, const std::string& value) const
    {
        Place at;
        for (HFONT font : {labels_, values_}) {
            const Place p = Best(TextMask(font, label), {0, 0, pixels_.Width(), pixels_.Height()});
            if (p.miss < at.miss)
                at = p;
        }
        if (at.miss > kMostLabelMissed)
            return {};
        const size_t unitAt = UnitAt(value);
        Miss best;
        for (HFONT font : {values_, labels_}) {
            const TextMask mask(font, value);
            // Both masks begin at the first digit's ink, so the digits end where their own mask does.
            const int digitsWidth =
                unitAt < value.size() ? TextMask(font, value.substr(0, unitAt)).Width() : mask.Width();
            const int top = at.y + at.height / 2 - mask.Height() / 2;
            // The left strip's value column: from the label to the middle of the panel.
            const RECT area = {at.x + at.width, top - kRowSlack, pixels_.Width() / 2 + 12, top + kRowSlack + 1};
            const Miss m = Best(mask, digitsWidth, area);
            if (m.digits < best.digits)
                best = m;
        }
        return best;
    }
    // The value is drawn there, and its digits clearly closer to the pixels than each rival
    // text's (a digit apart is only a few pixels), its unit clearly closer than the other unit's.
    bool Shows(const std::string& label, const std::string& value, const std::vector<std::string>& rivals = {}) const
    {
        const Miss miss = ValueMiss(label, value);
        if (miss.digits > kMostMissed || miss.unit > kMostLabelMissed)
            return false;
        for (const std::string& rival : rivals)
            if (rival != value && ValueMiss(label, rival).digitMisses < miss.digitMisses + kLeastLeadPixels)
                return false;
        const size_t unitAt = UnitAt(value);
        if (unitAt < value.size()) {
            const std::string other = value.substr(0, unitAt) + (value.substr(unitAt) == "万" ? "亿" : "万");
            if (ValueMiss(label, other).unit < miss.unit + kLeastLead)
                return false;
        }
        return true;
    }
    // What the pixels say of each text, for a failure's message.
    std::string Explain(const std::string& label, const std::string& value, const std::vector<std::string>& rivals) const
    {
        std::string text = label;
        std::vector<std::string> all{value};
        all.insert(all.end(), rivals.begin(), rivals.end());
        for (const std::string& t : all) {
            const Miss m = ValueMiss(label, t);
            text += " " + t + " " + std::to_string(m.digits) + "/" + std::to_string(m.digitMisses) + "px/" +
                    std::to_string(m.unit);
        }
        return text;
    }
    std::string Explain(const PanelValues& v) const
    {
        return Explain("成交", v.last, v.lastRivals) + "; " + Explain("卖①", v.ask1, v.askRivals) + "; " +
               Explain("买①", v.bid1, v.bidRivals) + "; " + Explain("总手", v.hands, v.handsRivals);
    }
    bool ShowsAll(const PanelValues& v) const
    {
        return Shows("成交", v.last, v.lastRivals) && Shows("卖①", v.ask1, v.askRivals) &&
               Shows("买①", v.bid1, v.bidRivals) && Shows("总手", v.hands, v.handsRivals);
    }

private:
    // The font's smoothing differs a little between the two processes: the label only places
    // the row, the rivals tell the value.
    static constexpr double kMostLabelMissed = 0.45;
    static constexpr double kLeastLead = 0.05;
    // A rival's digits miss this many pixels more: a ratio would shrink a digit's few pixels in
    // a longer text.
    static constexpr int kLeastLeadPixels = 3;
    static constexpr int kSide = 2;

    struct Place {
        double miss = 1.0;
        int x = 0, y = 0, width = 0, height = 0;
    };

    // Where a value's unit begins: its first non-ASCII byte, else its end.
    static size_t UnitAt(const std::string& value)
    {
        const auto it = std::find_if(value.begin(), value.end(), [](char c) { return (c & 0x80) != 0; });
        return static_cast<size_t>(it - value.begin());
    }

    bool ScreenInk(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= pixels_.Width() || y >= pixels_.Height())
            return false;
        const uint32_t c = pixels_.At(x, y);
        return std::max({c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}) >= 0x60;
    }

    // The misses of the mask's columns [from, to) and the side columns given, over its ink there.
    struct Count {
        double ratio = 1.0;
        int pixels = 1 << 20;
    };
    Count Misses(const TextMask& mask, int left, int top, int from, int to, int sideLeft, int sideRight) const
    {
        int ink = 0, misses = 0;
        for (int y = 0; y < mask.Height(); ++y) {
            for (int x = from - sideLeft; x < to + sideRight; ++x) {
                const bool want = x >= 0 && x < mask.Width() && mask.Ink(x, y);
                ink += want && x >= from && x < to ? 1 : 0;
                misses += want != ScreenInk(left + x, top + y) ? 1 : 0;
            }
        }
        if (ink == 0)
            return {};
        return {static_cast<double>(misses) / ink, misses};
    }

    // The digits' best place in the area and the unit's miss there. The digits' right side is
    // the unit's left, so the background beside them is judged with the unit.
    Miss Best(const TextMask& mask, int digitsWidth, RECT area) const
    {
        Miss best;
        if (mask.Empty())
            return best;
        const bool unit = digitsWidth < mask.Width();
        area.left = std::max(area.left, 0L);
        area.top = std::max(area.top, 0L);
        for (int top = area.top; top <= area.bottom && top + mask.Height() <= pixels_.Height(); ++top) {
            for (int left = area.left; left <= area.right && left + mask.Width() <= pixels_.Width(); ++left) {
                const Count digits = Misses(mask, left, top, 0, digitsWidth, kSide, unit ? 0 : kSide);
                if (digits.ratio < best.digits)
                    best = {digits.ratio, digits.pixels,
                            unit ? Misses(mask, left, top, digitsWidth, mask.Width(), 0, kSide).ratio : 0.0};
            }
        }
        return best;
    }

    // The best top-left of the mask's ink within the area (inclusive left and top).
    Place Best(const TextMask& mask, RECT area) const
    {
        Place best;
        if (mask.Empty())
            return best;
        int ink = 0;
        for (int y = 0; y < mask.Height(); ++y)
            for (int x = 0; x < mask.Width(); ++x)
                ink += mask.Ink(x, y) ? 1 : 0;
        if (ink == 0)
            return best;
        area.left = std::max(area.left, 0L);
        area.top = std::max(area.top, 0L);
        for (int top = area.top; top <= area.bottom && top + mask.Height() <= pixels_.Height(); ++top) {
            for (int left = area.left; left <= area.right && left + mask.Width() <= pixels_.Width(); ++left) {
                int misses = 0;
                for (int y = 0; y < mask.Height(); ++y) {
                    for (int x = -kSide; x < mask.Width() + kSide; ++x) {
                        const bool want = x >= 0 && x < mask.Width() && mask.Ink(x, y);
                        misses += want != ScreenInk(left + x, top + y) ? 1 : 0;
                    }
                }
                const double miss = static_cast<double>(misses) / ink;
                if (miss < best.miss)
                    best = {miss, left, top, mask.Width(), mask.Height()};
            }
        }
        return best;
    }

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
        ASSERT_TRUE(program.InstallAndStart(folder.Path(), server.Port()));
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
    // The newest push or one of the few before it: under load the panel may lag a push behind.
    const bool matched = WaitUntil([&] {
        const std::vector<std::vector<uint8_t>> recent = pushes.RecentQuotesOf(key, 4);
        if (recent.empty() || !screen.Capture())
            return false;
        for (const std::vector<uint8_t>& q : recent) {
            shown = ValuesOf(key, q);
            if (screen.ShowsAll(shown)) {
                quote = q;
                return true;
            }
        }
        shown = ValuesOf(key, recent.front());
        return false;
    }, 30000);
    ASSERT_TRUE(matched) << "the panel never showed 成交 " << shown.last << ", 卖① " << shown.ask1 << ", 买① "
                         << shown.bid1 << ", 总手 " << shown.hands << " (" << screen.Explain(shown) << "); "
                         << Saved(screen.Pixels(), "first");
    EXPECT_FALSE(screen.Shows("成交", PriceText(key, 1))) << "any text would match";
    // 总手 one shown step off, or in the other unit, is refused on the very pixels that matched.
    std::vector<std::string> wrongHands = shown.handsRivals;
    if (const size_t unit = shown.hands.find("万"); unit != std::string::npos)
        wrongHands.push_back(shown.hands.substr(0, unit) + "亿");
    for (const std::string& wrong : wrongHands)
        EXPECT_FALSE(screen.Shows("总手", wrong, {shown.hands}))
            << "总手 " << wrong << " matched where the panel shows " << shown.hands;

    // A push that changes what the panel shows (the last price, a level, the volume) moves it.
    const PanelValues first = shown;
    PanelValues moved;
    auto differs = [](const PanelValues& a, const PanelValues& b) {
        return a.last != b.last || a.ask1 != b.ask1 || a.bid1 != b.bid1 || a.hands != b.hands;
    };
    EXPECT_TRUE(WaitUntil([&] {
        const std::vector<std::vector<uint8_t>> recent = pushes.RecentQuotesOf(key, 4);
        if (recent.empty() || !screen.Capture())
            return false;
        for (const std::vector<uint8_t>& q : recent) {
            moved = ValuesOf(key, q);
            if (differs(moved, first) && screen.ShowsAll(moved))
                return true;
        }
        moved = ValuesOf(key, recent.front());
        return false;
    }, 90000)) << "the panel stayed at 成交 " << first.last << " 总手 " << first.hands << " while the server pushed 成交 "
               << moved.last << " 总手 " << moved.hands << " (" << screen.Explain(moved) << "); "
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
