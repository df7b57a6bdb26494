// The coloured text controls: the percent bar's width rule, split text and repaints, the
// colour label's blink and links, and the coloured edit's colours and key filter.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "SkinCanvas.h"
#include "shared/skin/ColorStatic.h"
#include "shared/skin/PercentBar.h"
#include "shared/skin/Text.h"

namespace {


class ParentWindow : public CWnd {
public:
    ParentWindow() { CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, NULL, NULL); }
    ~ParentWindow() override { DestroyWindow(); }
};

// Delivers queued messages until none are left. Paints are generated only when the queue is read,
// so the repaint counts below change only here.
void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Counts paints but still passes them to the base class, which has to validate the window;
// otherwise WM_PAINT would keep coming and Pump would never end.
class CountingBar : public CPercentBar {
public:
    int paints = 0;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
            ++paints;
        return CPercentBar::WindowProc(message, wParam, lParam);
    }
};

// Four different colours, so a counted pixel tells which side of the bar's edge drew it.
constexpr COLORREF kBar = RGB(0, 0, 200), kBack = RGB(240, 240, 240);
constexpr COLORREF kTextOverBar = RGB(255, 255, 0), kTextOverBack = RGB(200, 0, 0);

void Colour(CPercentBar& bar)
{
    bar.SetBarColor(kBar);
    bar.SetBkColor(kBack);
    // The order matters: first the colour over the rest, then the colour over the bar.
    bar.SetTextColors(kTextOverBack, kTextOverBar);
}

TEST(PercentBar, HalfOf200PixelsFillsHundredWithTheTextSplitAtTheEdge)
{
    ParentWindow parent;
    CPercentBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &parent, 100));
    Colour(bar);
    bar.SetRange(0, 100);
    // SetPos answers the position before the call: 0 at first, then the 50 just set.
    EXPECT_EQ(bar.SetPos(50), 0);
    EXPECT_EQ(bar.SetPos(50), 50);
    SkinCanvas canvas(200, 20);
    bar.DrawBar(&canvas.dc, CRect(0, 0, 200, 20));
    // No colour of the rest left of 100, none of the bar right of it.
    EXPECT_EQ(canvas.Count(0, 100, 0, 20, kBack) + canvas.Count(0, 100, 0, 20, kTextOverBack), 0);
    EXPECT_EQ(canvas.Count(100, 200, 0, 20, kBar) + canvas.Count(100, 200, 0, 20, kTextOverBar), 0);
    // The top pixel row lies above the text, so it shows the bare bar: 50 of 100 over 200 pixels
    // is 100.
    EXPECT_EQ(canvas.Count(0, 100, 0, 1, kBar), 100);
    EXPECT_EQ(canvas.Count(100, 200, 0, 1, kBack), 100);
    // The text is centred on the bar's edge, so some of it falls on each side. The low bound
    // leaves room for different fonts.
    EXPECT_GT(canvas.Count(0, 100, 0, 20, kTextOverBar), 5) << "'50%' reaches into the bar";
    EXPECT_GT(canvas.Count(100, 200, 0, 20, kTextOverBack), 5) << "and past its edge";
    bar.DestroyWindow();
}

TEST(PercentBar, RepaintsOnlyForANewWidthOrANewText)
{
    ParentWindow parent;
    CountingBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &parent, 100));
    // 1000 steps over 200 pixels make 5 steps per pixel. Position 500 is 100 pixels wide, and 502
    // is still 100, so there is nothing new to draw.
    bar.SetRange(0, 1000);
    bar.SetPos(500);
    Pump();
    // Taken after the first paints are done, so only later ones count against it.
    const int base = bar.paints;
    bar.SetPos(502);  // 100.4 pixels: the same width
    Pump();
    EXPECT_EQ(bar.paints, base);
    EXPECT_EQ(bar.GetPos(), 502) << "the position is stored anyway";
    // 600 is 120 pixels, a new width, and costs exactly one paint.
    bar.SetPos(600);
    Pump();
    EXPECT_EQ(bar.paints, base + 1);
    bar.SetWindowText("下载中");
    Pump();
    EXPECT_EQ(bar.paints, base + 2);
    bar.SetWindowText("下载中");
    Pump();
    EXPECT_EQ(bar.paints, base + 2) << "the same text does not repaint";
    // Room for 3 bytes and the terminator; the returned count leaves out the terminator. The cut
    // goes by bytes, not by whole characters.
    char text[4] = "";
    EXPECT_EQ(::SendMessageA(bar.m_hWnd, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text)), 3);
    EXPECT_EQ(std::string(text), std::string("下载中").substr(0, 3)) << "cut to the buffer, terminated";
    bar.DestroyWindow();
}

TEST(PercentBar, ItsOwnTextReplacesThePercentageAndAnEmptyRangeDrawsNothing)
{
    ParentWindow parent;
    CPercentBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &parent, 100));
    Colour(bar);
    bar.SetRange(0, 100);
    // At position 0 there is no bar, so all the text is drawn in the colour for the rest and one
    // count covers it.
    bar.SetPos(0);
    bar.SetWindowText("");
    SkinCanvas plain(200, 20);
    bar.DrawBar(&plain.dc, CRect(0, 0, 200, 20));
    const int percentPixels = plain.Count(0, 200, 0, 20, kTextOverBack);
    bar.SetWindowText("WWWWWWWWWW");
    SkinCanvas own(200, 20);
    bar.DrawBar(&own.dc, CRect(0, 0, 200, 20));
    EXPECT_GT(own.Count(0, 200, 0, 20, kTextOverBack), percentPixels) << "ten letters, not '0%'";

    // A barPixels of -1 marks the case where nothing may be drawn: with equal ends there is no
    // width to divide by. The other two show positions outside the range held to 0 and to the full
    // 200 pixels.
    struct Case { int lower, upper, pos; int barPixels; };
    for (const Case c : {Case{5, 5, 5, -1}, Case{0, 100, -50, 0}, Case{0, 100, 300, 200}}) {
        bar.SetRange(c.lower, c.upper);
        bar.SetPos(c.pos);
        SkinCanvas canvas(200, 20);
        bar.DrawBar(&canvas.dc, CRect(0, 0, 200, 20));
        // The whole canvas still has to hold its untouched fill colour, text area included.
        if (c.barPixels < 0)
            EXPECT_EQ(canvas.Count(0, 200, 0, 20, RGB(1, 2, 3)), 200 * 20) << "range 5-5 draws no bar";
        else
            EXPECT_EQ(canvas.Count(0, 200, 0, 1, kBar), c.barPixels) << c.pos;
    }
    bar.DestroyWindow();
}

// Asks the parent for the label's colours, as a static control does before painting. The brush
// belongs to the label, so it isn't deleted here.
HBRUSH LabelBrush(CWnd& parent, CColorStatic& label)
{
    HDC hDC = ::GetDC(label.m_hWnd);
    const auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessageA(parent.m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(label.m_hWnd)));
    ::ReleaseDC(label.m_hWnd, hDC);
    return brush;
}

TEST(ColorStatic, ColourBlinkAlternatesTheBrushesAndTextBlinkTheText)
{
    ParentWindow parent;
    CColorStatic label;
    ASSERT_TRUE(label.Create("连接中", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 101));
    label.SetBackColor(RGB(0, 0, 255));
    label.SetBlinkBackColor(RGB(255, 0, 0));
    label.SetBlinkMode(CColorStatic::kColorBlink);
    std::vector<HBRUSH> brushes;
    // The timer message is sent by hand and no message loop runs, so each pass is exactly one
    // blink step.
    for (int tick = 0; tick < 4; ++tick) {
        brushes.push_back(LabelBrush(parent, label));
        label.SendMessage(WM_TIMER, 1, 0);
    }
    // Equality of handles at every second step shows that two brushes are reused and not made anew
    // for each tick.
    EXPECT_NE(brushes[0], brushes[1]);
    EXPECT_EQ(brushes[0], brushes[2]);
    EXPECT_EQ(brushes[1], brushes[3]);

    label.SetBlinkMode(CColorStatic::kTextBlink);
    label.SetBlinkText("下载完成");
    std::vector<std::string> texts;
    for (int tick = 0; tick < 4; ++tick) {
        label.SendMessage(WM_TIMER, 1, 0);
        CString text;
        label.GetWindowText(text);
        texts.push_back(static_cast<LPCSTR>(text));
    }
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_EQ(texts[0], texts[2]);
    // Either phase may come first, so the checks accept both orders: one text is the blink text,
    // the other is empty.
    EXPECT_TRUE(texts[0] == "下载完成" || texts[1] == "下载完成");
    EXPECT_TRUE(texts[0].empty() || texts[1].empty());
    label.DestroyWindow();
}

std::vector<std::string> g_opened;

TEST(ColorStatic, AClickOpensOnlyWebAndMailTargets)
{
    const auto old = CColorStatic::SetLinkOpener([](const char* text) { g_opened.push_back(text); });
    ParentWindow parent;
    CColorStatic label;
    ASSERT_TRUE(label.Create("https://127.0.0.1/reader.htm", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 101));
    label.SetLink(TRUE);
    // A static control gets mouse clicks from the system only with SS_NOTIFY, so turning the link
    // on sets the style and turning it off removes it.
    EXPECT_TRUE(label.GetStyle() & SS_NOTIFY);
    struct Case { const char* target; bool opens; };
    for (const Case c : {Case{"", true}, Case{"http://127.0.0.1/x", true}, Case{"MAILTO:a@b.c", true},
                         Case{"C:\\windows\\notepad.exe", false}, Case{"file:///C:/x.exe", false},
                         Case{"javascript:alert(1)", false}}) {
        g_opened.clear();
        label.SetLinkTarget(c.target);
        label.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        // Stops the test before g_opened[0] is read from an empty list. Without a target of its
        // own, the label opens its visible text.
        ASSERT_EQ(g_opened.size(), c.opens ? 1u : 0u) << c.target;
        if (c.opens)
            EXPECT_EQ(g_opened[0], *c.target ? c.target : "https://127.0.0.1/reader.htm");
    }
    label.SetLink(FALSE);
    EXPECT_FALSE(label.GetStyle() & SS_NOTIFY);
    label.DestroyWindow();
    CColorStatic::SetLinkOpener(old);
}

int g_beeps = 0;

struct DigitsOnly : CTextKeyFilter {
    bool Allows(UINT nChar) const override { return nChar >= '0' && nChar <= '9'; }
};

TEST(Text, ARefusedKeyBeepsAndLeavesTheTextAndTheColoursAnswerTheParent)
{
    // Counts beeps instead of sounding them. The beeper is shared by the class, so the old one is
    // put back at the end.
    const auto old = CText::SetBeeper([](UINT) -> BOOL { ++g_beeps; return TRUE; });
    ParentWindow parent;
    CText edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &parent, 102));
    // The edit takes ownership of the filter through the unique_ptr.
    edit.SetKeyFilter(std::make_unique<DigitsOnly>());
    g_beeps = 0;
    // One refused and one allowed key: only '7' arrives in the text, and only 'a' beeps.
    edit.SendMessage(WM_CHAR, 'a', 1);
    edit.SendMessage(WM_CHAR, '7', 1);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(std::string(text), "7");
    EXPECT_EQ(g_beeps, 1);

    // Each setter answers the colour that held before, which on a new control is the system's
    // window colour.
    EXPECT_EQ(edit.SetCtrlColorAndRedraw(RGB(255, 0, 0)), ::GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(edit.SetBackColor(RGB(0, 0, 80)), ::GetSysColor(COLOR_WINDOW));
    HDC hDC = ::GetDC(edit.m_hWnd);
    // The edit's parent is asked, as the system does before drawing. The answer comes in two
    // parts: the returned brush fills the background, and the text colours are set in the device
    // context.
    const auto brush = reinterpret_cast<HBRUSH>(
        ::SendMessageA(parent.m_hWnd, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(edit.m_hWnd)));
    EXPECT_EQ(brush, edit.GetBackBrush());
    EXPECT_EQ(::GetTextColor(hDC), RGB(255, 0, 0));
    EXPECT_EQ(::GetBkColor(hDC), RGB(0, 0, 80));
    LOGBRUSH lb{};
    ::GetObjectA(brush, sizeof(lb), &lb);
    EXPECT_EQ(lb.lbColor, RGB(0, 0, 80));
    ::ReleaseDC(edit.m_hWnd, hDC);
    edit.DestroyWindow();
    CText::SetBeeper(old);
}

}  // namespace
