// The HTML command dialog: its 添加账户 tab showing the form of resource 10045, the form's
// submission turned into the add-account request (and never navigated or kept), the field
// checks, and the answers whose files it writes.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "platform/html/HtmlCtrl.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/info/InfoCommandPackets.h"
#include "tickdesk/info/ZqHtmlDlg.h"
#include "tickdesk/info/ZqHtmlView.h"
#include "tickdesk/pages/ZqBrowseWnd.h"

namespace {

// These lists sit at file scope because the hooks are plain functions with no fixture to reach.
// They outlive each test, so SetUp empties them.
std::vector<std::vector<uint8_t>> g_sent;
std::vector<std::string> g_prompts;

// Stands in for the real sender: the bytes are copied, so a test can still read them after the
// call that sent them has returned.
void Record(const void* packet, int length)
{
    const auto* bytes = static_cast<const uint8_t*>(packet);
    g_sent.emplace_back(bytes, bytes + length);
}

void Answer(const CString& text) { g_prompts.emplace_back(text.GetString()); }

// Returns the position of the first match in the document's field list, or -1. An empty name asks
// for the submit button: it matches a field of type submit, and also one that has no name at all.
int FieldIndex(const CHtmlCtrl& control, const wchar_t* name)
{
    const auto& fields = control.GetDocument().fields;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == name || (name[0] == L'\0' && fields[i].type == L"submit"))
            return static_cast<int>(i);
    return -1;
}

class ZqHtmlDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Answer files are written relative to this folder, so each test writes into its own
        // temporary folder instead of the real program's.
        SetModuleFolder(folder.Path().c_str());
        ::CreateDirectoryA(GetFolderPath(kFolderSelfTemp), nullptr);
        g_sent.clear();
        g_prompts.clear();
        SetInfoCommandSender(&Record);
        SetHtmlDlgPrompt(&Answer);
    }
    void TearDown() override
    {
        // The dialog is a single shared instance that ShowHtmlDialog hands out again, so one left
        // open would carry its page and view into the next test. It goes first, while the hooks
        // and the module folder are still set.
        if (CZqHtmlDlg* dialog = CZqHtmlDlg::Single())
            dialog->DestroyWindow();
        SetInfoCommandSender(nullptr);
        SetHtmlDlgPrompt(nullptr);
        SetModuleFolder("");
    }
    MarketTempFolder folder;
};

TEST_F(ZqHtmlDlgTest, TheAddAccountFormSendsItsRequestAndKeepsNoCopy)
{
    CZqHtmlDlg* dialog = ShowHtmlDialog(SW_SHOWNORMAL);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ShowHtmlDialog(SW_SHOWNORMAL), dialog) << "one dialog";
    ASSERT_EQ(dialog->GetTab().GetItemCount(), 1);
    char label[32] = {};
    TCITEMA tab = {};
    tab.mask = TCIF_TEXT;
    tab.pszText = label;
    // The control copies the text into the caller's buffer, so its size must be given; with char
    // elements, sizeof is also the character count.
    tab.cchTextMax = sizeof label;
    dialog->GetTab().GetItem(0, &tab);
    EXPECT_STREQ(label, "添加账户");
    ASSERT_NE(dialog->GetView(), nullptr);
    EXPECT_NE(dialog->GetView()->GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    CHtmlCtrl* control = dialog->GetView()->GetBrowserControl();
    ASSERT_NE(control, nullptr);
    const std::wstring page = control->GetLocationUrl();
    EXPECT_EQ(page.substr(0, 6), L"res://");
    EXPECT_EQ(page.substr(page.size() - 6), L"/10045");
    EXPECT_EQ(dialog->GetView()->GetPageTitle(), CString("添加账户"));
    // The view lies under the tab's row.
    const CRect viewRect = dialog->GetViewRect();
    EXPECT_GT(viewRect.top, 2);

    ASSERT_TRUE(control->SetFieldValue(L"user", L"demo"));
    ASSERT_TRUE(control->SetFieldValue(L"password", L"s3cret"));
    ASSERT_TRUE(control->SetFieldValue(L"checkpassword", L"other"));
    // An empty name finds the submit button; the index serves both submissions below.
    const int submit = FieldIndex(*control, L"");
    ASSERT_GE(submit, 0);
    control->SubmitForm(0, submit);
    EXPECT_TRUE(g_sent.empty()) << "a failed check sends nothing";
    EXPECT_EQ(g_prompts, std::vector<std::string>{"密码不一致，请重新输入密码！"});
    // The failed check empties both password fields but leaves the user name, so only these two
    // are filled again before the second try, which still sends "demo".
    EXPECT_TRUE(control->GetDocument().fields[FieldIndex(*control, L"password")].value.empty());
    EXPECT_TRUE(control->GetDocument().fields[FieldIndex(*control, L"checkpassword")].value.empty());

    control->SetFieldValue(L"password", L"s3cret");
    control->SetFieldValue(L"checkpassword", L"s3cret");
    control->SubmitForm(0, submit);
    ASSERT_EQ(g_sent.size(), 1u);
    // The size is settled before the copy below, which reads sizeof request bytes from the packet.
    ASSERT_EQ(g_sent[0].size(), 190u);
    AddUserRequest request;
    std::memcpy(&request, g_sent[0].data(), sizeof request);
    EXPECT_EQ(request.type, 0x0B30);
    EXPECT_EQ(request.department, 1);
    EXPECT_STREQ(request.user, "demo");
    EXPECT_STREQ(request.password, "s3cret") << "the peer's format keeps the password";
    EXPECT_EQ(request.limit, 1);
    EXPECT_EQ(request.overtime, 5);
    // The submission was never navigated, kept in the history or left in the relay.
    EXPECT_EQ(control->GetLocationUrl(), page);
    EXPECT_FALSE(control->CanGoBack());
    EXPECT_EQ(GetBrowseRelayState().lastUrl.Find("s3cret"), -1);
}

TEST_F(ZqHtmlDlgTest, ExpressLinksOfTheViewSendTheirBlock)
{
    CZqHtmlDlg* dialog = ShowHtmlDialog(SW_SHOWNORMAL);
    ASSERT_NE(dialog, nullptr);
    // The link of an own page: taken by the view's filter, not navigated.
    ASSERT_FALSE(dialog->GetView()->Navigate("http://h/info/Info.dll?VelExpressCommandBBCC"));
    ASSERT_EQ(g_sent.size(), 1u);
    EXPECT_EQ(g_sent[0].size(), 540u);
    EXPECT_EQ(g_sent[0][0], 9);
    EXPECT_EQ(g_sent[0][16], 1);
    // The letters after the command come out as one byte per pair: BB gives 0x11 and CC gives
    // 0x22.
    EXPECT_EQ(g_sent[0][20], 0x11);
    EXPECT_EQ(g_sent[0][21], 0x22);
}

// An answer of the type with its entries (name, bytes).
std::vector<uint8_t> AnswerOf(uint16_t type, const std::vector<std::pair<std::string, std::string>>& entries)
{
    // The header is 20 bytes: the type at offset 0 and the entry count at 16, the rest zero.
    std::vector<uint8_t> packet(20, 0);
    std::memcpy(packet.data(), &type, 2);
    const uint32_t count = static_cast<uint32_t>(entries.size());
    std::memcpy(packet.data() + 16, &count, 4);
    for (const auto& [name, data] : entries) {
        // An entry is a 260-byte name field, a 4-byte length, the data and one closing zero byte.
        // One byte of data therefore makes an entry of 266 bytes.
        std::vector<uint8_t> entry(265 + data.size(), 0);
        // A longer name is cut at 260 bytes and then has no terminator; a shorter one is padded
        // with zeros.
        std::memcpy(entry.data(), name.data(), std::min<size_t>(name.size(), 260));
        const uint32_t length = static_cast<uint32_t>(data.size());
        std::memcpy(entry.data() + 260, &length, 4);
        std::memcpy(entry.data() + 264, data.data(), data.size());
        packet.insert(packet.end(), entry.begin(), entry.end());
    }
    return packet;
}

std::string ReadAll(const std::string& path)
{
    // A missing file gives "(missing)" and an empty one gives "", so a comparison can tell them
    // apart.
    std::string text;
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "(missing)";
    char buffer[256];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with zero bytes, so the count ends the loop, not
    // the return value.
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    ::CloseHandle(file);
    return text;
}

TEST_F(ZqHtmlDlgTest, AnswerFilesAreWrittenOnlyWhereTheyBelong)
{
    CZqHtmlDlg* dialog = ShowHtmlDialog(SW_SHOWNORMAL);
    ASSERT_NE(dialog, nullptr);
    ::CreateDirectoryA(folder.File("sub").c_str(), nullptr);
    // The refused names hold a parent step, a library or script extension, a leading backslash or
    // a drive. Windows drops a trailing dot, so "run.JS." would be created as run.JS, the name
    // looked for below.
    const std::vector<uint8_t> files = AnswerOf(0x0109, {{"a\\..\\x", "1"}, {"b.dll", "2"}, {"\\c.txt", "3"},
                                                         {"d:\\e.txt", "4"}, {"run.JS.", "5"}, {"c.txt", "six"},
                                                         {"sub\\f.txt", "seven"}});
    dialog->TakeInfoAnswer(files.data(), files.size());
    EXPECT_EQ(ReadAll(folder.File("c.txt")), "six");
    EXPECT_EQ(ReadAll(folder.File("sub\\f.txt")), "seven");
    for (const char* refused : {"x", "b.dll", "run.JS", "e.txt"})
        EXPECT_FALSE(MarketTempFolder::Exists(folder.File(refused))) << refused;

    // Type 8: into SelfTemp\ under a safe unique name; the view shows the first.
    const std::vector<uint8_t> staged = AnswerOf(0x0008, {{"x:y", "<p>z</p>"}, {"x:y", "again"}});
    dialog->TakeInfoAnswer(staged.data(), staged.size());
    // File names are appended directly, so this path has to end in a backslash.
    const std::string temp = GetFolderPath(kFolderSelfTemp).GetString();
    EXPECT_EQ(ReadAll(temp + "临时.tmp"), "<p>z</p>");
    // Both entries carry the same name, so the second gets a number instead of overwriting the
    // first.
    EXPECT_EQ(ReadAll(temp + "临时1.tmp"), "again");
    EXPECT_NE(dialog->GetView()->GetBrowserControl()->GetLocationUrl().find(L"SelfTemp"), std::wstring::npos);

    // A short entry stores what came before it and stops.
    std::vector<uint8_t> cut = AnswerOf(0x0009, {{"g.txt", "g"}, {"h.txt", "hhhh"}});
    // The packet shrinks from 555 to 553 bytes, losing the closing zero and the last "h". The
    // second entry still announces four bytes but only three are left, and no partial h.txt may
    // appear.
    cut.resize(cut.size() - 2);
    dialog->TakeInfoAnswer(cut.data(), cut.size());
    EXPECT_EQ(ReadAll(folder.File("g.txt")), "g");
    EXPECT_FALSE(MarketTempFolder::Exists(folder.File("h.txt")));
}

TEST_F(ZqHtmlDlgTest, RandomAndMutatedAnswersWalkSafely)
{
    CZqHtmlDlg* dialog = ShowHtmlDialog(SW_SHOWNORMAL);
    ASSERT_NE(dialog, nullptr);
    // The fixed seed repeats the same packets on every run, so a failing round can be reproduced.
    std::mt19937 random(187);
    const std::vector<uint8_t> good = AnswerOf(0x0009, {{"k.txt", "kk"}, {"l.txt", std::string(40, 'l')}});
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> packet = good;
        if (round % 3 == 0) {
            // Every third round is pure noise of 0 to 599 bytes, which includes the empty packet.
            packet.resize(random() % 600);
            for (uint8_t& b : packet)
                b = static_cast<uint8_t>(random());
        } else {
            // The other rounds overwrite one to six bytes of the valid 592-byte packet, so many
            // still get past the header and reach the entry loop with damaged lengths or names.
            for (int flips = 1 + random() % 6; flips > 0; --flips)
                packet[random() % packet.size()] = static_cast<uint8_t>(random());
            // Cuts to any length from zero to the whole packet. Shrinking a vector keeps its old
            // storage, where a read past the end could go unnoticed; hence the copy below.
            packet.resize(random() % (packet.size() + 1));
        }
        // The mask also catches first bytes such as 0x18. Only rounds divisible by 20 keep theirs,
        // at most 150 of the 3000.
        if (packet.size() >= 2 && (packet[0] & 0x0F) == 8 && round % 20 != 0)
            packet[0] = 9;  // few staged files: each one is a new file in SelfTemp\.
        // Exactly the bytes given: a copy on the heap of that size.
        std::vector<uint8_t> exact(packet);
        // No result is checked per round: a round passes when the call returns. For an empty
        // packet the pointer may be null with size 0.
        dialog->TakeInfoAnswer(exact.data(), exact.size());
    }
    // Whatever the bytes, nothing lands above the program folder.
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    for (const char* name : {"k.txt", "l.txt"})
        EXPECT_FALSE(MarketTempFolder::Exists(std::string(temp) + name)) << name;
}

}  // namespace
