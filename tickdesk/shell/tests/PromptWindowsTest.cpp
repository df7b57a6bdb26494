// The notice window, the agreement viewer, the opening prompt and the tip of the day.
#include <gtest/gtest.h>
#include "ModalCloser.h"
#include "PageTestApp.h"
#include <richedit.h>
#include <cstring>
#include <functional>
#include <string>
#include "platform/classlib/RegisteredMessage.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/UpdateSignature.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/info/InfoServiceAccount.h"
#include "tickdesk/shell/DlgAgreement.h"
#include "tickdesk/shell/DlgPrompt.h"
#include "tickdesk/shell/NoticeText.h"
#include "tickdesk/shell/OpeningPrompt.h"
#include "tickdesk/shell/ShellDialogueWindows.h"
#include "tickdesk/frame/DialogueWindows.h"
#include "tickdesk/shell/TipOfTheDayDlg.h"

namespace {

// Reads through the handle, so it works for any window of the process; text beyond 255 characters
// is cut.
std::string Caption(HWND hwnd)
{
    char text[256] = "";
    ::GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

std::string Narrow(const std::wstring& w)
{
    return std::string(w.begin(), w.end());  // addresses are ASCII here
}

// Gives each test a temporary program folder. The setting path ends with a separator, so file
// names are appended to it directly.
class InFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder("prompts");
        SetModuleFolder(folder.c_str());
        // Derived from the module folder, so it must be read after SetModuleFolder.
        setting = GetFolderPath(kFolderSetting);
    }
    void TearDown() override { SetModuleFolder(""); }
    std::string folder, setting;
};

using NoticeWindow = InFolder;

TEST(NoticeText, Kinds)
{
    // The web kind is decided by how the text starts, ignoring leading blanks and case. The page
    // kind needs "<", "html" and ">" together: "html >" lacks the first and "<b>bold</b>" the
    // second, so both stay text.
    struct Case { const char* text; int kind; } cases[] = {
        {"http://127.0.0.1/a", kNoticeWeb}, {"  HTTP:x", kNoticeWeb}, {"www.x.cn;1;2", kNoticeWeb},
        {"https://127.0.0.1/", kNoticeText},  // only "http:" and "www" name an address
        {"<html><b>x</b></html>", kNoticeHtml}, {"a <p> b html >", kNoticeHtml},
        {"html only", kNoticeText}, {"html >", kNoticeText}, {"<b>bold</b>", kNoticeText},
        {"", kNoticeText}, {"今日公告", kNoticeText},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyNoticeText(c.text), c.kind) << c.text;
    WebNotice web;
    // Address, width, height and title are separated by semicolons, and the blanks round the whole
    // are dropped.
    EXPECT_TRUE(ParseWebNotice(" http://a;640;480;标题 ", web));
    EXPECT_EQ(web.address, "http://a");
    EXPECT_EQ(web.width, 640);
    EXPECT_EQ(web.height, 480);
    EXPECT_EQ(web.title, "标题");
    // With only two parts the text is no sized notice: the call returns false and the whole text,
    // semicolon included, becomes the address.
    EXPECT_FALSE(ParseWebNotice("http://a;640", web));
    EXPECT_EQ(web.address, "http://a;640");
}

TEST_F(NoticeWindow, AOneLineTextGetsTheLeastWidthAndTheTextBox)
{
    // The window gets the address of this very pointer and sets it to null when it ends, so prompt
    // must stay in scope as long as the window lives.
    CDlgPrompt* prompt = new CDlgPrompt(nullptr, "短", &prompt);
    ASSERT_NE(prompt, nullptr);
    CRect r;
    prompt->GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 200);
    EXPECT_GE(r.Height(), 100);
    EXPECT_EQ(Caption(prompt->m_hWnd), "信息提示");
    EXPECT_EQ(std::string(prompt->GetBoxText()), "短");
    EXPECT_EQ(prompt->GetBrowser(), nullptr);
    // "html" without "<" stays text.
    prompt->SetNoticeText("see html docs");
    EXPECT_EQ(prompt->GetBrowser(), nullptr);
    EXPECT_EQ(prompt->GetBoxText(), "see html docs");
    // Three lines make it taller; a wide line wider.
    CString wide('x', 120);
    // The same window is reused: each new text sizes it again.
    prompt->SetNoticeText("a\r\n" + wide + "\r\nc");
    CRect r3;
    prompt->GetWindowRect(&r3);
    EXPECT_GT(r3.Height(), r.Height());
    EXPECT_GT(r3.Width(), 200);
    EXPECT_TRUE(prompt->ShowPrompt(SW_SHOW));
    // Sent, not posted, so the window has closed by the time the next line looks at the pointer.
    prompt->SendMessageA(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(prompt, nullptr);  // the window cleared its creator's pointer
}

TEST_F(NoticeWindow, AnEmptyNoticeIsNotShown)
{
    CDlgPrompt* prompt = new CDlgPrompt(nullptr, "", &prompt);
    EXPECT_FALSE(prompt->ShowPrompt(SW_SHOW));
    EXPECT_FALSE(prompt->IsWindowVisible());
    // The notice was never shown, yet its window exists and has to be destroyed; that path clears
    // the pointer as well.
    prompt->DestroyWindow();
    EXPECT_EQ(prompt, nullptr);
}

TEST_F(NoticeWindow, AWebNoticeWithSizeAndTitleAndOnlyTheUserInItsAddress)
{
    // The account is global to the program. It is filled here to see what reaches the address, and
    // emptied again at the end of the test.
    std::strcpy(GetInfoServiceAccount().user, "zhang");
    std::strcpy(GetInfoServiceAccount().password, "secret");
    CDlgPrompt* prompt = new CDlgPrompt(nullptr, "http://127.0.0.1/n.htm?;640;480;标题", &prompt);
    ASSERT_NE(prompt->GetBrowser(), nullptr);
    CRect r;
    prompt->GetWindowRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 640, 480));
    EXPECT_EQ(Caption(prompt->m_hWnd), "标题");
    std::string address = Narrow(prompt->GetBrowser()->GetLocationUrl());
    // The user name is appended only as its MD5 digest; the password must appear neither as a
    // parameter nor as a digest.
    EXPECT_EQ(address, "http://127.0.0.1/n.htm?user=" + std::string(Md5HexDigest("zhang")));
    EXPECT_EQ(address.find("psd="), std::string::npos);
    EXPECT_EQ(address.find(std::string(Md5HexDigest("secret"))), std::string::npos);
    EXPECT_FALSE(::IsWindowVisible(prompt->GetDlgItem(kPromptTextBox)->m_hWnd));
    CRect client, view;
    prompt->GetClientRect(&client);
    prompt->GetBrowser()->GetWindowRect(&view);
    EXPECT_EQ(view.Width(), client.Width());

    // Titles: its own resource page and Notice.cfg are kept out; another is taken only from
    // a sender of this process.
    UINT titleMessage = AfxRegisterWindowMessage("OnTitleChange");
    CString own;
    // Builds the address of the program's own resource page, which a browser reports as the title
    // when a page has none of its own.
    own.Format("res://%s.exe/%d", AfxGetAppName() ? AfxGetAppName() : "", 131);
    SendInProcess(prompt->m_hWnd, titleMessage, 0, reinterpret_cast<LPARAM>(own.GetString()));
    // Upper case on purpose: the file name has to be recognised whatever its case.
    SendInProcess(prompt->m_hWnd, titleMessage, 0, reinterpret_cast<LPARAM>("NOTICE.CFG"));
    EXPECT_EQ(Caption(prompt->m_hWnd), "标题");
    ::SendMessageA(prompt->m_hWnd, titleMessage, 0, reinterpret_cast<LPARAM>("未登记"));
    // The message before went out through plain SendMessageA, without the in-process registration
    // that SendInProcess adds, so its title must be ignored.
    EXPECT_EQ(Caption(prompt->m_hWnd), "标题");
    SendInProcess(prompt->m_hWnd, titleMessage, 0, reinterpret_cast<LPARAM>("新标题"));
    EXPECT_EQ(Caption(prompt->m_hWnd), "新标题");
    prompt->DestroyWindow();
    GetInfoServiceAccount() = InfoServiceAccount();
}

TEST_F(NoticeWindow, AnOversizedWebNoticeStaysOnTheScreen)
{
    CDlgPrompt* prompt = new CDlgPrompt(nullptr, "www.a.cn;99999;99999", &prompt);
    CRect r;
    prompt->GetWindowRect(&r);
    // The notice asks for 99999 by 99999, and the window has to be limited to the screen's size.
    EXPECT_LE(r.Width(), ::GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(r.Height(), ::GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(Caption(prompt->m_hWnd) != "", true);
    prompt->DestroyWindow();
}

TEST_F(NoticeWindow, AnHtmlNoticeIsShownFromNoticeCfg)
{
    // The old file is longer than the new page, so the exact comparison below would show any of
    // its bytes left behind.
    WriteBytes(setting + "Notice.cfg", std::string(5000, 'o'));
    const char* html = "<html><head><title>T</title></head><body>公告</body></html>";
    CDlgPrompt* prompt = new CDlgPrompt(nullptr, html, &prompt);
    ASSERT_NE(prompt->GetBrowser(), nullptr);
    EXPECT_EQ(ReadBytes(setting + "Notice.cfg"), html);
    std::wstring location = prompt->GetBrowser()->GetLocationUrl();
    // A page from the local file gets no user parameter, unlike a web notice.
    EXPECT_EQ(location.find(L"user="), std::wstring::npos);
    EXPECT_NE(location.find(L"Notice.cfg"), std::wstring::npos);
    EXPECT_EQ(Caption(prompt->m_hWnd), "T");  // its title, not the file's name
    prompt->DestroyWindow();
}

// Notice.cfg that cannot be replaced (another program reading it, a folder not there): the
// window shows neither page nor text, and is not shown as an empty "提示：" frame.
TEST_F(NoticeWindow, AnHtmlNoticeWhoseFileCannotBeWrittenIsNotShown)
{
    WriteBytes(setting + "Notice.cfg", "old");
    // Returning true makes the write fail at whichever step asks the hook.
    FileWriteAside::SetFailureHook([](int) { return true; });
    CDlgPrompt* prompt = new CDlgPrompt(nullptr, "<html><body>公告</body></html>", &prompt);
    // The constructor has already tried to write the file, so the hook can go at once. Left in
    // place it would also break writes in later tests.
    FileWriteAside::SetFailureHook(nullptr);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetBrowser(), nullptr);
    EXPECT_FALSE(prompt->ShowPrompt(SW_SHOW));
    EXPECT_FALSE(prompt->IsWindowVisible());
    // The failed write must leave the earlier file whole, neither emptied nor partly replaced.
    EXPECT_EQ(ReadBytes(setting + "Notice.cfg"), "old");
    // A text that comes later is shown as ever.
    prompt->SetNoticeText("系统维护");
    EXPECT_TRUE(prompt->ShowPrompt(SW_SHOW));
    EXPECT_EQ(Caption(prompt->m_hWnd), "信息提示");
    prompt->DestroyWindow();
    EXPECT_EQ(prompt, nullptr);
}

TEST_F(NoticeWindow, TheAgreementKeepsItsCaptionWithoutATitle)
{
    std::string seen;
    INT_PTR result = 0;
    {
        // ShowAgreement is modal and blocks this thread, so the closer has to be set up first. It
        // looks for the caption "和约", which the dialog keeps when the title is null.
        ModalCloser closer("和约", [&](HWND h) { ::PostMessageA(h, WM_COMMAND, IDOK, 0); });
        CDlgAgreement dlg;
        result = dlg.ShowAgreement(nullptr, "条款一");
        EXPECT_TRUE(closer.Acted());
    }
    EXPECT_EQ(result, IDOK);
    {
        // A title that is given replaces the caption, so the closer waits for that one. The text
        // must be read before the cancel ends the dialog.
        ModalCloser closer("服务协议", [&](HWND h) {
            char text[64] = "";
            ::GetDlgItemTextA(h, kPromptTextBox, text, sizeof text);
            seen = text;
            ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
        });
        CDlgAgreement dlg;
        result = dlg.ShowAgreement("服务协议", "条款二");
    }
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(seen, "条款二");
}

// The opening prompt's thread and window, torn down between cases.
class OpeningPrompt : public InFolder {
protected:
    void SetUp() override
    {
        InFolder::SetUp();
        // A short delay keeps the tests quick; TearDown sets it back to 1000 for the others.
        SetOpeningPromptDelay(20);
    }
    void TearDown() override
    {
        // The prompt runs on its own thread, so it has to be finished before the delay and the
        // folder change under it.
        CloseAndWait();
        SetOpeningPromptDelay(1000);
        InFolder::TearDown();
    }
    // Polls 1000 times with 10 ms between, about ten seconds at most. The prompt's thread works on
    // its own time, so its results can't be checked right after a call.
    static bool WaitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 1000; ++i) {
            if (done())
                return true;
            ::Sleep(10);
        }
        return false;
    }
    static std::string ShownText()
    {
        // The window can close at any moment on its own thread. Without one the result is an empty
        // text, which WaitFor treats as not there yet.
        HWND w = GetOpeningPromptWindow();
        char text[256] = "";
        if (w)
            ::GetDlgItemTextA(w, kPromptTextBox, text, sizeof text);
        return text;
    }
    static void CloseAndWait()
    {
        if (HWND w = GetOpeningPromptWindow())
            ::PostMessageA(w, WM_COMMAND, IDOK, 0);
        // Waits for the thread and not just for the window, so that a following case can't meet a
        // prompt that is still ending.
        WaitFor([] { return !IsOpeningPromptRunning(); });
    }
};

TEST_F(OpeningPrompt, TwoCallsGiveOneWindowWithTheSecondText)
{
    ShowOpeningPrompt("正在连接行情主站...");
    ShowOpeningPrompt("正在下载市场数据...");
    ASSERT_TRUE(WaitFor([] { return GetOpeningPromptWindow() != nullptr && ::IsWindowVisible(GetOpeningPromptWindow()); }));
    EXPECT_TRUE(WaitFor([] { return ShownText() == "正在下载市场数据..."; })) << ShownText();
    // Keeps the handle to show that a third text changes the open window and doesn't create
    // another.
    HWND first = GetOpeningPromptWindow();
    ShowOpeningPrompt("初始化完成");
    EXPECT_TRUE(WaitFor([] { return ShownText() == "初始化完成"; }));
    EXPECT_EQ(GetOpeningPromptWindow(), first);
}

TEST_F(OpeningPrompt, ManyTextsWhileWindowsCloseAndReopenEndWithTheLast)
{
    for (int i = 0; i < 1000; ++i) {
        ShowOpeningPrompt(CString("第") + std::to_string(i).c_str() + "步");
        // Closes the prompt on steps 0, 97, 194 and so on up to 970 if it is open at that moment,
        // so new texts arrive before, during and after the closing.
        if (i % 97 == 0)
            if (HWND w = GetOpeningPromptWindow())
                ::PostMessageA(w, WM_COMMAND, IDOK, 0);
    }
    // Texts in between may be skipped, but the last one must be shown even if it came while a
    // window was closing.
    EXPECT_TRUE(WaitFor([] { return ShownText() == "第999步"; })) << ShownText();
}

TEST(TipLines, TheThreeForms)
{
    // Tabs separate tip, header and footer. A header left out before a footer gets the standard
    // one, while "tip" with a single trailing tab gives an empty header. Blanks and tabs before
    // the footer are dropped, but a tab inside it stays.
    struct Case { const char *line, *tip, *header, *footer; } cases[] = {
        {"tip only", "tip only", "您是否知道...", ""},
        {"tip\theader", "tip", "header", ""},
        {"tip\t", "tip", "", ""},
        {"tip\theader\t  footer", "tip", "header", "footer"},
        {"tip\t\tfooter", "tip", "您是否知道...", "footer"},
        {"tip\th\t \t f\tg", "tip", "h", "f\tg"},
    };
    for (const Case& c : cases) {
        TipLine t = SplitTipLine(c.line);
        EXPECT_EQ(t.tip, c.tip) << c.line;
        EXPECT_EQ(t.header, c.header) << c.line;
        EXPECT_EQ(t.footer, c.footer) << c.line;
    }
}

using TipOfTheDay = InFolder;

TEST_F(TipOfTheDay, ShowsTheNextLineInACycle)
{
    // The lines start at bytes 0, 5 and 10, since each of the first two takes three letters plus
    // CR and LF. FilePos counts in these bytes.
    WriteBytes(setting + "tips.txt", "one\r\ntwo\r\nthree\r\n");
    std::string profile = std::string(GetTipProfilePath());
    {
        CTipOfTheDayDlg first;
        EXPECT_EQ(first.m_strTip, "one");
        EXPECT_TRUE(first.m_bStartup);
    }
    ::WritePrivateProfileStringA("Tip", "FilePos", "10", profile.c_str());  // the third line
    {
        CTipOfTheDayDlg dlg;
        EXPECT_EQ(dlg.m_strTip, "three");
        dlg.GetNextTipString();
        // After the last line the reading goes back to the top.
        EXPECT_EQ(dlg.m_strTip, "one");
        EXPECT_EQ(dlg.m_strHeader, "您是否知道...");
    }
    // "one" was read last, from bytes 0 to 4, so the position kept for the next start is 5, the
    // beginning of "two".
    EXPECT_EQ(::GetPrivateProfileIntA("Tip", "FilePos", -1, profile.c_str()), 5);
    // A new file (another creation time) starts at the top.
    ::WritePrivateProfileStringA("Tip", "TimeStamp", "Mon Jan  1 00:00:00 1990", profile.c_str());
    ::WritePrivateProfileStringA("Tip", "FilePos", "10", profile.c_str());
    CTipOfTheDayDlg fresh;
    // The stored stamp differs from the file's, so the stored position 10 is ignored; otherwise
    // this would be "three".
    EXPECT_EQ(fresh.m_strTip, "one");
    char stamp[64] = "";
    ::GetPrivateProfileStringA("Tip", "TimeStamp", "", stamp, sizeof stamp, profile.c_str());
    EXPECT_NE(std::string(stamp), "Mon Jan  1 00:00:00 1990");
    // Standard time texts of this form end with a line break, which must not get into the profile,
    // where it would spoil the comparison at the next start.
    EXPECT_NE(std::string(stamp).back(), '\n');
}

TEST_F(TipOfTheDay, UntickingWritesStartUpAndTheNextStartShowsNone)
{
    WriteBytes(setting + "tips.txt", "one\r\n");
    std::string next;
    {
        // The closer acts inside the dialog's modal loop: it reads the tip, clears the tick and
        // then posts OK, so the setting is changed before the dialog ends.
        ModalCloser closer("每日提示", [&](HWND h) {
            char text[64] = "";
            ::GetDlgItemTextA(h, kTipText, text, sizeof text);
            next = text;
            ::SendDlgItemMessageA(h, kTipStartupCheck, BM_SETCHECK, BST_UNCHECKED, 0);
            ::PostMessageA(h, WM_COMMAND, IDOK, 0);
        });
        ShowTipAtStartup();
        EXPECT_TRUE(closer.Acted());
    }
    EXPECT_EQ(next, "one");
    // StartUp 1 means that no tip is shown at the start. The default of -1 would reveal a key that
    // was never written.
    EXPECT_EQ(::GetPrivateProfileIntA("Tip", "StartUp", -1, std::string(GetTipProfilePath()).c_str()), 1);
    // Stands ready although no dialog is expected: if one did open, it would be closed and
    // reported by the check below, and the test would not hang.
    ModalCloser closer("每日提示", [](HWND h) { ::PostMessageA(h, WM_COMMAND, IDOK, 0); });
    ShowTipAtStartup();
    EXPECT_FALSE(closer.Acted());
}

TEST_F(TipOfTheDay, WithoutAFileItSaysSoAndOffersNoNext)
{
    CTipOfTheDayDlg dlg;
    EXPECT_EQ(dlg.m_strHeader, "Oops!");
    EXPECT_EQ(dlg.m_strTip, "文件不存在！");
    // Starts as true, so the check below passes only if the closer really saw the button disabled.
    bool nextEnabled = true;
    {
        ModalCloser closer("每日提示", [&](HWND h) {
            nextEnabled = ::IsWindowEnabled(::GetDlgItem(h, kTipNextButton)) != FALSE;
            ::PostMessageA(h, WM_COMMAND, IDOK, 0);
        });
        dlg.DoModal();
    }
    EXPECT_FALSE(nextEnabled);
}

} // namespace

// The account reminder is one window: a later reminder shows it again with its first text.
TEST_F(NoticeWindow, TheAccountReminderIsOneWindowThatKeepsItsText)
{
    // Connects the shell's real dialogue windows, since the reminder is reached through that
    // interface; the last line of the test disconnects them again.
    ConnectDialogueWindows(true);
    GetDialogueWindows().ShowAccountReminder("张三您好,您的帐户还有 7 天将要到期，请关注，谢谢！");
    CDlgPrompt* reminder = GetAccountReminderWindow();
    ASSERT_NE(reminder, nullptr);
    EXPECT_TRUE(reminder->IsWindowVisible());
    // Only hides the window. The next reminder has to find the same one and show it again.
    reminder->ShowWindow(SW_HIDE);
    GetDialogueWindows().ShowAccountReminder("another");
    EXPECT_EQ(reminder, GetAccountReminderWindow());
    EXPECT_TRUE(reminder->IsWindowVisible());
    EXPECT_EQ(std::string(reminder->GetBoxText()), "张三您好,您的帐户还有 7 天将要到期，请关注，谢谢！");
    reminder->DestroyWindow();
    // Destroying the window also clears the stored pointer, so a later reminder can't reach a
    // window that is gone.
    EXPECT_EQ(GetAccountReminderWindow(), nullptr);
    ConnectDialogueWindows(false);
}
