// The quote alarm list's services: starting and stopping the alarms through the active page
// frame, the running state, the watched stocks while alarms run, and "关闭" only hiding.
#include <gtest/gtest.h>
#include "tickdesk/tools/tests/CompileDataRecorder.h"
#include <windows.h>
#include <vector>
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/tests/MarketTempFolder.h"
#include "tickdesk/tools/DlgHQAlarmList.h"
#include "tickdesk/tools/tests/ToolFrameStandIn.h"

namespace {

UINT CompileData() { return ::RegisterWindowMessageA("Compile Data"); }

using FrameStandIn = CompileDataRecorder;

}  // namespace

TEST(AlarmListTest, RunningStateWatchedStocksAndHiding)
{
    ToolFrameStandIn services;
    FrameStandIn frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
    CDlgHQAlarmList* list = nullptr;
    // An alarm file of its own: the program folder's is read by the program that other test
    // programs start there.
    MarketTempFolder folder;
    auto* made = new CDlgHQAlarmList(&frame, &list, folder.File("HqAlarm.Dat").c_str());
    ASSERT_TRUE(made->Create(kAlarmListDialog, &frame));
    list = made;
    char hint[64] = {};
    ::GetDlgItemTextA(list->m_hWnd, kAlarmListHint, hint, sizeof hint);
    EXPECT_STREQ(hint, "注意:双击股票看走势或K线!");
    EXPECT_EQ(::SendMessageA(::GetDlgItem(list->m_hWnd, kAlarmListRows), LVM_GETCOLUMNWIDTH, 5, 0), 100);
    auto send = [&](WPARAM code, LPARAM argument) { return AfxSendInProcess(list->m_hWnd, CompileData(), code, argument); };

    SetAlarmRunning(-1);
    EXPECT_EQ(send(3, 0), -1) << "no active page frame: nothing changes";
    EXPECT_EQ(GetAlarmRunning(), -1);
    services.frame = frame.m_hWnd;
    EXPECT_EQ(send(3, 0), 1);
    EXPECT_EQ(send(5, 0), 1);
    ASSERT_EQ(frame.seen.size(), 1u);
    EXPECT_EQ(frame.seen[0], std::make_pair(WPARAM(43), LPARAM(-1))) << "the frame rebuilds its watch requests";

    list->Engine().Stocks().clear();
    for (const char* code : {"600000", "600001"}) {
        auto stock = std::make_unique<HQAlarmStock>();
        stock->key.type = 0x1101;
        stock->key.SetCode(code);
        list->Engine().Stocks().push_back(std::move(stock));
    }
    std::vector<StockKey> watched;
    EXPECT_EQ(send(7, reinterpret_cast<LPARAM>(&watched)), 2);
    EXPECT_EQ(watched.size(), 2u);
    EXPECT_EQ(send(4, 0), 1);
    EXPECT_EQ(GetAlarmRunning(), -1);
    watched.clear();
    EXPECT_EQ(send(7, reinterpret_cast<LPARAM>(&watched)), 0) << "nothing watched while alarms are off";
    send(6, 1);
    EXPECT_EQ(GetAlarmRunning(), 1);
    EXPECT_EQ(frame.seen.size(), 2u) << "6 does not notify the frame";
    send(6, 0);
    EXPECT_EQ(GetAlarmRunning(), -1);
    // Another process's "Compile Data" is not heard.
    EXPECT_EQ(::SendMessageA(list->m_hWnd, CompileData(), 5, 0), 0);

    list->ShowWindow(SW_SHOW);
    ::SendMessageA(list->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    ASSERT_NE(list, nullptr) << "关闭 keeps the window";
    EXPECT_FALSE(::IsWindowVisible(list->m_hWnd));
    list->DestroyWindow();
    EXPECT_EQ(list, nullptr) << "the owner's pointer is cleared with the window";
    frame.DestroyWindow();
}
