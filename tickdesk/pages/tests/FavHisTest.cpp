// The favourites and history window over a temporary folder and a stand-in history: chosen
// shortcuts and entries go to the active page frame as text; its rectangle is kept on close.
// And the shortcut reader over seeded mutated files.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <random>
#include <string>
#include <vector>
#include "formula/engine/DragStockInfo.h"
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pages/UrlShortcut.h"
#include "tickdesk/pages/ZqDialogFavHis.h"
#include "SettingsTestSupport.h"
#include "tickdesk/frame/tests/ScreenCapture.h"

namespace {

// Drives the favourites and history window from outside and reads what it sends to the page frame.
// WriteText seeds shortcut files in a temporary folder, LinkFrame stands as the current page frame
// and stores the addresses it receives, and RecordingFavHis counts refusals instead of showing
// them. Selecting a tree item is what starts the work, so a test selects and then compares the
// links or the refusal count. The frame must be current before an item is selected, and the folder
// must be set before the dialog is created. The UrlShortcut tests at the end call the parser
// directly, without any window.
void WriteText(const std::string& path, const std::string& text)
{
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
    // A fatal assertion leaves only this function, so the calling test goes on without the file.
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    ::WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(file);
}

// A page frame that is only a window; it keeps the addresses handed to it.
class LinkFrame : public CZqChildFrame {
public:
    std::vector<std::string> links;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The cast of lParam to a record comes last: the pointer is read only once the message id,
        // the code 4105 and the same-process check have all matched.
        if (message == GetRegisteredMessageId(kMsgCompileDragData) && wParam == 4105 &&
            AfxCameFromThisProcess(m_hWnd, message, wParam, lParam))
            links.emplace_back(reinterpret_cast<const DragStockInfo*>(lParam)->text);
        // Recorded messages go on to the default procedure too, so the frame class's own handling
        // is never entered.
        return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    }
    // The frame is a member of the fixture, so the end of its window must not delete the object.
    void PostNcDestroy() override {}
};

// The count is reached through a pointer to the fixture because the dialog can be gone while the
// test still reads it.
class RecordingFavHis : public CZqDialogFavHis {
public:
    RecordingFavHis(CZqDialogFavHis** ppHolder, int* pRefused) : CZqDialogFavHis(nullptr, ppHolder), refused(pRefused)
    {
    }
    int* refused;

protected:
    void ShowCannotOpen() override { ++*refused; }
};

// The older entry comes first, so a list showing the newer one on top must have been sorted. The
// newer one has no title and has to be shown by its address.
std::vector<HistoryEntry> StandInHistory()
{
    HistoryEntry older;
    older.url = "http://127.0.0.1/older";
    older.title = "旧";
    older.lastUpdated = 20240101120000.0;
    HistoryEntry newer;
    newer.url = "http://127.0.0.1/newer";
    newer.lastUpdated = 20250101120000.0;
    return {older, newer};
}

class FavHisTest : public ::testing::Test, public ProgramFolderFixture {
protected:
    // The messages are registered before the frame window exists because LinkFrame compares
    // incoming ids with the registered one.
    void SetUp() override
    {
        RegisterProgramMessages();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "page frame", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
        SetCurrentPageFrame(&frame);
        root = folder.Path();
        // The folder path may or may not end in a backslash; stripping it first leaves one
        // separator before "fav" either way.
        if (!root.empty() && root.back() == '\\')
            root.pop_back();
        root += "\\fav";
        ::CreateDirectoryA(root.c_str(), nullptr);
        ::CreateDirectoryA((root + "\\sub").c_str(), nullptr);
        WriteText(root + "\\sub\\a.url", "[InternetShortcut]\r\nURL=http://127.0.0.1/a\r\n");
        // Both keys are present with different addresses, so the one that arrives tells which key
        // won.
        WriteText(root + "\\base.url",
                  "[InternetShortcut]\r\nURL=http://127.0.0.1/plain\r\n[DEFAULT]\r\nBASEURL=http://127.0.0.1/base\r\n");
        WriteText(root + "\\empty.url", "[InternetShortcut]\r\n");
        // The address is 17 characters plus 300, 317 in all, more than the drag record takes.
        WriteText(root + "\\long.url", "[InternetShortcut]\r\nURL=http://127.0.0.1/" + std::string(300, 'x') + "\r\n");
    }
    // The dialog goes first, while the history source and the frame it uses are still set. The
    // frame stops being current before its window is destroyed.
    void TearDown() override
    {
        if (dialog != nullptr)
            dialog->DestroyWindow();
        SetHistorySource(nullptr);
        SetCurrentPageFrame(nullptr);
        frame.DestroyWindow();
    }
    void Open()
    {
        // The dialog receives the address of the fixture's own pointer and clears it on closing.
        // That null is how Close and TearDown know it has gone.
        dialog = new RecordingFavHis(&dialog, &refused);
        // Set before Create, so the tree lists the temporary folder by the time Open returns.
        dialog->m_folder = root.c_str();
        ASSERT_TRUE(dialog->Create(kFavHisDialog, nullptr));
        dialog->ShowWindow(SW_SHOWNOACTIVATE);
    }
    // The dialog's close posts its cancel.
    void Close()
    {
        dialog->SendMessage(WM_CLOSE);
        MSG msg;
        // At most 50 rounds of about 10 ms each: a dialog that stays open fails the caller's check
        // on the pointer instead of hanging the run.
        for (int i = 0; i < 50 && dialog != nullptr; ++i) {
            while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            ::Sleep(10);
        }
    }
    // Looks at the direct children of one parent only and compares the whole text; nullptr when
    // none matches, which Select then reports.
    HTREEITEM Child(HTREEITEM parent, const char* text)
    {
        CZqDirTreeCtrl& tree = dialog->GetTree();
        for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item) == text)
                return item;
        return nullptr;
    }
    // The tree sends its selection notification during SelectItem, so the results can be read
    // straight afterwards. Selecting the item already selected would notify nobody.
    void Select(HTREEITEM item)
    {
        ASSERT_NE(item, nullptr);
        dialog->GetTree().SelectItem(item);
    }

    LinkFrame frame;
    std::string root;
    CZqDialogFavHis* dialog = nullptr;
    int refused = 0;
};

}  // namespace

TEST_F(FavHisTest, ShortcutsOpenTheirAddressInTheActivePageFrame)
{
    Open();
    ASSERT_EQ(dialog->GetTree().GetParent(), dialog);
    ASSERT_NE(Child(TVI_ROOT, "sub"), nullptr) << dialog->GetTree().GetCount() << " " << root << " "
                                                << dialog->GetTree().GetLastError().GetString();
    Select(Child(TVI_ROOT, "base"));
    EXPECT_EQ(frame.links, (std::vector<std::string>{"http://127.0.0.1/base"})) << "BASEURL before URL";
    Select(Child(TVI_ROOT, "empty"));
    EXPECT_EQ(refused, 1);
    Select(Child(TVI_ROOT, "long"));
    EXPECT_EQ(refused, 2) << "an address the drag record would cut is refused";
    // Neither refused shortcut reached the frame: the one link is still that of "base".
    EXPECT_EQ(frame.links.size(), 1u);
    // A folder opens; its shortcut opens its own address.
    const HTREEITEM sub = Child(TVI_ROOT, "sub");
    Select(sub);
    Select(Child(sub, "a"));
    ASSERT_FALSE(frame.links.empty());
    // Only the last link is compared; the test leaves open whether selecting the folder itself
    // sent anything.
    EXPECT_EQ(frame.links.back(), "http://127.0.0.1/a");

    // The history: newest first, an entry without title by its address; choosing opens it.
    SetHistorySource(&StandInHistory);
    // Sent, not posted, so the tree is already refilled when the call returns. Item handles from
    // the previous list are not used again after a switch.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kFavHisHistory, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(dialog->m_hWnd, kFavHisHistory)));
    CZqDirTreeCtrl& tree = dialog->GetTree();
    EXPECT_EQ(tree.mode, 1);
    const HTREEITEM first = tree.GetChildItem(TVI_ROOT);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(tree.GetItemText(first).GetString()), "http://127.0.0.1/newer");
    EXPECT_EQ(std::string(tree.GetItemText(tree.GetNextSiblingItem(first)).GetString()), "旧");
    // Emptied so that the next comparison covers the history choice alone.
    frame.links.clear();
    Select(tree.GetNextSiblingItem(first));
    // The entry is listed under its title, yet what is sent is its address.
    EXPECT_EQ(frame.links, (std::vector<std::string>{"http://127.0.0.1/older"}));
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kFavHisFavorites, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(dialog->m_hWnd, kFavHisFavorites)));
    EXPECT_EQ(tree.mode, 0);
    EXPECT_NE(Child(TVI_ROOT, "sub"), nullptr);

    // Without a browser parent the two browser buttons do nothing.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kFavHisOrganize, BN_CLICKED), 0);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(kFavHisInternetOptions, BN_CLICKED), 0);
    EXPECT_TRUE(::IsWindow(dialog->m_hWnd));
}

TEST_F(FavHisTest, ClosingKeepsTheRectangleUnlessMinimised)
{
    Open();
    // Placed by the defaults.
    CRect placed;
    dialog->GetWindowRect(&placed);
    // With no stored rectangle the window is 250 wide and 300 high.
    EXPECT_EQ(placed, CRect(400, 200, 650, 500));
    CRect tree;
    dialog->GetTree().GetWindowRect(&tree);
    CRect client;
    dialog->GetClientRect(&client);
    EXPECT_EQ(tree.Width(), client.Width() - 1);
    // Position and size here, but the profile keeps edges: 50 + 300 gives right 350 and 60 + 340
    // gives bottom 400.
    dialog->MoveWindow(50, 60, 300, 340, TRUE);
    Close();
    EXPECT_EQ(dialog, nullptr) << "the holder is cleared";
    EXPECT_EQ(Profile("Favorite", "NormalLeft"), "50");
    EXPECT_EQ(Profile("Favorite", "NormalTop"), "60");
    EXPECT_EQ(Profile("Favorite", "NormalRight"), "350");
    EXPECT_EQ(Profile("Favorite", "NormalBottom"), "400");

    Open();
    CRect again;
    dialog->GetWindowRect(&again);
    // The second dialog is a new object, so this rectangle can only have come from the profile.
    EXPECT_EQ(again, CRect(50, 60, 350, 400));
    ::WritePrivateProfileStringA("Favorite", nullptr, nullptr, profile.c_str());
    // The whole section was deleted just before, so "(none)" below proves that closing while
    // minimised wrote nothing, not that old values survived.
    dialog->ShowWindow(SW_MINIMIZE);
    Close();
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(Profile("Favorite", "NormalLeft"), "(none)");
}

TEST(UrlShortcut, KeysSectionsAndBounds)
{
    // Section and key names match in any case, quotes and outer blanks are dropped, and an empty
    // BASEURL falls through to URL. An address that is too long or holds a control character gives
    // nothing at all rather than a cut text. The literal with \x01 is split in two because the
    // following b would otherwise be read as part of the hex escape.
    struct Case {
        std::string text;
        std::string url;
    } cases[] = {
        {"[InternetShortcut]\r\nURL=http://h/a\r\n", "http://h/a"},
        {"[internetshortcut]\nurl = \"http://h/q\" \n", "http://h/q"},
        {"[DEFAULT]\r\nBASEURL=http://h/base\r\n[InternetShortcut]\r\nURL=http://h/a\r\n", "http://h/base"},
        {"[DEFAULT]\r\nBASEURL=\r\n[InternetShortcut]\r\nURL=http://h/a\r\n", "http://h/a"},
        {"[Other]\r\nURL=http://h/x\r\n", ""},
        {"URL=http://h/nosection\r\n", ""},
        {"[InternetShortcut]\r\nURL=http://h/" + std::string(kUrlShortcutMaxUrl, 'x') + "\r\n", ""},
        {"[InternetShortcut]\r\nURL=http://h/a\x01" "b\r\n", ""},
        {"[InternetShortcut", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(ParseUrlShortcut(c.text.data(), c.text.size()).GetString()), c.url) << c.text;

    MarketTempFolder folder;
    const std::string big = folder.Path() + "\\big.url";
    // The 36 bytes of valid shortcut come on top of the full limit in spaces, so only the size can
    // be the reason for an empty result.
    WriteText(big, "[InternetShortcut]\r\nURL=http://h/a\r\n" + std::string(kUrlShortcutMaxFileBytes, ' '));
    EXPECT_TRUE(ReadUrlShortcut(big.c_str()).IsEmpty()) << "an oversized file is not read";
    const std::string fits = folder.Path() + "\\fits.url";
    WriteText(fits, "[InternetShortcut]\r\nURL=http://h/a\r\n");
    EXPECT_STREQ(ReadUrlShortcut(fits.c_str()), "http://h/a");
    // A missing file gives the same empty text as a refused one; the caller cannot tell them
    // apart.
    EXPECT_TRUE(ReadUrlShortcut((folder.Path() + "\\missing.url").c_str()).IsEmpty());
}

TEST(UrlShortcut, MutatedFilesGiveATextOfTheFileOrNothing)
{
    // A fixed seed repeats the same edits on each run, so a failing round can be reproduced.
    std::mt19937 random(130);
    const std::string seed = "[DEFAULT]\r\nBASEURL=http://h/base\r\n[InternetShortcut]\r\nURL=http://h/a\r\nIconIndex=1\r\n";
    const char alphabet[] = "[]=\"\r\n \tURLBASEDEFAULTInternetShortcut";
    for (int round = 0; round < 5000; ++round) {
        std::string bytes = seed;
        const int edits = 1 + static_cast<int>(random() % 8);
        // Eight edits of six erased bytes take at most 48 of the seed's 83, so the modulo below
        // never meets a zero size.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const size_t at = random() % bytes.size();
            switch (random() % 3) {
            // Half of the replacements are arbitrary bytes, half come from the format's own
            // characters; the minus one keeps the literal's terminator out.
            case 0: bytes[at] = random() % 2 ? static_cast<char>(random()) : alphabet[random() % (sizeof alphabet - 1)]; break;
            case 1: bytes.erase(at, 1 + random() % 6); break;
            // Every hundredth round may insert up to 3000 equal characters, to reach the length
            // limits; other rounds insert at most five.
            default: bytes.insert(at, std::string(1 + random() % (round % 100 == 0 ? 3000 : 5), alphabet[random() % 10]));
            }
        }
        // Read from a block with nothing after it, so a read past shows.
        std::vector<char> exact(bytes.begin(), bytes.end());
        const CString url = ParseUrlShortcut(exact.data(), exact.size());
        if (url.IsEmpty())
            continue;
        ASSERT_LE(url.GetLength(), kUrlShortcutMaxUrl);
        // Trimming is allowed, altering is not: the address must occur unbroken in the mutated
        // bytes.
        ASSERT_NE(bytes.find(url.GetString()), std::string::npos) << "the address is text of the file";
        // Without the unsigned cast, bytes from 0x80 up would be negative and fail the comparison.
        for (int i = 0; i < url.GetLength(); ++i)
            ASSERT_GE(static_cast<unsigned char>(url[i]), 0x20);
    }
}

// For a person: the window over the temporary folder, its sub-folder open.
TEST_F(FavHisTest, ScreenShowsTheFavourites)
{
    Open();
    dialog->MoveWindow(120, 80, 260, 360, TRUE);
    const HTREEITEM sub = Child(TVI_ROOT, "sub");
    ASSERT_NE(sub, nullptr);
    dialog->GetTree().Expand(sub, TVE_EXPAND);
    // Topmost, so that no ordinary window covers the dialog in the picture.
    dialog->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    PumpMessagesFor(700);
    // Checks only that the picture was saved; its content is left to the viewer.
    EXPECT_TRUE(SaveScreen("favourites_dialog.bmp"));
}
