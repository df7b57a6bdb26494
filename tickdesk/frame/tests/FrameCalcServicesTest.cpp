// The page frame's calculation services: a table code is forwarded to the report-analysis table
// and what it hands back runs with the table as requesting window; the alert scan and the
// exchange calculation are reached through their codes.
#include <gtest/gtest.h>
#include <vector>
#include "chartlib/indicators/AlertScan.h"
#include "chartlib/indicators/FormulaCalc.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/AlertRecord.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/CalcRequest.h"
#include "formula/engine/ExchCalcRequest.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/FormulaNameMaps.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/Wnd.h"
#include "tickdesk/frame/FrameCalcServices.h"

namespace {

// A window that records the "Compile Data" codes it gets and hands out its request for 30106.
class StandInWindow : public CWnd {
public:
    StandInWindow() { CreateEx(0, nullptr, "stand-in", WS_OVERLAPPED, 0, 0, 10, 10, NULL, NULL); }
    ~StandInWindow() override { DestroyWindow(); }
    std::vector<WPARAM> codes;
    std::vector<LPARAM> arguments;
    CalcRequest request;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == g_msgCompileData) {
            codes.push_back(wParam);
            arguments.push_back(lParam);
            if (wParam == 30106 && lParam == 0) return reinterpret_cast<LRESULT>(&request);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

template <typename Busy>
bool PumpWhile(Busy busy) {
    const DWORD start = GetTickCount();
    while (busy()) {
        if (GetTickCount() - start > 20000) return false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(2);
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    return true;
}

TEST(FrameCalcServices, TableCodeRunsWhatTheTableHandsBack) {
    StandInWindow frame, table;
    table.request.flags = kCalcTechSort;
    LRESULT result = -5;
    ASSERT_TRUE(HandleFrameCalcService(&frame, &table, 30106, 0, &result));
    EXPECT_EQ(1, result);
    ASSERT_TRUE(PumpWhile([] { return IsCalcActive(); }));
    ASSERT_GE(table.codes.size(), 2u);
    EXPECT_EQ(30106u, table.codes[0]) << "the frame asked the table for its request";
    EXPECT_EQ(5u, table.codes.back()) << "the run ended at the table";
    EXPECT_TRUE(frame.codes.empty());
    EXPECT_NE(nullptr, GetSharedFunctionMap()) << "statistic columns find the built-in functions";
    GetCalcState().request = nullptr;
    GetCalcState().window = nullptr;

    // Without a table nothing starts.
    result = -5;
    ASSERT_TRUE(HandleFrameCalcService(&frame, nullptr, 30107, 0, &result));
    EXPECT_EQ(0, result);
    EXPECT_FALSE(IsCalcActive());
    EXPECT_FALSE(HandleFrameCalcService(&frame, &table, 12345, 0, &result)) << "not a calculation service";
}

TEST(FrameCalcServices, AlertAndExchangeCodes) {
    StandInWindow frame;
    LRESULT result = -5;
    // A back-test before any screening: the calculation still finds the program's formulas.
    CPublicData* data = GetPublicData();
    ASSERT_NE(nullptr, data);
    CExpressionMap formulas;
    CExpressionMap* const before = data->m_formulaMaps[0];
    data->m_formulaMaps[0] = &formulas;
    for (CExpressionMap*& map : GetCalcState().formulaMaps) map = nullptr;
    ASSERT_TRUE(HandleFrameCalcService(&frame, nullptr, kFrameExchangeCalc, 0, &result));
    EXPECT_EQ(kExchCalcBadRequest, result);
    EXPECT_EQ(&formulas, GetCalcState().formulaMaps[0]);
    data->m_formulaMaps[0] = before;
    GetCalcState().formulaMaps[0] = before;

    // An alert without its condition: the scan ends before its first pass and says so.
    AlertRecord alert;
    CPtrArray alerts;
    alerts.Add(&alert);
    ASSERT_TRUE(HandleFrameCalcService(&frame, nullptr, kFrameAlertStart, reinterpret_cast<LPARAM>(&alerts), &result));
    EXPECT_EQ(0, result);
    ASSERT_TRUE(PumpWhile([] { return GetAlertScanState().state.load() != kCalcIdle; }));
    ASSERT_EQ(1u, frame.codes.size());
    EXPECT_EQ(27u, frame.codes[0]);
    EXPECT_EQ(0, frame.arguments[0]);
    ASSERT_TRUE(HandleFrameCalcService(&frame, nullptr, kFrameAlertStop, 0, &result));
    EXPECT_EQ(1, result);
    GetAlertScanState().alerts = nullptr;
    GetAlertScanState().window = nullptr;
}

}  // namespace

// Before any map is handed over the columns of a table made now find their built-in functions.
TEST(FrameCalcServices, TheMainFunctionMapNamesTheBlockFunctions) {
    SetSharedNameMaps(nullptr, nullptr);
    ASSERT_EQ(nullptr, LookupFieldRoutine("BK_NUM")) << "no map yet";
    EnsureMainFunctionMap();
    for (const char* key : {"BK_ZHANGDIEFUDU", "BK_Vol", "BK_Num", "QIANGDU", "ZHANGDIEFUDU", "HUANSHOULV"})
        EXPECT_NE(nullptr, LookupFieldRoutine(key)) << key;
    CExpressionMap* made = GetSharedFunctionMap();
    EnsureMainFunctionMap();
    EXPECT_EQ(made, GetSharedFunctionMap()) << "made once";
    SetSharedNameMaps(nullptr, nullptr);
}
