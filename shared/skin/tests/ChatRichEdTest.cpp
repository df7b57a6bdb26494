// The rich-text log under the virtual display: trimming, time stamps, colour, focus, links.
#include <gtest/gtest.h>
#include <windows.h>
#include <richedit.h>
#include <string>
#include <vector>
#include "platform/classlib/Edit.h"
#include "shared/skin/ChatRichEd.h"

namespace {

// Fixes the time that goes into the stamps. It is one decimal number of hours, minutes and
// seconds: 90503 is 09:05:03, so the leading zero has to be added when it is formatted.
class FixedClockLog : public CChatRichEd {
public:
    int now = 90503;

protected:
    int CurrentTimeHms() const override { return now; }
};

// Filled by RecordOpen, a plain function without state of its own; tests clear it before use.
std::vector<std::string> g_opened;
void RecordOpen(const char* text) { g_opened.push_back(text); }

// The edit control is a second place for the focus to be. Destroying the parent in the destructor
// takes both child windows with it while the member objects still exist.
struct Fixture {
    CWnd parent;
    FixedClockLog log;
    CEdit other;

    Fixture()
    {
        parent.CreateEx(0, nullptr, "log", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
        log.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, CRect(0, 0, 390, 200), &parent, 10);
        other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 210, 200, 230), &parent, 11);
        ::SetForegroundWindow(parent.GetSafeHwnd());
    }
    ~Fixture() { parent.DestroyWindow(); }
    std::string Text() { return std::string(log.GetTextRange(0, log.GetTextLength())); }
};

// Character i of the filling names its thousand, so a shift by 50000 shows; short lines keep
// the control's layout quick.
std::string Filling(long length)
{
    std::string s(static_cast<size_t>(length), 'a');
    // A carriage return at every hundredth place counts as one character, so string indexes and
    // control positions agree. The letter follows the thousand: index 0 gives 'a', index 50000
    // gives 'y' (50 mod 26 = 24).
    for (long i = 0; i < length; ++i)
        s[static_cast<size_t>(i)] = i % 100 == 99 ? '\r' : static_cast<char>('a' + (i / 1000) % 26);
    return s;
}

TEST(ChatRichEd, KeepsUpTo125000CharactersAndDropsTheFirst50000Above)
{
    Fixture f;
    ASSERT_TRUE(f.log.GetSafeHwnd());
    // Without stamps each AddLine adds exactly its own characters, which keeps the counts below
    // exact.
    f.log.SetTimeStamps(FALSE);
    const std::string exact = Filling(CChatRichEd::kKeepLength);
    f.log.SetWindowText(exact.c_str());
    ASSERT_EQ(f.log.GetTextLength(), 125000);
    f.log.AddLine("Z", RGB(0, 0, 0));
    // The limit is compared with the length before the new line: 125000 isn't above it, so nothing
    // is dropped although the result is 125001.
    EXPECT_EQ(f.log.GetTextLength(), 125001) << "exactly 125000 keeps everything";
    EXPECT_EQ(std::string(f.log.GetTextRange(0, 3)), "aaa");
    EXPECT_EQ(std::string(f.log.GetTextRange(124998, 125001)), exact.substr(124998, 2) + "Z");

    f.log.AddLine("Q", RGB(0, 0, 0));
    // Now the length before the line is 125001, so 50000 characters go and 75002 remain.
    EXPECT_EQ(f.log.GetTextLength(), 125002 - 50000);
    EXPECT_EQ(std::string(f.log.GetTextRange(0, 3)), exact.substr(50000, 3)) << "the first 50000 go after the new line";
    EXPECT_EQ(std::string(f.log.GetTextRange(75000, 75002)), "ZQ");
    CHARRANGE caret = {};
    f.log.GetSel(caret);
    EXPECT_EQ(caret.cpMin, f.log.GetTextLength()) << "the caret stays at the newest line";
}

TEST(ChatRichEd, StampColourAndFocus)
{
    Fixture f;
    f.other.SetFocus();
    ASSERT_EQ(::GetFocus(), f.other.GetSafeHwnd());
    f.log.AddLine("hello\n", RGB(255, 0, 0));
    f.log.now = 235959;
    f.log.AddLine("late", RGB(0, 0, 255));
    // The line feed comes back as a single carriage return, so the first line takes 15 characters
    // and the second starts at 15.
    EXPECT_EQ(f.Text(), "09:05:03 hello\r23:59:59 late");
    EXPECT_EQ(::GetFocus(), f.other.GetSafeHwnd()) << "the focus stays in the other control";

    CHARFORMATA format = {};
    // Positions 2 to 4 lie in the first stamp and 17 to 19 in the second, so the colour has to
    // cover the stamp as well as the text.
    f.log.SetSel(2, 4);
    f.log.GetSelectionCharFormat(format);
    EXPECT_EQ(format.crTextColor, RGB(255, 0, 0));
    f.log.SetSel(17, 19);
    f.log.GetSelectionCharFormat(format);
    EXPECT_EQ(format.crTextColor, RGB(0, 0, 255));

    f.log.Clear();
    EXPECT_EQ(f.log.GetTextLength(), 0);
}

TEST(ChatRichEd, OnlyWebAndMailLinksAreOpened)
{
    Fixture f;
    const CChatRichEd::LinkOpener old = CChatRichEd::SetLinkOpener(RecordOpen);
    g_opened.clear();
    const std::string text = "http://127.0.0.1/x C:\\windows\\x.exe file:///c:/a.exe mailto:a@b HTTPS://h cmd.exe";
    f.log.SetWindowText(text.c_str());
    // A selection set beforehand, which following a link must not lose.
    f.log.SetSel(1, 2);
    // Sends the parent the EN_LINK notification a rich edit would send. The text is plain ASCII,
    // so the offset in the string is also the character position in the control.
    auto click = [&](const std::string& word, UINT msg) {
        ENLINK link = {};
        link.nmhdr.hwndFrom = f.log.GetSafeHwnd();
        link.nmhdr.idFrom = 10;
        link.nmhdr.code = EN_LINK;
        link.msg = msg;
        const long at = static_cast<long>(text.find(word));
        link.chrg = {at, at + static_cast<long>(word.size())};
        return f.parent.SendMessage(WM_NOTIFY, 10, reinterpret_cast<LPARAM>(&link));
    };
    // The answer is 1 for refused targets too, so the button press counts as handled whether or
    // not anything opens.
    for (const char* word : {"http://127.0.0.1/x", "C:\\windows\\x.exe", "file:///c:/a.exe", "mailto:a@b",
                             "HTTPS://h", "cmd.exe"})
        EXPECT_EQ(click(word, WM_LBUTTONDOWN), 1) << word;
    // The scheme is matched without regard to case. Drive paths, file links and bare program names
    // never reach the opener.
    EXPECT_EQ(g_opened, (std::vector<std::string>{"http://127.0.0.1/x", "mailto:a@b", "HTTPS://h"}));
    EXPECT_EQ(click("cmd.exe", WM_LBUTTONUP), 1);
    EXPECT_EQ(click("http://127.0.0.1/x", WM_MOUSEMOVE), 0);
    EXPECT_EQ(g_opened.size(), 3u);
    CHARRANGE sel = {};
    f.log.GetSel(sel);
    EXPECT_EQ(sel.cpMin, 1);
    EXPECT_EQ(sel.cpMax, 2) << "the old selection comes back";
    // The opener is shared by the whole class, so it is put back for later tests.
    CChatRichEd::SetLinkOpener(old);
}

} // namespace
