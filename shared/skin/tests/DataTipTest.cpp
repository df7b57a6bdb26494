// The data tip as a real window under the virtual display: its text layout, the delay and
// the resting point, the flips and anchoring, the pin and close buttons, the mouse hook and
// its style.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "platform/classlib/Font.h"
#include "shared/skin/VelButton.h"
#include "shared/skin/DataTipState.h"
#include "shared/skin/ZqDataTip.h"
#include "../../../platform/classlib/tests/PumpUntil.h"

namespace {

// Moves the real mouse, so that the thread's mouse hook sees a move.
void MoveMouse(int x, int y)
{
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((x * 65536LL + width / 2) / width);
    input.mi.dy = static_cast<LONG>((y * 65536LL + height / 2) / height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(INPUT));
    PumpUntil([] { return false; }, 150);
}

CString Lines(int count)
{
    CString text;
    for (int i = 1; i <= count; ++i) {
        CString line;
        line.Format(i == 1 ? "line %d" : "\r\nline %d", i);
        text += line;
    }
    return text;
}

class DataTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fresh tip for each test: no resting point or pin left from another.
        if (CZqDataTip* old = GetDataTip())
            old->DestroyWindow();
        tip = GetDataTip();
        ASSERT_NE(tip, nullptr);
        SetDataTipDelay(800);
        SetDataTipMaxLines(8);
        // A window of this thread under the mouse, so that its moves reach the mouse hook.
        // Shown without activation: an active window takes seconds to go under Wine.
        ASSERT_TRUE(host.CreateEx(0, NULL, "host", WS_POPUP, 50, 50, 700, 500, NULL, NULL));
        host.ShowWindow(SW_SHOWNA);
        PumpPending();
    }
    void TearDown() override
    {
        ShowDataTip(0, 0, "", "", 0, nullptr, TRUE);
        host.DestroyWindow();
    }
    bool WaitShown(DWORD limit = 3000)
    {
        return PumpUntil([&] { return tip->IsWindowVisible() != FALSE; }, limit);
    }
    CRect WindowRect()
    {
        CRect rc;
        tip->GetWindowRect(&rc);
        return rc;
    }

    CZqDataTip* tip = nullptr;
    CWnd host;
};

TEST_F(DataTipTest, LayoutTable)
{
    tip->LayoutText("abcde");
    const int lineHeight = tip->GetTextHeight() - kTipTitleHeight;
    ASSERT_GT(lineHeight, 0);
    CWnd* text = tip->GetTextWindow();
    ASSERT_NE(text, nullptr);
    CRect desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    struct Row {
        CString text;
        int width;  // 0: more than the least width
        int lines;
        bool scroll;
    };
    const Row rows[] = {
        {"abcde", kTipMinWidth, 1, false},
        {Lines(12), kTipMinWidth, 8, true},
        {Lines(8), kTipMinWidth, 8, false},
        {CString('W', 1000), desktop.Width() / 2, 8, true},  // cut to half the desktop, wrapped
        {"a\r\nabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", 0, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text.Left(20)));
        tip->LayoutText(row.text);
        if (row.width != 0)
            EXPECT_EQ(tip->GetTextWidth(), row.width);
        else
            EXPECT_GT(tip->GetTextWidth(), kTipMinWidth);
        EXPECT_EQ(tip->GetTextHeight(), row.lines * lineHeight + kTipTitleHeight);
        EXPECT_EQ((text->GetStyle() & WS_VSCROLL) != 0, row.scroll);
        CString shown;
        text->GetWindowText(shown);
        EXPECT_STREQ(shown, row.text);
    }
    // The most lines come from the main frame's option.
    SetDataTipMaxLines(3);
    tip->LayoutText(Lines(4));
    EXPECT_EQ(tip->GetTextHeight(), 3 * lineHeight + kTipTitleHeight);
    EXPECT_NE(text->GetStyle() & WS_VSCROLL, 0u);
}

TEST_F(DataTipTest, RandomTextsKeepTheLayoutInBounds)
{
    tip->LayoutText("abcde");
    const int lineHeight = tip->GetTextHeight() - kTipTitleHeight;
    CRect desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    std::mt19937 random(40115);
    const char pieces[] = {'\r', '\n', ' ', 'W', 'a', '\x81', '\xB0', '\xA1', '\xFF', '\t'};
    for (int round = 0; round < 100; ++round) {
        const int length = static_cast<int>(random() % 400);
        std::string bytes;
        for (int i = 0; i < length; ++i)
            bytes += random() % 3 == 0 ? pieces[random() % sizeof pieces] : static_cast<char>(1 + random() % 255);
        const CString text(bytes.c_str());
        tip->LayoutText(text);
        ASSERT_GE(tip->GetTextWidth(), kTipMinWidth);
        ASSERT_LE(tip->GetTextWidth(), desktop.Width() / 2);
        const int lines = (tip->GetTextHeight() - kTipTitleHeight) / lineHeight;
        ASSERT_EQ(tip->GetTextHeight(), lines * lineHeight + kTipTitleHeight);
        ASSERT_GE(lines, 1);
        ASSERT_LE(lines, 8);
        ASSERT_STREQ(tip->GetText(), text);
    }
}

TEST_F(DataTipTest, ARequestAtTheSamePointKeepsTheDelayRunning)
{
    ::SetCursorPos(200, 200);
    SetDataTipDelay(1000);
    const DWORD start = ::GetTickCount();
    tip->ShowAt(0, 0, "t", "first", nullptr, 0);
    EXPECT_FALSE(tip->IsWindowVisible());
    PumpUntil([] { return false; }, 600);
    EXPECT_FALSE(tip->IsWindowVisible());
    tip->ShowAt(0, 0, "t", "second", nullptr, 0);
    EXPECT_STREQ(tip->GetText(), "first");
    ASSERT_TRUE(WaitShown());
    // Restarted, it would have shown 1600 ms after the start at the earliest.
    EXPECT_LT(::GetTickCount() - start, 1450u);
    EXPECT_STREQ(tip->GetText(), "first");
    EXPECT_FALSE(tip->IsPinned());

    // Show at once: at the same point too, and pinned.
    tip->ShowAt(0, 0, "t", "third", nullptr, kTipShowPinned);
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_TRUE(tip->IsPinned());
    EXPECT_NE(tip->GetFlags() & kTipPinned, 0u);
    EXPECT_STREQ(tip->GetText(), "third");
}

TEST_F(DataTipTest, TheShowTimerHasAFixedIdAndAMovedMouseShowsNothing)
{
    ::SetCursorPos(210, 210);
    SetDataTipDelay(100);
    tip->ShowAt(0, 0, "t", "text", nullptr, 0);
    EXPECT_TRUE(::KillTimer(tip->m_hWnd, kDataTipShowTimer));
    tip->ShowAt(0, 0, "t", "text", nullptr, 0);  // the same point: still no timer
    EXPECT_FALSE(::KillTimer(tip->m_hWnd, kDataTipShowTimer));

    ::SetCursorPos(400, 300);
    tip->ShowAt(0, 0, "t", "text", nullptr, 0);  // a new point restarts the delay
    ::SetCursorPos(420, 300);                    // and the mouse does not rest there
    PumpUntil([] { return false; }, 400);
    EXPECT_FALSE(tip->IsWindowVisible());
}

TEST_F(DataTipTest, PastTheAreasRightEdgeItEndsTwentySixShort)
{
    CWnd area;
    ASSERT_TRUE(area.CreateEx(0, NULL, "area", WS_POPUP, 100, 100, 400, 300, NULL, NULL));
    SetDataTipDelay(50);
    MoveMouse(450, 200);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    ASSERT_EQ(cursor, CPoint(450, 200));
    tip->ShowAt(0, 0, "t", "abcde", &area, 0);
    ASSERT_TRUE(WaitShown());
    const CRect rc = WindowRect();
    EXPECT_EQ(rc.right, 500 - 26);
    EXPECT_EQ(rc.Width(), kTipMinWidth + 8);
    EXPECT_EQ(rc.top, 200 - 2 + 14);

    // The mouse may stray 10 pixels right of the turned tip, not more.
    MoveMouse(rc.right + 5, rc.top + 10);
    EXPECT_TRUE(tip->IsWindowVisible());
    MoveMouse(rc.right + 14, rc.top + 10);
    EXPECT_FALSE(tip->IsWindowVisible());
    EXPECT_EQ(GetShownDataTip(), nullptr);

    // Inside the area it stands 14 pixels right of and below the point, less the margins.
    MoveMouse(200, 150);
    tip->ShowAt(0, 0, "t", "abcde", &area, 0);
    ASSERT_TRUE(WaitShown());
    EXPECT_EQ(WindowRect().TopLeft(), CPoint(200 - 4 + 14, 150 - 2 + 14));
    // A click outside hides it.
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    ::SendInput(2, click, sizeof(INPUT));
    EXPECT_TRUE(PumpUntil([&] { return !tip->IsWindowVisible(); }, 2000));
    area.DestroyWindow();
}

TEST_F(DataTipTest, AnchoredTipsArePlacedByTheirAlignmentBits)
{
    struct Row {
        DWORD align;
        int left;  // of the laid-out rectangle, from x = 300
        int top;   // from y = 200
    };
    tip->LayoutText("abcde");
    const int width = tip->GetTextWidth();
    const int height = tip->GetTextHeight();
    const Row rows[] = {
        {0, 300, 200},
        {kTipEndAtX | kTipEndAtY, 300 - width, 200 - height},
        {kTipCentreOnX | kTipCentreOnY, 300 - width / 2, 200 - height / 2},
        {kTipStartAtX | kTipEndAtX | kTipStartAtY, 300, 200},  // the first bit wins
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.align);
        tip->DestroyWindow();  // a fresh tip: a request at its last point would be dropped
        tip = GetDataTip();
        ASSERT_NE(tip, nullptr);
        const DWORD start = ::GetTickCount();
        tip->ShowAt(300, 200, "t", "abcde", nullptr, kTipAnchored | row.align);
        EXPECT_FALSE(tip->IsWindowVisible());
        ASSERT_TRUE(WaitShown());
        EXPECT_LT(::GetTickCount() - start, 750u);  // 250 ms, not the 800 of a plain tip
        EXPECT_EQ(WindowRect().TopLeft(), CPoint(row.left - 4, row.top - 2));
        EXPECT_EQ(tip->GetFlags() & ~kTipPinned, kTipAnchored | row.align);
    }
    // Against the left edge it is moved inside, 2 pixels in.
    ShowDataTip(0, 0, "", "", 0, nullptr, TRUE);
    tip->ShowAt(40, 200, "t", "abcde", nullptr, kTipAnchored | kTipEndAtX);
    ASSERT_TRUE(WaitShown());
    EXPECT_EQ(WindowRect().left, 2 - 4);
}

// The pixel of the pin's bitmap that is ink when pinned and face when loose.
COLORREF PinPixel(CVelButton* pin)
{
    pin->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
    HDC dc = ::GetDC(pin->m_hWnd);
    const COLORREF color = ::GetPixel(dc, 6, 6);
    ::ReleaseDC(pin->m_hWnd, dc);
    return color;
}

TEST_F(DataTipTest, PinAndCloseButtons)
{
    CVelButton* pin = tip->GetCaptionButton(kTipPinButton);
    CVelButton* close = tip->GetCaptionButton(kTipCloseButton);
    ASSERT_NE(pin, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(tip->CreateCaptionButton(kTipPinButton), pin);
    EXPECT_EQ(tip->CreateCaptionButton(4099), nullptr);
    EXPECT_FALSE(tip->OnCaptionButton(4099));

    ::SetCursorPos(300, 300);
    tip->ShowAt(0, 0, "标题", "abcde", nullptr, kTipShowPinned);
    ASSERT_TRUE(tip->IsWindowVisible());
    EXPECT_TRUE(pin->IsWindowVisible());  // the bitmaps are there
    EXPECT_TRUE(close->IsWindowVisible());
    EXPECT_STREQ(pin->GetToolTip().GetToolText(pin), "取消总是显示锁定");
    EXPECT_STREQ(close->GetToolTip().GetToolText(close), "关闭提示");
    EXPECT_EQ(PinPixel(pin), RGB(0, 0, 0));
    // The close button sits in the client area's top-right 14 x 14 square.
    CRect client, button;
    tip->GetClientRect(&client);
    tip->ClientToScreen(&client);
    close->GetWindowRect(&button);
    EXPECT_EQ(button, CRect(client.right - 14, client.top, client.right, client.top + 14));

    // A pinned tip keeps its place for a new request and shows the new contents.
    const CRect before = WindowRect();
    ::SetCursorPos(420, 340);
    tip->ShowAt(0, 0, "新标题", "new text", nullptr, 0);
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_EQ(WindowRect().TopLeft(), before.TopLeft());
    EXPECT_STREQ(tip->GetTitle(), "新标题");
    CString shown;
    tip->GetTextWindow()->GetWindowText(shown);
    EXPECT_STREQ(shown, "new text");
    // and the mouse leaves it alone.
    MoveMouse(700, 520);
    EXPECT_TRUE(tip->IsWindowVisible());

    tip->SendMessage(WM_COMMAND, MAKEWPARAM(kTipPinButton, BN_CLICKED), reinterpret_cast<LPARAM>(pin->m_hWnd));
    EXPECT_FALSE(tip->IsPinned());
    EXPECT_EQ(tip->GetFlags() & kTipPinned, 0u);
    EXPECT_STREQ(pin->GetToolTip().GetToolText(pin), "打开总是显示锁定");
    EXPECT_NE(PinPixel(pin), RGB(0, 0, 0));
    tip->SendMessage(WM_COMMAND, MAKEWPARAM(kTipPinButton, BN_CLICKED), reinterpret_cast<LPARAM>(pin->m_hWnd));
    EXPECT_TRUE(tip->IsPinned());

    tip->SendMessage(WM_COMMAND, MAKEWPARAM(kTipCloseButton, BN_CLICKED), reinterpret_cast<LPARAM>(close->m_hWnd));
    EXPECT_FALSE(tip->IsWindowVisible());
    EXPECT_FALSE(tip->IsPinned());
    EXPECT_STREQ(pin->GetToolTip().GetToolText(pin), "打开总是显示锁定");
}

COLORREF WindowPixel(CWnd* wnd, int x, int y)
{
    wnd->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    HDC dc = ::GetDC(wnd->m_hWnd);
    const COLORREF color = ::GetPixel(dc, x, y);
    ::ReleaseDC(wnd->m_hWnd, dc);
    return color;
}

TEST_F(DataTipTest, StyleCopiesTheFontsAndReadsTheColoursAtEachPaint)
{
    CFont big;
    ASSERT_TRUE(big.CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
    COLORREF textBack = RGB(250, 240, 200);
    COLORREF textColor = RGB(10, 20, 30);
    COLORREF titleBack = RGB(40, 90, 160);
    COLORREF titleColor = RGB(255, 255, 255);
    tip->SetStyle(&big, nullptr, &textBack, &textColor, &titleBack, &titleColor);
    ASSERT_NE(tip->GetTextFont(), nullptr);
    EXPECT_NE(tip->GetTextFont(), &big);
    LOGFONTA kept{};
    tip->GetTextFont()->GetLogFont(&kept);
    EXPECT_EQ(kept.lfHeight, -30);
    EXPECT_EQ(tip->GetTextBkColor(), &textBack);
    tip->LayoutText("A");
    EXPECT_GE(tip->GetTextHeight() - kTipTitleHeight, 30);  // the new font's line height

    ::SetCursorPos(250, 250);
    tip->ShowAt(0, 0, "", "text", nullptr, kTipShowPinned);
    ASSERT_TRUE(tip->IsWindowVisible());
    EXPECT_EQ(WindowPixel(tip, 40, 3), titleBack);
    CWnd* text = tip->GetTextWindow();
    CRect area;
    text->GetClientRect(&area);
    EXPECT_EQ(WindowPixel(text, area.right - 30, area.bottom - 2), textBack);
    // The colours are the caller's: a change shows at the next paint.
    titleBack = RGB(120, 30, 30);
    textBack = RGB(200, 250, 200);
    EXPECT_EQ(WindowPixel(tip, 40, 3), titleBack);
    EXPECT_EQ(WindowPixel(text, area.right - 30, area.bottom - 2), textBack);

    // A null argument keeps what is in use.
    tip->SetStyle(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(tip->GetTitleBkColor(), &titleBack);
    EXPECT_EQ(tip->GetTextFont()->GetLogFont(&kept) != 0 ? kept.lfHeight : 0, -30);
    // The colours stay with the process, not with this tip.
    CZqDataTip* again = GetDataTip();
    again->DestroyWindow();
    again = GetDataTip();
    EXPECT_EQ(again->GetTitleBkColor(), &titleBack);
    // The locals go with this test: the tip gets colours that stay.
    static const COLORREF kInfoBack = ::GetSysColor(COLOR_INFOBK);
    static const COLORREF kInfoText = ::GetSysColor(COLOR_INFOTEXT);
    again->SetStyle(nullptr, nullptr, &kInfoBack, &kInfoText, &kInfoBack, &kInfoText);
    tip = again;
}

// The class brush a window of the tip's class paints its background with; null when none.
HBRUSH TipClassBrush()
{
    WNDCLASSA wc{};
    return ::GetClassInfoA(AfxGetModuleInstance(), "CZqDataTip", &wc) ? wc.hbrBackground : NULL;
}

bool IsInfoBrush(HBRUSH brush)
{
    LOGBRUSH lb{};
    return brush != NULL && ::GetObjectType(brush) == OBJ_BRUSH && ::GetObjectA(brush, sizeof lb, &lb) == sizeof lb &&
           lb.lbStyle == BS_SOLID && lb.lbColor == ::GetSysColor(COLOR_INFOBK);
}

// A test process starts the program several times: the release at each exit must leave the
// tip's class usable for the next start, or take the class with its brush.
TEST_F(DataTipTest, TheReleaseAtExitKeepsTheClassBrushWhileTheClassStays)
{
    ASSERT_TRUE(IsInfoBrush(TipClassBrush()));
    // The exit leaves the tip's window to the system: the class stays, and so must its brush.
    ReleaseDataTipBrushes();
    ASSERT_TRUE(tip->IsWindow());
    EXPECT_TRUE(IsInfoBrush(TipClassBrush())) << "the class paints with a deleted brush";
    EXPECT_NE(GetDataTipState().classBrush, nullptr);
    // Without this window the class may go, but only with its brush (another tip window of
    // the process keeps both); either way the next start finds a class that paints.
    tip->DestroyWindow();
    ReleaseDataTipBrushes();
    const bool classStays = TipClassBrush() != NULL;
    if (classStays)
        EXPECT_TRUE(IsInfoBrush(TipClassBrush())) << "the class outlived its brush";
    EXPECT_EQ(GetDataTipState().classBrush != nullptr, classStays);
    tip = GetDataTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(IsInfoBrush(TipClassBrush()));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(::GetClassLongPtrA(tip->m_hWnd, GCLP_HBRBACKGROUND)), TipClassBrush());
}

}  // namespace
