// The special news page: the input it relays from "VEL Comm Data", the information request it
// passes to the main frame, and the close requests it gives a news library that logs them.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>
#include "platform/classlib/FrameWnd.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/info/FeaturedNewsView.h"

namespace {

std::string ProgramFolderOfTests()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::vector<std::string> g_heard;

class RecordingMain : public CFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == GetRegisteredMessageId(kMsgZiXunDataRequest))
            g_heard.push_back("main " + std::to_string(wParam) + " " + std::to_string(lParam));
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class RecordingPage : public CViewSpecial {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN || message == WM_CHAR)
            g_heard.push_back((message == WM_KEYDOWN ? "key " : "char ") + std::to_string(wParam) + " " +
                              std::to_string(lParam));
        return CViewSpecial::WindowProc(message, wParam, lParam);
    }
};

#pragma pack(push, 1)
struct Relayed {
    uint8_t head[6] = {};
    uint32_t message = 0;  // +6
    uint32_t wParam = 0;   // +10
    uint32_t lParam = 0;   // +14
};
#pragma pack(pop)
static_assert(offsetof(Relayed, message) == 6 && offsetof(Relayed, lParam) == 14);

class FeaturedNewsViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        g_heard.clear();
        main = new RecordingMain;
        ASSERT_TRUE(main->Create(NULL, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 400, 300)));
    }
    void TearDown() override
    {
        main->DestroyWindow();
        SetModuleFolder("");
    }
    RecordingPage* MakePage()
    {
        auto* page = new RecordingPage;  // deletes itself with its window
        EXPECT_TRUE(page->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), main, AFX_IDW_PANE_FIRST));
        return page;
    }
    LRESULT Relay(CViewSpecial* page, UINT message, uint32_t w, uint32_t l, bool ownNumber = true)
    {
        Relayed record;
        record.message = message;
        record.wParam = w;
        record.lParam = l;
        const UINT id = GetRegisteredMessageId(kMsgCommData);
        return AfxSendInProcess(page->GetSafeHwnd(), id, ownNumber ? id : id + 1, reinterpret_cast<LPARAM>(&record));
    }
    std::string Log() const { return MarketTempFolder::ReadBytes(folder.Path() + "VelNewsLog.txt"); }
    MarketTempFolder folder;
    RecordingMain* main = nullptr;
};

TEST_F(FeaturedNewsViewTest, EscapeAndCharactersAreRelayedOtherKeysAreNot)
{
    RecordingPage* page = MakePage();
    EXPECT_EQ(page->GetPageTitle(), "");
    EXPECT_EQ(Relay(page, WM_KEYDOWN, VK_ESCAPE, 0x10001), 1);
    EXPECT_EQ(Relay(page, WM_CHAR, 'a', 0x1E0001), 1);
    EXPECT_EQ(Relay(page, WM_KEYDOWN, VK_RETURN, 1), 0);
    EXPECT_EQ(Relay(page, WM_KEYUP, VK_ESCAPE, 1), 0);
    EXPECT_EQ(Relay(page, WM_CHAR, 'b', 1, false), 0);  // not the message's own number
    const UINT id = GetRegisteredMessageId(kMsgCommData);
    EXPECT_EQ(AfxSendInProcess(page->GetSafeHwnd(), id, id, 0), 0);  // no record
    EXPECT_EQ(::SendMessageA(page->GetSafeHwnd(), id, id, 0x1234), 0);  // not through the in-process road
    // The information request goes to the main frame's active frame and answers 0.
    EXPECT_EQ(Relay(page, GetRegisteredMessageId(kMsgZiXunDataRequest), 7, 9), 0);
    const std::vector<std::string> expected = {"key 27 65537", "char 97 1966081", "main 7 9"};
    EXPECT_EQ(g_heard, expected);
    page->DestroyWindow();
}

TEST_F(FeaturedNewsViewTest, APageCloseMakesThreeCloseRequestsOfTheLibrary)
{
    ASSERT_TRUE(::CopyFileA((ProgramFolderOfTests() + "VelNewsDouble.dll").c_str(),
                            (folder.Path() + kNewsLibraryName).c_str(), FALSE));
    RecordingPage* page = MakePage();
    EXPECT_EQ(Log(), "");
    page->DestroyWindow();  // WM_DESTROY, WM_NCDESTROY, the destructor
    EXPECT_EQ(Log(), "size=0 value=2 same=1 third=0\nsize=0 value=2 same=1 third=0\nsize=0 value=2 same=1 third=0\n");
    // Each request freed the library again: the file can go.
    EXPECT_TRUE(::DeleteFileA((folder.Path() + kNewsLibraryName).c_str()));
}

TEST_F(FeaturedNewsViewTest, WithoutTheLibraryThePageClosesAndNothingIsCalled)
{
    RecordingPage* page = MakePage();
    page->DestroyWindow();
    EXPECT_EQ(CViewSpecial::CloseNewsLibrary(), 0);
    EXPECT_EQ(Log(), "");
}

}  // namespace
