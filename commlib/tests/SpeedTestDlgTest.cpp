// The speed test dialog on its own against dead loopback ports: a site whose name leaves the
// list while it is tried completes its channel instead of being tried again and again, a timer
// of a channel the test does not have is ignored, and nothing complete-less is saved.
#include <winsock2.h>
#include <windows.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commlib/SpeedTestDlg.h"
#include "shared/market/CommDataManager.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

uint16_t DeadPort()
{
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    int len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::closesocket(s);
    return ntohs(addr.sin_port);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 15000)
{
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return true;
}

class SpeedTestDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        WSADATA wsa;
        ::WSAStartup(MAKEWORD(2, 2), &wsa);
        savedCommIni = CommDataManager::CommIniPath().GetString();
        savedProgramIni = CommDataManager::ProgramIniPath().GetString();
        commIni = folder.File("Communication.ini");
        CommDataManager::SetSettingsPaths(commIni.c_str(), folder.File("Peltomark.ini").c_str());
        SiteCommonInfo common = {};
        common.mainLogin[0] = 1;
        lstrcpyA(common.currentSite[0], "行情-甲");
        ASSERT_TRUE(settings.WriteSiteCommonInfo(&common, commIni.c_str()));
        for (const char* name : {"行情-甲", "行情-乙"}) {
            ConnectInfo site = {};
            lstrcpyA(site.siteName, name);
            lstrcpyA(site.host, "127.0.0.1");
            site.port = DeadPort();
            ASSERT_TRUE(settings.WriteSiteRecord(name, &site, commIni.c_str()));
        }
    }
    void TearDown() override
    {
        CommDataManager::SetSettingsPaths(savedCommIni.c_str(), savedProgramIni.c_str());
    }
    MarketTempFolder folder;
    std::string commIni, savedCommIni, savedProgramIni;
    CommSiteSettings settings;
};

TEST_F(SpeedTestDialog, ASiteLeavingTheListCompletesItsChannel)
{
    CSpeedTestDlg* dialog = new CSpeedTestDlg(nullptr, nullptr);
    CSpeedTestDlg* owner = dialog;
    delete dialog;
    dialog = new CSpeedTestDlg(nullptr, &owner);
    owner = dialog;
    ASSERT_NE(dialog->m_hWnd, nullptr);
    EXPECT_EQ(dialog->CountTestableSites(1), 2);
    dialog->SetTimeBudget(60);
    dialog->CountAndStart();
    EXPECT_EQ(dialog->State(), 1);
    // 行情-甲 is being tried; its section goes before its result comes.
    ASSERT_TRUE(settings.DeleteSection("行情-甲", commIni.c_str()));
    ASSERT_TRUE(PumpUntil([&] { return dialog->State() == 2; })) << dialog->Results().size() << " results";
    ASSERT_EQ(dialog->Results().size(), 1u) << "the site is not tried again";
    // Refused (4) or, where the refusal is slow, past the wait of 1 s (2).
    const int status = dialog->Results()[0].status;
    EXPECT_TRUE(status == 4 || status == 2) << status;
    EXPECT_EQ(dialog->Pending(), 0);
    EXPECT_TRUE(dialog->IsDone());
    // A timer of a channel the test does not have changes nothing.
    dialog->OnTestTimer(3);
    EXPECT_EQ(dialog->Results().size(), 1u);
    char label[256] = {};
    ::GetDlgItemTextA(dialog->m_hWnd, 11033, label, sizeof label);
    EXPECT_EQ(std::string(label), std::string("测试结束!结果查看下面列表.\n成功:0, 失败:") + (status == 2 ? "1" : "0") +
                                      ", 错误:0, 未测试:0")
        << "status 4 counts in none";
    const std::string before = MarketTempFolder::ReadBytes(commIni);
    dialog->OnCancel();
    EXPECT_EQ(owner, nullptr) << "the owner's pointer is cleared";
    delete dialog;
    EXPECT_EQ(MarketTempFolder::ReadBytes(commIni), before) << "no site logged in: nothing to reorder";
}

}  // namespace
