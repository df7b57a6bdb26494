// The HTML view as a real window over local page files: the announcements its parent gets
// (and can cancel), titles, links followed by a click, pictures, and addresses that are not
// local files shown as not available.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>
#include <string>
#include <vector>
#include "platform/html/HtmlCtrl.h"

namespace {

// The control's parent in these tests. It files each kind of notice in its own list or flag, so a
// test can check what was announced and in what order, and it can veto a navigation through
// cancelWith or an error page through cancelErrors. Notices it does not know go on to CWnd.
class CHostWnd : public CWnd {
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == HTMLN_BEFORENAVIGATE) {
            auto* nm = reinterpret_cast<NMHTMLNAVIGATE*>(lParam);
            urls.push_back(nm->url);
            postSizes.push_back(nm->postDataSize);
            // A null origin gets a visible marker: building a wstring from null is undefined, and
            // an empty origin has its own meaning, a navigation the program asked for.
            origins.push_back(nm->origin != nullptr ? nm->origin : L"(null)");
            // The empty check matters because find with an empty string matches at position 0,
            // which would cancel every navigation.
            if (!cancelWith.empty() && std::wstring(nm->url).find(cancelWith) != std::wstring::npos)
                nm->cancel = TRUE;
            return TRUE;
        }
        if (hdr->code == HTMLN_NAVIGATEERROR) {
            auto* nm = reinterpret_cast<NMHTMLNAVERROR*>(lParam);
            errors.emplace_back(nm->url, nm->status);
            nm->cancel = cancelErrors;
            return TRUE;
        }
        if (hdr->code == HTMLN_COMMANDSTATE) {
            auto* nm = reinterpret_cast<NMHTMLCOMMANDSTATE*>(lParam);
            (nm->command == kHtmlCommandBack ? canBack : canForward) = nm->enable != FALSE;
            return TRUE;
        }
        if (hdr->code == HTMLN_STATUSTEXT) {
            // Status text, completed addresses and titles all come in the title member of
            // NMHTMLTITLE; the notice code alone tells them apart.
            statusTexts.push_back(reinterpret_cast<NMHTMLTITLE*>(lParam)->title);
            return TRUE;
        }
        if (hdr->code == HTMLN_NAVIGATECOMPLETE) {
            completed.push_back(reinterpret_cast<NMHTMLTITLE*>(lParam)->title);
            return TRUE;
        }
        if (hdr->code == HTMLN_TITLECHANGE) {
            titles.push_back(reinterpret_cast<NMHTMLTITLE*>(lParam)->title);
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
    std::vector<std::wstring> urls;
    std::vector<DWORD> postSizes;
    std::vector<std::wstring> titles;
    std::vector<std::wstring> origins;
    std::vector<std::pair<std::wstring, DWORD>> errors;
    std::vector<std::wstring> statusTexts;
    std::vector<std::wstring> completed;
    bool canBack = false;
    bool canForward = false;
    BOOL cancelErrors = FALSE;
    std::wstring cancelWith;
};

// Gives the wide form of a narrow path, for comparing with the addresses the control reports. The
// length of -1 makes the conversion include the terminator, so n - 1 characters are kept; a failed
// conversion returns 0 and gives an empty string.
std::wstring Wide(const std::string& s)
{
    std::wstring w(s.size() + 1, L'\0');
    const int n = ::MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), static_cast<int>(w.size()));
    w.resize(n > 0 ? n - 1 : 0);
    return w;
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A 24-bit BMP file of one colour.
std::string SolidBmp(int width, int height, BYTE r, BYTE g, BYTE b)
{
    // Rows of a BMP are padded to a multiple of four bytes. For a width of 12 this is (288 + 31) /
    // 32 = 9, times 4 = 36 bytes; ten rows after the 54 bytes of headers make a file of 414 bytes.
    const int stride = ((width * 24 + 31) / 32) * 4;
    std::string f(54 + static_cast<size_t>(stride) * height, '\0');
    BITMAPFILEHEADER fh = {0x4D42, static_cast<DWORD>(f.size()), 0, 0, 54};
    BITMAPINFOHEADER h = {40, width, height, 1, 24};
    std::memcpy(f.data(), &fh, 14);
    std::memcpy(f.data() + 14, &h, 40);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A pixel is stored blue first, then green, then red. The row order does not matter
            // here because the whole picture has one colour.
            char* p = f.data() + 54 + y * stride + x * 3;
            p[0] = static_cast<char>(b);
            p[1] = static_cast<char>(g);
            p[2] = static_cast<char>(r);
        }
    return f;
}

class HtmlCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char base[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, base);
        folder = std::string(base) + "htmlctrl" + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryA(folder.c_str(), nullptr);
        ::CreateDirectoryA((folder + "sub").c_str(), nullptr);
        Write(folder + "a.htm", "<html><head><title>页A</title></head><body><p>开头</p>"
                                "<p><a href=\"sub/b.htm\">去B</a></p><img src=\"red.bmp\"></body></html>");
        Write(folder + "sub\\b.htm", "<title>页B</title><p><a href='../a.htm#top'>回A</a>");
        Write(folder + "red.bmp", SolidBmp(12, 10, 255, 0, 0));
        // The window is made once in SetUpTestSuite, which cannot stop a test by itself, so a
        // failed creation is caught here before the control needs its parent.
        ASSERT_NE(hostWnd->m_hWnd, nullptr);
        host.urls.clear();
        host.postSizes.clear();
        host.titles.clear();
        host.origins.clear();
        host.errors.clear();
        host.statusTexts.clear();
        host.completed.clear();
        host.cancelErrors = FALSE;
        host.cancelWith.clear();
        // Created after the lists are cleared, because creating the control already announces
        // about:blank; that is then the first entry a test sees.
        ASSERT_TRUE(ctrl.Create(CRect(0, 0, 400, 300), &host, 0xE900));
    }
    // One shown top-level window for the suite: showing one costs seconds under the display.
    static void SetUpTestSuite()
    {
        hostWnd = new CHostWnd;
        hostWnd->CreateEx(0, nullptr, "html host", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, NULL, NULL);
    }
    static void TearDownTestSuite()
    {
        hostWnd->DestroyWindow();
        delete hostWnd;
        hostWnd = nullptr;
    }
    void TearDown() override
    {
        ctrl.DestroyWindow();
        // RemoveDirectory works on empty folders alone, so the files go first and sub goes before
        // its parent. A name that the test did not write simply fails to delete, but a test that
        // writes a new name must add it here or the folder stays behind.
        for (const char* f : {"a.htm", "sub\\b.htm", "red.bmp", "c.htm", "saved.htm", "page.mht"})
            ::DeleteFileA((folder + f).c_str());
        ::RemoveDirectoryA((folder + "sub").c_str());
        ::RemoveDirectoryA(folder.c_str());
    }
    // Clicks the first placed piece of the link.
    void ClickLink(int link)
    {
        // Takes the layout's rectangle as client coordinates, with no scroll offset. SendMessage
        // returns after the control has handled the click, so a test can check the result of the
        // navigation on its next line.
        for (const HtmlPlaced& placed : ctrl.GetLayout())
            if (placed.link == link) {
                // The point is copied before the click and the loop is left right after it: the
                // click may load another page and replace the layout being walked.
                const CPoint c = placed.rect.CenterPoint();
                ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
                ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
                return;
            }
        ADD_FAILURE() << "no link " << link;
    }

    std::string folder;
    static CHostWnd* hostWnd;
    // Bound when the test object is built, which GoogleTest does after SetUpTestSuite, so hostWnd
    // is already set.
    CHostWnd& host = *hostWnd;
    CHtmlCtrl ctrl;
};

CHostWnd* HtmlCtrlTest::hostWnd = nullptr;

TEST_F(HtmlCtrlTest, AnnouncesEveryNavigationAndTheTitles)
{
    // Creating the control made this one announcement.
    ASSERT_EQ(host.urls, std::vector<std::wstring>{L"about:blank"});
    const std::wstring a = Wide(folder + "a.htm");
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    EXPECT_EQ(host.urls.back(), a);
    EXPECT_EQ(host.postSizes.back(), 0u);
    EXPECT_EQ(host.titles.back(), L"页A");
    EXPECT_EQ(ctrl.GetLocationUrl(), a);
    // Each paragraph gives a line of text, and the picture stands as a pair of brackets.
    EXPECT_EQ(ctrl.GetDocument().PlainText(), L"开头\n去B\n[]\n");

    ClickLink(0);
    EXPECT_EQ(host.urls.back(), Wide(folder + "sub\\b.htm"));
    EXPECT_EQ(host.titles.back(), L"页B");
    // Link 0 now belongs to page B. Its ../a.htm#top is resolved against the sub folder, and the
    // fragment stays in the announced address though the file is opened without it.
    ClickLink(0);
    EXPECT_EQ(host.urls.back(), a + L"#top");
    EXPECT_EQ(host.titles.back(), L"页A");
}

TEST_F(HtmlCtrlTest, CancelledNavigationKeepsThePage)
{
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    host.cancelWith = L"b.htm";
    // Counted because the title text alone would not show a reload: loading page A again would
    // leave the same title but add an entry.
    const size_t titles = host.titles.size();
    ClickLink(0);
    // The address is recorded although the navigation was refused, since the parent is asked
    // before anything is loaded.
    EXPECT_EQ(host.urls.back(), Wide(folder + "sub\\b.htm"));
    EXPECT_EQ(ctrl.GetTitle(), L"页A");
    EXPECT_EQ(host.titles.size(), titles);
}

TEST_F(HtmlCtrlTest, PicturesComeFromLocalBitmapFiles)
{
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    // Pieces refer to the document's pictures by index, so 0 is the first img of the page. The
    // size expected below is that of the bitmap written in SetUp, 12 by 10, as the tag gives no
    // size of its own.
    const HtmlPlaced* picture = nullptr;
    for (const HtmlPlaced& placed : ctrl.GetLayout())
        if (placed.image == 0)
            picture = &placed;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->rect.Width(), 12);
    EXPECT_EQ(picture->rect.Height(), 10);
}

TEST_F(HtmlCtrlTest, OtherAddressesAreAnnouncedButNotFetched)
{
    // An http address, a share and a file address with a host name. Navigate still returns TRUE
    // for them, because the host does not cancel the error and the control shows its own page in
    // their place.
    for (const wchar_t* url : {L"http://127.0.0.1:9/x.htm", L"\\\\server\\share\\x.htm", L"file://server/x.htm"}) {
        ASSERT_TRUE(ctrl.Navigate(url));
        EXPECT_EQ(host.urls.back(), url);
        EXPECT_EQ(ctrl.GetTitle(), L"无法显示网页") << url;
    }
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    // A script address also returns TRUE, yet leaves the page as it was: neither the script's
    // result nor the error page takes its place.
    ASSERT_TRUE(ctrl.Navigate(L"javascript:alert(1)"));
    EXPECT_EQ(ctrl.GetTitle(), L"页A");
    ASSERT_TRUE(ctrl.Navigate((folder + "missing.htm").c_str()));
    EXPECT_EQ(ctrl.GetTitle(), L"无法显示网页");
}

TEST_F(HtmlCtrlTest, TheWindowClassIsTheBrowsersServerWindow)
{
    char name[64] = {};
    ::GetClassNameA(ctrl.m_hWnd, name, sizeof name);
    EXPECT_STREQ(name, "Internet Explorer_Server");
}

TEST_F(HtmlCtrlTest, BackAndForwardWalkTheHistoryAndTellTheCommandStates)
{
    Write(folder + "c.htm", "<title>页C</title><p>C");
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    // One page has been shown since about:blank, and there is nothing to go back to: the blank
    // page from creation is not a step in the history.
    EXPECT_FALSE(host.canBack);
    ASSERT_TRUE(ctrl.Navigate((folder + "sub\\b.htm").c_str()));
    ASSERT_TRUE(ctrl.Navigate((folder + "c.htm").c_str()));
    EXPECT_TRUE(host.canBack);
    EXPECT_FALSE(host.canForward);

    // The history is A, B, C with C shown. One step back lands on B, with a neighbour on both
    // sides, so both commands are enabled.
    ASSERT_TRUE(ctrl.GoBack());
    EXPECT_EQ(ctrl.GetTitle(), L"页B");
    EXPECT_TRUE(host.canBack);
    EXPECT_TRUE(host.canForward);
    ASSERT_TRUE(ctrl.GoBack());
    EXPECT_EQ(ctrl.GetTitle(), L"页A");
    EXPECT_FALSE(host.canBack);
    // Already at the first entry: the call reports FALSE and the walk forward below starts from A.
    EXPECT_FALSE(ctrl.GoBack());
    ASSERT_TRUE(ctrl.GoForward());
    ASSERT_TRUE(ctrl.GoForward());
    EXPECT_EQ(ctrl.GetTitle(), L"页C");
    EXPECT_FALSE(host.canForward);
    EXPECT_FALSE(ctrl.GoForward());

    // A new navigation after going back drops what lay ahead.
    ASSERT_TRUE(ctrl.GoBack());
    // From B in A, B, C, the new page cuts off C and becomes the last entry, which gives A, B, A.
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    EXPECT_FALSE(host.canForward);
    EXPECT_EQ(host.completed.back(), Wide(folder + "a.htm"));
}

TEST_F(HtmlCtrlTest, AddressesItCannotShowAreNavigationErrors)
{
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    // A local file that does not exist has a status of its own; addresses of kinds the control
    // does not load share the other one.
    const struct {
        std::wstring url;
        DWORD status;
    } cases[] = {{Wide(folder + "missing.htm"), kHtmlErrorNotFound},
                 {L"http://h/", kHtmlErrorNotShown},
                 {L"https://h/a", kHtmlErrorNotShown},
                 {L"ftp://h/a", kHtmlErrorNotShown}};
    for (const auto& c : cases) {
        // The case before ends with the error page on show, so page A is loaded again to have
        // something that a cancelled error must leave in place.
        ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
        host.errors.clear();
        host.cancelErrors = TRUE;
        // First pass: the host cancels the error, so Navigate returns FALSE and page A stays. The
        // second pass below lets the error through, and the same address then returns TRUE with
        // the error page shown.
        EXPECT_FALSE(ctrl.Navigate(c.url.c_str()));
        // An ASSERT, because the next lines index the first entry.
        ASSERT_EQ(host.errors.size(), 1u) << c.url;
        EXPECT_EQ(host.errors[0].first, c.url);
        EXPECT_EQ(host.errors[0].second, c.status) << c.url;
        EXPECT_EQ(ctrl.GetTitle(), L"页A") << "a cancelled error page replaced the page";
        host.cancelErrors = FALSE;
        EXPECT_TRUE(ctrl.Navigate(c.url.c_str()));
        EXPECT_EQ(ctrl.GetTitle(), L"无法显示网页");
    }
}

TEST_F(HtmlCtrlTest, LargerTextSizesMakeTheFirstLineTaller)
{
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    int heights[2] = {};
    for (int i = 0; i < 2; ++i) {
        // The smallest size, then the largest. The layout is read straight afterwards with no
        // message handled in between, so it must already reflect the new size.
        ctrl.SetZoom(i == 0 ? 0 : 4);
        ASSERT_FALSE(ctrl.GetLayout().empty());
        heights[i] = ctrl.GetLayout().front().rect.Height();
    }
    EXPECT_GT(heights[1], heights[0]);
    // A size above the range is brought down to its upper end, 4, and not refused.
    ctrl.SetZoom(9);
    EXPECT_EQ(ctrl.GetZoom(), 4);
}

TEST_F(HtmlCtrlTest, SpanningCellsAreFramedAcrossTheirColumns)
{
    Write(folder + "c.htm", "<table border=1><tr><td colspan=2>a</td><td>b</td></tr><tr><td>c</td></tr></table>");
    ASSERT_TRUE(ctrl.Navigate((folder + "c.htm").c_str()));
    std::vector<CRect> frames;
    for (const HtmlPlaced& placed : ctrl.GetLayout())
        if (placed.frame)
            frames.push_back(placed.rect);
    // Row 0: the spanning cell and one; row 1: its cell and two empty columns.
    ASSERT_EQ(frames.size(), 5u);
    // Neighbouring frames share a one-pixel border, so a column's step is the frame width less 1.
    // If the step were 30, a single cell would be 31 wide and the spanning one 61, and 61 - 1 = 2
    // * 30.
    const int column = frames[1].Width() - 1;
    EXPECT_EQ(frames[0].Width() - 1, 2 * column);
    EXPECT_EQ(frames[1].left, frames[0].right - 1);
    EXPECT_EQ(frames[2].Width() - 1, column);
    // The empty columns that fill up row 1 bring its last frame to the same right edge as row 0.
    EXPECT_EQ(frames[4].right, frames[1].right);
}

TEST_F(HtmlCtrlTest, SaveAsWritesThePagesBytes)
{
    // The entity, the unclosed paragraph and the CRLF would all come out changed if the page were
    // written from its parsed form or in text mode; an exact match means the loaded bytes were
    // kept.
    const std::string bytes = "<title>页C</title><p>C &amp; D\r\n";
    Write(folder + "c.htm", bytes);
    ASSERT_TRUE(ctrl.Navigate((folder + "c.htm").c_str()));
    ASSERT_TRUE(ctrl.SaveAs(Wide(folder + "saved.htm")));
    std::ifstream in(folder + "saved.htm", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, bytes);
    // No file with the .saving suffix may be left beside the saved one.
    EXPECT_EQ(::GetFileAttributesA((folder + "saved.htm.saving").c_str()), INVALID_FILE_ATTRIBUTES);
    // Missing folders are not created; the save reports FALSE.
    EXPECT_FALSE(ctrl.SaveAs(Wide(folder + "no\\such\\folder\\x.htm")));
}

TEST_F(HtmlCtrlTest, ResourceAddressesShowTheModulesHtmlResource)
{
    wchar_t exe[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // The test program itself is the module, so it must be linked with an HTML resource numbered
    // 101 that has this title and text, and with none numbered 102.
    ASSERT_TRUE(ctrl.Navigate((L"res://" + std::wstring(exe) + L"/101").c_str()));
    EXPECT_EQ(ctrl.GetTitle(), L"resource page");
    EXPECT_NE(ctrl.GetDocument().PlainText().find(L"from the test"), std::wstring::npos);
    host.errors.clear();
    ctrl.Navigate((L"res://" + std::wstring(exe) + L"/102").c_str());
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0].second, kHtmlErrorNotFound);
}

TEST_F(HtmlCtrlTest, WebArchivesShowTheirHtmlPart)
{
    // Two transfer encodings that must lead to the same title and text. In the quoted-printable
    // body =3D stands for an equals sign, and an equals sign at the end of a line joins it to the
    // next, so the paragraph reads a=b c.
    const struct {
        const char* encoding;
        const char* body;
    } cases[] = {{"quoted-printable", "<title>MHT</title><p>a=3Db =\r\nc</p>"},
                 {"base64", "PHRpdGxlPk1IVDwvdGl0bGU+PHA+YT1iIGM8L3A+"}};
    for (const auto& c : cases) {
        // The picture part comes first, so the HTML part has to be found by its content type and
        // not by position. The boundary is given on a folded header line, and each delimiter in
        // the body puts two more dashes before it.
        Write(folder + "page.mht", std::string("MIME-Version: 1.0\r\nContent-Type: multipart/related;\r\n"
                                               "\tboundary=\"----=_B\"\r\n\r\n------=_B\r\n"
                                               "Content-Type: image/gif\r\n\r\nGIF89a\r\n------=_B\r\n"
                                               "Content-Type: text/html; charset=\"gb2312\"\r\n"
                                               "Content-Transfer-Encoding: ") +
                                       c.encoding + "\r\n\r\n" + c.body + "\r\n------=_B--\r\n");
        ASSERT_TRUE(ctrl.Navigate((folder + "page.mht").c_str()));
        EXPECT_EQ(ctrl.GetTitle(), L"MHT") << c.encoding;
        EXPECT_EQ(ctrl.GetDocument().PlainText(), L"a=b c\n") << c.encoding;
    }
}

TEST_F(HtmlCtrlTest, LinksNameTheirDocumentAsOriginAndTheStatusText)
{
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    // The program asked for this page, so the origin is empty, not null.
    EXPECT_EQ(host.origins.back(), L"");
    for (const HtmlPlaced& placed : ctrl.GetLayout())
        if (placed.link == 0) {
            const CPoint c = placed.rect.CenterPoint();
            ctrl.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
            break;
        }
    ASSERT_FALSE(host.statusTexts.empty());
    EXPECT_EQ(host.statusTexts.back(), Wide(folder + "sub\\b.htm"));
    // A point near the lower right corner, away from the page's few pieces: leaving the link must
    // clear the status text with an empty one.
    ctrl.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(395, 295));
    EXPECT_EQ(host.statusTexts.back(), L"");
    ClickLink(0);
    EXPECT_EQ(host.origins.back(), Wide(folder + "a.htm"));
}

TEST_F(HtmlCtrlTest, AFormSentByEnterAnnouncesItsPairsWithThePageAsOrigin)
{
    Write(folder + "c.htm", "<title>表单</title><form action=\"a.htm\" method=\"get\">"
                            "<input type=text name=user size=10><input type=password name=password>"
                            "<input type=hidden name=h value=''><input type=checkbox name=c value=1>"
                            "<select name=dept><option value=1>一部<option value=2 selected>二部</select>"
                            "<input type=submit value=OK></form>");
    ASSERT_TRUE(ctrl.Navigate((folder + "c.htm").c_str()));
    // The hidden field counts as a field too: user, password, h, c, dept and the button.
    ASSERT_EQ(ctrl.GetDocument().fields.size(), 6u);
    // Finds a field by its type through the layout, so the tests click where the field was really
    // placed.
    auto centre = [&](const wchar_t* type) {
        for (const HtmlPlaced& placed : ctrl.GetLayout())
            if (placed.field >= 0 && ctrl.GetDocument().fields[placed.field].type == type)
                return placed.rect.CenterPoint();
        ADD_FAILURE() << "no field";
        return CPoint();
    };
    EXPECT_EQ(ctrl.InputTypeAt(centre(L"password")), L"password");
    EXPECT_EQ(ctrl.InputTypeAt(CPoint(395, 295)), L"");
    ASSERT_TRUE(ctrl.SetFieldValue(L"user", L"中"));
    const CPoint password = centre(L"password");
    ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(password.x, password.y));
    ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(password.x, password.y));
    EXPECT_EQ(ctrl.FocusedInputType(), L"password");
    // The backspace removes the y, so x alone remains.
    for (UINT c : {UINT('y'), UINT(VK_BACK), UINT('x')})
        ctrl.SendMessage(WM_CHAR, c, 1);
    // The password shows masked.
    bool masked = false;
    // The document holds the typed character itself, which is also what gets sent below.
    for (const HtmlField& f : ctrl.GetDocument().fields)
        masked = masked || (f.type == L"password" && f.value == L"x");
    EXPECT_TRUE(masked);
    const size_t before = host.urls.size();
    ctrl.SendMessage(WM_CHAR, VK_RETURN, 1);
    ASSERT_EQ(host.urls.size(), before + 1);
    const std::wstring sent = host.urls.back();
    // The user name goes as its GBK bytes D6 D0. The empty h keeps its name and equals sign, the
    // unchecked c is left out, dept sends the value of the selected option and not its label, and
    // the button adds nothing because it has no name.
    const std::wstring expected = L"a.htm?user=%D6%D0&password=x&h=&dept=2";
    // Guards the subtraction below: with a shorter address it would wrap round and substr would
    // throw. The end alone is compared, as the folder in front differs between runs.
    ASSERT_GE(sent.size(), expected.size());
    EXPECT_EQ(sent.substr(sent.size() - expected.size()), expected) << sent;
    EXPECT_EQ(host.origins.back(), Wide(folder + "c.htm"));
    // The query does not get in the way of opening the local file.
    EXPECT_EQ(ctrl.GetTitle(), L"页A");
}

TEST_F(HtmlCtrlTest, FormPairsAreEncodedAsABrowserDoes)
{
    const struct {
        std::vector<std::pair<std::wstring, std::wstring>> pairs;
        const wchar_t* query;
    } cases[] = {
        {{{L"a", L"b c"}}, L"a=b+c"},
        {{{L"q", L"中&=?/%"}, {L"x", L""}}, L"q=%D6%D0%26%3D%3F%2F%25&x="},
        {{{L"k", L"A-z_0.9*~"}}, L"k=A-z_0.9*%7E"},
        {{}, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHtmlCtrl::EncodeFormPairs(c.pairs), c.query);
}

TEST_F(HtmlCtrlTest, ScriptAddressesNeverReachTheLayout)
{
    Write(folder + "c.htm", "<title>s</title><a href=\"javascript:alert(1)\">j</a><a href=' VBScript:x'>v</a>"
                            "<a href=\"data:text/html,x\">d</a><img src=\"data:image/png;base64,AA\">"
                            "<a href=\"b.htm\" onclick=\"x()\">ok</a><script>document.write('s')</script>"
                            "<iframe src=x.htm>f</iframe><object>o</object>");
    ASSERT_TRUE(ctrl.Navigate((folder + "c.htm").c_str()));
    // Of the four anchors the first three are dropped, including the one with a leading space and
    // mixed case; the onclick attribute does not cost the last one its link.
    ASSERT_EQ(ctrl.GetDocument().links.size(), 1u);
    EXPECT_EQ(ctrl.GetDocument().links[0].href, L"b.htm");
    // The picture keeps its entry but loses its address, so image indexes still match the page.
    EXPECT_EQ(ctrl.GetDocument().images[0].src, L"");
    // These characters occur in the script's source alone, so finding them would mean that the
    // script was taken for text.
    EXPECT_EQ(ctrl.GetDocument().PlainText().find(L"s')"), std::wstring::npos);
}

// Seeded random pages (forms, entities, broken tags, archives) shown, clicked and typed into:
// no trap, and every placed piece names something of its page.
TEST_F(HtmlCtrlTest, RandomPagesShowClickAndTypeWithinBounds)
{
    const std::string seeds[] = {
        "<form action=a.htm><input name=u value='&lt;x'><input type=password name=p><select name=s>"
        "<option value=1>a<option selected>b</select><textarea name=t>x</textarea><input type=submit></form>"
        "<a href='sub/b.htm' target=w>b</a><table border=1><tr><td><input type=checkbox name=c>",
        "MIME-Version: 1.0\r\nContent-Type: multipart/related; boundary=\"B\"\r\n\r\n--B\r\n"
        "Content-Type: text/html\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
        "<p>a=3D<form><input name=q></form>\r\n--B--\r\n"};
    const char alphabet[] = "<>/=\"'&#;abtdrlihp xform=3D-\r\n";
    // A fixed seed makes each run produce the same pages, so the round number in a failure message
    // is enough to repeat it.
    std::mt19937 rng(20261230);
    for (int round = 0; round < 300; ++round) {
        // Even rounds damage the form page, odd rounds the archive.
        std::string page = seeds[round % 2];
        const int edits = 1 + static_cast<int>(rng() % 8);
        // One to eight characters are overwritten, so the length stays the same. The - 1 leaves
        // out the literal's terminator, so no null character is put in.
        for (int e = 0; e < edits; ++e)
            page[rng() % page.size()] = alphabet[rng() % (sizeof(alphabet) - 1)];
        const std::string name = round % 2 == 0 ? "c.htm" : "page.mht";
        Write(folder + name, page);
        ctrl.Navigate((folder + name).c_str());
        for (int k = 0; k < 4; ++k) {
            const LPARAM at = MAKELPARAM(rng() % 400, rng() % 300);
            ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
            ctrl.SendMessage(WM_LBUTTONUP, 0, at);
            // Types an x, a backspace or a return; the return may send a form and so change the
            // page.
            ctrl.SendMessage(WM_CHAR, "x\b\r"[rng() % 3], 1);
        }
        // Fetched after the clicks, since one of them may have navigated; the layout and the
        // document must be of the same page.
        const CHtmlDocument& doc = ctrl.GetDocument();
        for (const HtmlPlaced& placed : ctrl.GetLayout()) {
            // A piece that is no field or link has a negative index and passes. The size is cast
            // to int because an unsigned comparison would turn -1 into a huge number.
            EXPECT_LT(placed.field, static_cast<int>(doc.fields.size())) << round;
            EXPECT_LT(placed.link, static_cast<int>(doc.links.size())) << round;
        }
        // Paints at once if anything is waiting to be redrawn, so drawing is tried on the damaged
        // page too.
        ctrl.UpdateWindow();
    }
}

TEST(HtmlCtrlPaths, LocalAddresses)
{
    // The %20 is decoded, the fragment is dropped and the slashes are turned. The next case shows
    // that a query goes the same way.
    EXPECT_EQ(CHtmlCtrl::LocalPath(L"file:///C:/pages/a%20b.htm#x"), L"C:\\pages\\a b.htm");
    EXPECT_EQ(CHtmlCtrl::LocalPath(L"C:/pages/a.htm?q=1"), L"C:\\pages\\a.htm");
    // An empty path means not a local file: a web address, a share, a file address with a host,
    // and a relative name without a drive.
    EXPECT_EQ(CHtmlCtrl::LocalPath(L"http://host/a.htm"), L"");
    EXPECT_EQ(CHtmlCtrl::LocalPath(L"\\\\host\\share\\a.htm"), L"");
    EXPECT_EQ(CHtmlCtrl::LocalPath(L"file://host/share/a.htm"), L"");
    EXPECT_EQ(CHtmlCtrl::LocalPath(L"a.htm"), L"");
}

}  // namespace

namespace {

// A control that keeps the commands of its "app:" links.
class AppCmdCtrl : public CHtmlCtrl {
public:
    // Receives what follows the colon, so a bare app: arrives as an empty command.
    void OnAppCmd(const std::wstring& command) override { commands.push_back(command); }
    std::vector<std::wstring> commands;
};

TEST_F(HtmlCtrlTest, AppAddressesCallTheHookAndAreNeverNavigated)
{
    AppCmdCtrl app;
    // A second control under the same host, with an id of its own. Its creation and first page are
    // announced there as well, so the count to compare with is taken after both.
    ASSERT_TRUE(app.Create(CRect(0, 0, 200, 100), &host, 0xE901));
    ASSERT_TRUE(app.Navigate((folder + "a.htm").c_str()));
    const std::wstring shown = app.GetLocationUrl();
    const size_t announced = host.urls.size();
    // The scheme is matched without regard to case. FALSE here means that no page was shown, not
    // that the command was lost, as the list below proves.
    EXPECT_FALSE(app.Navigate(L"APP:go"));
    EXPECT_FALSE(app.Navigate(L"app:"));
    EXPECT_EQ(app.commands, (std::vector<std::wstring>{L"go", L""}));
    EXPECT_EQ(host.urls.size(), announced) << "the parent hears of no navigation";
    EXPECT_EQ(app.GetLocationUrl(), shown);
    // The base control's hook does nothing, and navigates nothing either.
    EXPECT_FALSE(ctrl.Navigate(L"app:x"));
    EXPECT_EQ(host.urls.size(), announced);
    // TearDown destroys ctrl alone, so this window is closed here.
    app.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(HtmlCtrlTest, TabStepsThroughTheFormFieldsAndTypedKeysFillThem)
{
    const std::string page = folder + "c.htm";
    HANDLE file = ::CreateFileA(page.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // The fields get the indexes 0 for a, 1 for the hidden h and 2 for p, which the checks below
    // rely on.
    const char html[] = "<form action=\"go.htm\"><input name=\"a\"><input type=\"hidden\" name=\"h\" value=\"1\">"
                        "<input type=\"password\" name=\"p\"></form>";
    DWORD written = 0;
    ::WriteFile(file, html, sizeof html - 1, &written, nullptr);
    ::CloseHandle(file);
    ASSERT_TRUE(ctrl.Navigate((folder + "a.htm").c_str()));
    EXPECT_EQ(ctrl.SendMessage(WM_GETDLGCODE), 0) << "no field: the dialog keeps its keys";
    ASSERT_TRUE(ctrl.Navigate(page.c_str()));
    // With a field on the page the control asks the dialog for the Tab key, which would otherwise
    // move the focus to another control.
    EXPECT_NE(ctrl.SendMessage(WM_GETDLGCODE) & DLGC_WANTTAB, 0);
    ctrl.SendMessage(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(ctrl.GetFocusedField(), 0);
    // Once a field has the focus, the control asks for all keys, so that Enter and the like reach
    // the field and not the dialog.
    EXPECT_NE(ctrl.SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0);
    ctrl.SendMessage(WM_CHAR, 'x');
    ctrl.SendMessage(WM_KEYDOWN, VK_TAB);
    EXPECT_EQ(ctrl.GetFocusedField(), 2) << "the hidden field is skipped";
    ctrl.SendMessage(WM_CHAR, 'y');
    ctrl.SendMessage(WM_KEYDOWN, VK_TAB);
    // From field 2, the last one, Tab wraps to field 0.
    EXPECT_EQ(ctrl.GetFocusedField(), 0) << "and round again";
    // Each character went to the field focused when it was typed, and moving on with Tab kept the
    // values.
    EXPECT_EQ(ctrl.GetDocument().fields[0].value, L"x");
    EXPECT_EQ(ctrl.GetDocument().fields[2].value, L"y");
}

}  // namespace
