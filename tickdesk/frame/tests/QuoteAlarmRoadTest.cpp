// The alarm road against quoteserver.exe: the page frame logged in over the real library
// switches the alarms on (service 40), registers the watch of the alarm file's stock, and a
// price the server is told to set past the upper break price shows in the alarm list, with
// the sound, once; switching off stops the evaluation.
#include "tickdesk/frame/tests/QuoteServerProgramFixture.h"
#include <commctrl.h>
#include <mmsystem.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "platform/classlib/CmdUI.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/CommNotifyWindowList.h"
#include "tickdesk/frame/FormulaServices.h"
#include "tickdesk/frame/WatchRequests.h"
#include "tickdesk/pageviews/ZqBaseView.h"
#include "tickdesk/tools/DlgHQAlarmList.h"
#include "tickdesk/tools/HQAlarmManager.h"

namespace {

constexpr DWORD kPushWait = 15000;

std::vector<std::string> g_sounds;
BOOL RecordSound(LPCSTR sound, DWORD)
{
    g_sounds.emplace_back(sound != nullptr ? sound : "");
    return TRUE;
}

StockKey Share()
{
    StockKey key{};
    key.type = 0x1101;
    key.SetCode("600000");
    return key;
}

// The watch pushes the road hands the notify windows, opened.
class WatchPushes : public AnswerSink {
public:
    std::vector<loopback::Bytes> Take()
    {
        std::vector<loopback::Bytes> out;
        for (const ReceivedAnswer& answer : answers) {
            loopback::Bytes packet = loopback::OpenedPacket(answer.bytes.data(), answer.bytes.size());
            if (packet.size() >= 20 && ReadU16(packet.data()) == 0x0A03)
                out.push_back(std::move(packet));
        }
        return out;
    }
};

LRESULT Deliver(HWND window, const loopback::Bytes& packet)
{
    CommNotify notify{};
    notify.size = sizeof notify;
    notify.event = kCommReceived;
    notify.subKind = kCommComplete;
    notify.total = notify.done = static_cast<int32_t>(packet.size());
    notify.data = packet.data();
    return AfxSendInProcess(window, GetCommDataMessage(), 0, reinterpret_cast<LPARAM>(&notify));
}

std::string RowText(HWND rows, int row, int column)
{
    char text[128] = {};
    ListView_GetItemText(rows, row, column, text, sizeof text);
    return text;
}

class QuoteAlarmRoad : public loopback::ServerProgramFixture {
protected:
    void SetUp() override
    {
        alarmFile = GetAlarmFilePath().GetString();
        hadAlarmFile = MarketTempFolder::Exists(alarmFile);
        if (hadAlarmFile)
            savedAlarmFile = MarketTempFolder::ReadBytes(alarmFile);
        previousPlayer = SetAlarmSoundPlayer(&RecordSound);
        g_sounds.clear();
        loopback::ServerProgramFixture::SetUp();
    }
    void TearDown() override
    {
        if (CDlgHQAlarmList* list = GetFormulaServiceState().quoteAlarmList; list != nullptr && list->IsWindow())
            list->DestroyWindow();  // its engine saves into the program's file, put back below
        SetAlarmRunning(-1);
        RemoveNotifyWindow(&pushes);
        if (view != nullptr && view->IsWindow())
            view->DestroyWindow();
        loopback::ServerProgramFixture::TearDown();
        SetAlarmSoundPlayer(previousPlayer);
        if (hadAlarmFile)
            MarketTempFolder::WriteBytes(alarmFile, savedAlarmFile);
        else
            ::DeleteFileA(alarmFile.c_str());
    }

    bool ServerLogged(const std::string& text) { return server->Output().find(text) != std::string::npos; }
    LRESULT AlarmService(LPARAM on)
    {
        return AfxSendInProcess(frame->GetSafeHwnd(), ::RegisterWindowMessageA("Compile Data"), 40, on);
    }
    int AlarmMenuMark()
    {
        struct Probe : CCmdUI {
            int mark = -1;
            void SetCheck(int c) override { mark = c; }
        } probe;
        probe.m_nID = 30022;
        frame->UpdateFrameWideCommand(&probe);  // the rule the menu's item follows on a page
        return probe.mark;
    }

    std::string alarmFile, savedAlarmFile;
    bool hadAlarmFile = false;
    AlarmSoundPlayer previousPlayer = nullptr;
    CZqBaseView* view = nullptr;
    WatchPushes pushes;
};

}  // namespace

TEST_F(QuoteAlarmRoad, APriceAboveTheUpperBreakPriceShowsOneAlarmWithTheSound)
{
    if (CDlgHQAlarmList* old = GetFormulaServiceState().quoteAlarmList; old != nullptr && old->IsWindow())
        old->DestroyWindow();  // the list of an earlier case holds another file
    World().main->MDIActivate(frame);
    view = new CZqBaseView;
    ASSERT_TRUE(view->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 500), frame, 0xE900, nullptr));
    frame->SetActiveView(view);
    RemoveMarketInfo(0x1100);
    RemoveMarketInfo(0x1101);
    frame->ConnectToServers();
    const StockKey key = Share();
    ASSERT_TRUE(Pump([&] { return FindStock(&key, false) != nullptr; }, 20000)) << "the login never brought the market";
    ASSERT_EQ(Control("price 1101 600000 +0%"), "ok");

    // The alarm file: 600000 with break prices 2 % around the previous close, break prices
    // only, the pop-up on.
    const StockEntry* entry = FindStock(&key, false);
    const int32_t close = entry->previousClose;
    ASSERT_GT(close, 0);
    {
        MarketTempFolder scratch;
        CHQAlarmManager file(CString(scratch.File("scratch.Dat").c_str()));
        auto stock = std::make_unique<HQAlarmStock>();
        stock->Init(key, 0, close / GetAlarmPriceDivisor(key.type), 0.02);
        file.Stocks().push_back(std::move(stock));
        file.m_flags = 0;
        SetAlarmPopupFlag(1);
        ASSERT_EQ(file.Save(alarmFile.c_str()), 1);
    }
    AddNotifyWindow(&pushes);
    EXPECT_EQ(AlarmMenuMark(), 0) << "no list yet: 预警开关 unchecked";

    AlarmService(1);
    CDlgHQAlarmList* list = GetFormulaServiceState().quoteAlarmList;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GetAlarmRunning(), 1);
    EXPECT_EQ(AlarmMenuMark(), 1) << "预警开关 checked while the list answers 5 with 1";
    ASSERT_TRUE(Pump([&] { return ServerLogged(" watch: 1101:600000") && ServerLogged(" watch quotes: 1101:600000"); },
                     kPushWait))
        << server->Output();
    ASSERT_TRUE(Pump([&] { return pushes.Take().size() >= 2; }, kPushWait)) << "no watch pushes";
    EXPECT_TRUE(list->Engine().Hits().empty()) << "within 2 %: no alarm";
    EXPECT_FALSE(list->IsWindowVisible());

    ASSERT_EQ(Control("price 1101 600000 +3%"), "ok");
    const size_t before = pushes.Take().size();
    ASSERT_TRUE(Pump([&] { return list->IsWindowVisible() != FALSE; }, kPushWait)) << "the list never showed";
    EXPECT_LE(pushes.Take().size() - before, 3u) << "within three push intervals";
    const HWND rows = ::GetDlgItem(list->m_hWnd, kAlarmListRows);
    ASSERT_EQ(ListView_GetItemCount(rows), 1);
    const int32_t pushed = static_cast<int32_t>(std::lround(close * 1.03));
    char price[32];
    std::snprintf(price, sizeof price, "%.3f", pushed / 1000.0);
    char name[kStockNameSize + 1] = {};
    std::memcpy(name, entry->name, kStockNameSize);
    EXPECT_EQ(RowText(rows, 0, 0), "600000");
    EXPECT_EQ(RowText(rows, 0, 1), name);
    EXPECT_EQ(RowText(rows, 0, 3), price);
    EXPECT_EQ(RowText(rows, 0, 5), "冲破上破价预警");
    ASSERT_FALSE(g_sounds.empty());
    EXPECT_NE(g_sounds.back().find("AlarmSound.wav"), std::string::npos);

    // The same push once more files no second hit.
    const std::vector<loopback::Bytes> seen = pushes.Take();
    const loopback::Bytes* same = nullptr;
    for (const loopback::Bytes& push : seen)
        if (push.size() >= 20 + 304 && ReadU32(&push[20 + 192 + 12]) == static_cast<uint32_t>(pushed))
            same = &push;
    ASSERT_NE(same, nullptr);
    const size_t hits = list->Engine().Hits().size();
    EXPECT_EQ(Deliver(list->m_hWnd, *same), 1);
    EXPECT_EQ(list->Engine().Hits().size(), hits);

    // Off: the watch ends and what still reaches the list is not evaluated.
    AlarmService(0);
    EXPECT_EQ(GetAlarmRunning(), -1);
    EXPECT_EQ(AlarmMenuMark(), 0);
    ASSERT_TRUE(Pump([&] { return ServerLogged(" watch ended"); }, kPushWait)) << server->Output();
    EXPECT_EQ(Deliver(list->m_hWnd, *same), 0);
    const std::string runLog = MarketTempFolder::ReadBytes(GetRunLogPath().GetString());
    EXPECT_NE(runLog.find("没运行预警"), std::string::npos);
}
