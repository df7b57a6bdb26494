// The right bar's star panel: the rating of the current stock from stockstar.ini, read at every
// paint and written on a code change, and the research summary's address.
#include <gtest/gtest.h>
#include "PageTestApp.h"
#include <random>
#include <string>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/info/DlgHtmlShow.h"
#include "tickdesk/info/StarPanelDialog.h"
#include "tickdesk/tools/DlgShowCang.h"

namespace {

class StarPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeTempFolder("starpanel");
        // ReadRating is given a code and no path, so the folder has to be in place before any
        // rating is read.
        SetModuleFolder(folder.c_str());
        ::CreateDirectoryA((folder + "Setting").c_str(), nullptr);
        // One entry for each case: a code under both prefixes, an empty value with a fallback, a
        // number above five and a value that is no number.
        Ratings("[股票星级评分]\r\nSH600000=4\r\nSZ600000=2\r\nSZ000001=3\r\nSH000001=\r\nSH600007=7\r\nSH600008=x\r\n");
        host = ::CreateWindowA("STATIC", "host", WS_POPUP | WS_VISIBLE, 0, 0, 300, 80, nullptr, nullptr, nullptr, nullptr);
        Current("", "");
    }
    void TearDown() override
    {
        // Tests of the static functions alone never make a panel. Where there is one, its window
        // goes before the object and before the host that is its parent.
        if (panel != nullptr) {
            panel->DestroyWindow();
            delete panel;
        }
        ::DestroyWindow(host);
        Current("", "");
        SetModuleFolder("");
    }
    void Ratings(const std::string& text)
    {
        // Writes the bytes directly, past the profile functions. The all-null profile call after
        // it drops the copy Windows may have cached, so the next read sees the new text.
        FILE* f = std::fopen((folder + "Setting\\stockstar.ini").c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, (folder + "Setting\\stockstar.ini").c_str());
    }
    static void Current(const char* code, const char* name)
    {
        GetPublicData()->m_researchStockCode = code;
        GetPublicData()->m_researchStockName = name;
    }
    std::string Label()
    {
        char text[64] = "";
        ::GetDlgItemTextA(panel->GetSafeHwnd(), kSpecialStars, text, sizeof text);
        return text;
    }
    void Paint()
    {
        // RDW_UPDATENOW paints before the call returns, so the label and the rating can be checked
        // at once.
        panel->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    }
    void Make()
    {
        panel = new CSpecialDialog(CWnd::FromHandle(host));
        ASSERT_TRUE(panel->Create(kSpecialDialog, CWnd::FromHandle(host)));
        panel->ShowWindow(SW_SHOW);
    }
    std::string folder;
    HWND host = nullptr;
    CSpecialDialog* panel = nullptr;
};

TEST_F(StarPanel, RatingsByCodeTheShanghaiEntryFirst)
{
    // A rating above five is returned as read, but its text is a single blank: 7 gives " ". A
    // value that is no number and a missing entry both give 0 and an empty text.
    struct Case { const char* code; int rating; const char* text; } cases[] = {
        {"600000", 4, "★ ★ ★ ★"},  // a Shenzhen stock of that code too: "SH" first
        {"000001", 3, "★ ★ ★"},    // "SH" empty: "SZ"
        {"600007", 7, " "}, {"600008", 0, ""}, {"999999", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSpecialDialog::ReadRating(c.code), c.rating) << c.code;
        EXPECT_EQ(std::string(CSpecialDialog::StarsText(c.rating)), c.text) << c.code;
    }
    EXPECT_EQ(std::string(CSpecialDialog::StarsText(1)), "★");
    EXPECT_EQ(std::string(CSpecialDialog::StarsText(5)), "★ ★ ★ ★ ★");
}

TEST_F(StarPanel, EachPaintReadsTheFileTheLabelChangesOnlyWithTheCode)
{
    Make();
    EXPECT_EQ(Label(), "★");  // the resource text
    EXPECT_NE(panel->GetSummaryWindow(), nullptr);
    EXPECT_FALSE(panel->GetSummaryWindow()->IsWindowVisible());
    ASSERT_NE(panel->GetPositionWindow(), nullptr);
    EXPECT_FALSE(panel->GetPositionWindow()->IsWindowVisible());
    Current("600000", "浦发银行");
    Paint();
    EXPECT_EQ(Label(), "★ ★ ★ ★");
    EXPECT_EQ(panel->GetRating(), 4);
    // The file changes: read again at the paint, the label stays for the same code.
    Ratings("[股票星级评分]\r\nSH600000=1\r\n");
    Paint();
    EXPECT_EQ(panel->GetRating(), 1);
    EXPECT_EQ(Label(), "★ ★ ★ ★");
    // Another code without a rating keeps the label; back to the first code writes it anew.
    Current("999999", "");
    Paint();
    // The code is remembered even though it has no rating. That is why going back to 600000 counts
    // as a change and the label drops from four stars to the one now in the file.
    EXPECT_EQ(panel->GetLastCode(), "999999");
    EXPECT_EQ(Label(), "★ ★ ★ ★");
    Current("600000", "浦发银行");
    Paint();
    EXPECT_EQ(Label(), "★");
    // "仓" shows the position window.
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(kSpecialPosition, BN_CLICKED), 0);
    EXPECT_TRUE(panel->GetPositionWindow()->IsWindowVisible());
}

TEST_F(StarPanel, TheResearchSummaryOfTheCurrentStock)
{
    // The base already ends in a slash, and the address still has only one before "free".
    EXPECT_EQ(std::string(CSpecialDialog::SummaryAddress("https://research.example/", "600000")),
              "https://research.example/free/viewzy/index/stockCode/600000");
    EXPECT_TRUE(CSpecialDialog::SummaryAddress("", "600000").IsEmpty());
    EXPECT_TRUE(CSpecialDialog::SummaryAddress("javascript:alert(1)", "600000").IsEmpty());
    // Six characters long, so the length alone would let it pass; the next case has digits only
    // but is too short.
    EXPECT_TRUE(CSpecialDialog::SummaryAddress("http://r", "60/../").IsEmpty());
    EXPECT_TRUE(CSpecialDialog::SummaryAddress("http://r", "6000").IsEmpty());
    Make();
    // Without a current stock nothing happens.
    panel->OnResearch();
    EXPECT_FALSE(panel->GetSummaryWindow()->IsWindowVisible());
    auto* app = new CWinApp("starpanel");
    // The name is heap memory owned by the application object, so the old one is freed and the new
    // one is a _strdup copy. It must point to the temporary file before the click reads the
    // address from there.
    free(const_cast<char*>(app->m_pszProfileName));
    app->m_pszProfileName = _strdup((folder + "Peltomark.ini").c_str());
    ::WritePrivateProfileStringA("SETURL", "ResearchSummary", "http://127.0.0.1:9", (folder + "Peltomark.ini").c_str());
    Current("600000", "浦发银行");
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(kSpecialResearch, BN_CLICKED), 0);
    CDlgHtmlShow* summary = panel->GetSummaryWindow();
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->IsWindowVisible());
    char caption[64] = "";
    ::GetWindowTextA(summary->GetSafeHwnd(), caption, sizeof caption);
    EXPECT_STREQ(caption, "浦发银行 研究报告摘要");
    // Its window gone, the next click makes a new one.
    summary->DestroyWindow();
    panel->OnResearch();
    ASSERT_NE(panel->GetSummaryWindow(), nullptr);
    EXPECT_TRUE(panel->GetSummaryWindow()->IsWindowVisible());
    panel->GetSummaryWindow()->DestroyWindow();
    // Comes last, after the summary window has been destroyed.
    delete app;
}

TEST_F(StarPanel, RandomRatingFilesReadAsNumbersOnly)
{
    std::mt19937 random(211);
    const std::string base = "[股票星级评分]\r\nSH600000=4\r\nSZ000001=3\r\n";
    for (int round = 0; round < 300; ++round) {
        std::string text = base;
        // Changes about one byte in ten, so brackets, prefixes, equals signs and line ends are hit
        // as well as the digits.
        for (char& c : text)
            if (random() % 10 == 0)
                c = static_cast<char>(random());
        // Adds a run of 0 to 599 nines, to make very long lines.
        text += std::string(static_cast<size_t>(random() % 600), '9');
        Ratings(text);
        for (const char* code : {"600000", "000001"}) {
            const int rating = CSpecialDialog::ReadRating(code);
            EXPECT_GE(rating, 0);
            // Whatever the file holds, the rating has at most three digits.
            EXPECT_LT(rating, 1000);
            // Five stars and four blanks take 14 bytes at two bytes a star and 19 at three, so 24
            // is enough for the longest text.
            EXPECT_LE(CSpecialDialog::StarsText(rating).GetLength(), 24);
        }
    }
}

}  // namespace
