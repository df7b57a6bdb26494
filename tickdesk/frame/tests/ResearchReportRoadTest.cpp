// "VEL_GET_VELMAIN" + 111: the page frame hands a stock array to the research-report search
// that the graded service installs, and reads the array only from a sender of this process.
#include <gtest/gtest.h>
#include "FrameFixture.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "tickdesk/frame/LoginReplies.h"
#include "tickdesk/frame/ZqChildFrameServices.h"

namespace {

const CPtrArray* g_seen = nullptr;
int g_calls = 0;

LRESULT RecordSearch(const CPtrArray* stocks)
{
    g_seen = stocks;
    ++g_calls;
    return 1;
}

TEST(ResearchReportRoad, TheStockArrayReachesTheSearchOnlyFromThisProcess)
{
    HWND frame = World().first->GetSafeHwnd();
    const UINT message = GetServiceMessage();
    const ResearchReportOpener previous = SetResearchReportOpener(&RecordSearch);
    CPtrArray stocks;
    stocks.Add(nullptr);
    g_calls = 0;
    EXPECT_EQ(AfxSendInProcess(frame, message, message + 111, reinterpret_cast<LPARAM>(&stocks)), 1);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_seen, &stocks);
    // A plain send, as any process of the desktop may make: the address is not read.
    ::SendMessageA(frame, message, message + 111, reinterpret_cast<LPARAM>(&stocks));
    EXPECT_EQ(g_calls, 1);
    // Without an array, and without the search installed: -1.
    EXPECT_EQ(AfxSendInProcess(frame, message, message + 111, 0), -1);
    SetResearchReportOpener(nullptr);
    EXPECT_EQ(AfxSendInProcess(frame, message, message + 111, reinterpret_cast<LPARAM>(&stocks)), -1);
    EXPECT_EQ(g_calls, 1);
    SetResearchReportOpener(previous);
}

}  // namespace
