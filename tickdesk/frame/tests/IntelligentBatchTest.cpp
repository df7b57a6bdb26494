// 智能选股's batch (service 48): a history scan over the two A-share markets on a copy of the
// condition, the scan's stock records kept from the requester and its end told as 4.
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <vector>
#include "chartlib/indicators/CalcWorkers.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/RangeItem.h"
#include "formula/engine/UnionCondition.h"
#include "formula/engine/UnionGroup.h"
#include "formula/engine/UnionItem.h"
#include "platform/classlib/InProcessMessage.h"
#include "tickdesk/frame/IntelligentBatch.h"

namespace {

// Drives one batch from start to end without a real scan. A thread creator installed by the test
// records the routine and starts a thread that only marks the run as running, so the shared
// CalcState can be inspected at leisure. The test then plays the scan itself by handing answers to
// the batch, while a plain window stands as requester and collects what it is told. The state and
// the thread creator are process-wide and have to be put back at the end.
std::vector<WPARAM> g_heard;

LRESULT CALLBACK Requester(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static const UINT compileData = ::RegisterWindowMessageA("Compile Data");
    if (message == compileData) {
        // Only messages that come from this process count as heard. The test never pumps messages,
        // so an answer is seen here only if it is sent directly to the window procedure.
        if (AfxCameFromThisProcess(window, message, wParam, lParam)) g_heard.push_back(wParam);
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

LPTHREAD_START_ROUTINE g_routine = nullptr;
// The scan's thread as started, doing nothing: the run stays "running" until the test ends it.
HANDLE IdleThread(LPTHREAD_START_ROUTINE routine, void* state, DWORD* id) {
    g_routine = routine;
    return ::CreateThread(
        nullptr, 0,
        [](LPVOID word) -> DWORD {
            // The thread's argument is the run's state word itself, so this store alone makes the
            // run look started.
            static_cast<std::atomic<int>*>(word)->store(kCalcRunning);
            return 0;
        },
        state, 0, id);
}

HWND MakeWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Requester;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZqBatchRequester";
    ::RegisterClassA(&wc);
    // The class is registered again for the second window. That registration fails because the
    // name is taken, and the window is still created from the first one.
    return ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
}

}  // namespace

TEST(IntelligentBatch, AHistoryScanOverBothMarketsOnACopyAndTheEndToldAsFour) {
    const HWND requester = MakeWindow();
    const HWND frame = MakeWindow();
    g_heard.clear();
    SetCalcThreadCreator(&IdleThread);
    UnionCondition condition;
    auto* group = new UnionGroup;
    group->m_title = "批量选股";
    auto* item = new UnionItem;
    item->m_formulaKind = 2;
    item->m_formulaName = "均线多头";
    item->m_comparison = 8;
    group->AddItem(item);
    condition.AddGroup(group);
    CalcRequest request;
    request.flags = kCalcHistoryScan;
    request.combined = &condition;
    request.endDate = 20260105;

    // A refused start returns 0 and must come before the accepted one, whose state is examined
    // below.
    EXPECT_EQ(StartIntelligentBatch(&request, NULL, frame), 0) << "no requester, no batch";
    ASSERT_EQ(StartIntelligentBatch(&request, requester, frame), 1);
    CalcState& calc = GetCalcState();
    ASSERT_NE(calc.request, nullptr);
    EXPECT_NE(calc.request, &request) << "the frame's own request";
    EXPECT_EQ(calc.request->flags, kCalcHistoryScan);
    EXPECT_EQ(calc.request->endDate, 20260105);
    ASSERT_NE(calc.request->combined, nullptr);
    EXPECT_NE(calc.request->combined, &condition) << "a copy: the dialog may go before the scan";
    ASSERT_EQ(calc.request->combined->GetGroupCount(), 1);
    EXPECT_EQ(calc.request->combined->GetGroup(0)->GetItem(0)->m_formulaName, "均线多头");
    const auto* range = static_cast<const CPtrArray*>(calc.request->range);
    ASSERT_NE(range, nullptr);
    ASSERT_EQ(range->GetSize(), 2);
    EXPECT_EQ(static_cast<const RangeItem*>(range->GetAt(0))->code, 0x1101);
    EXPECT_EQ(static_cast<const RangeItem*>(range->GetAt(1))->code, 0x1201);
    EXPECT_EQ(calc.window, frame) << "the scan answers the frame";
    EXPECT_EQ(g_routine, &HistoryScanCalc);

    EXPECT_TRUE(IsIntelligentBatchRunning());
    // Answer 4 is taken and kept back, while answer 5 ends the run and reaches the requester as a
    // single 4. Once the run is over, another 5 is not taken.
    EXPECT_TRUE(TakeIntelligentBatchAnswer(4));
    EXPECT_TRUE(g_heard.empty()) << "a stock's record is the batch's";
    EXPECT_TRUE(TakeIntelligentBatchAnswer(5));
    EXPECT_EQ(g_heard, (std::vector<WPARAM>{4}));
    EXPECT_FALSE(IsIntelligentBatchRunning());
    EXPECT_FALSE(TakeIntelligentBatchAnswer(5)) << "later answers are others'";

    // The state outlives this test, so its request, window and range are cleared before the
    // windows are destroyed.
    calc.state.store(kCalcIdle);
    calc.request = nullptr;
    calc.window = nullptr;
    calc.range.RemoveAll();
    SetCalcThreadCreator(nullptr);
    ::DestroyWindow(requester);
    ::DestroyWindow(frame);
}
