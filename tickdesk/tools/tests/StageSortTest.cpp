// The stage-sort dialog: the request it hands the frame (end date, day count, command of the
// sort type, range), the refused start after the end, the default range's category names and
// the user formula that falls back to the previous sort type when none is chosen.
#include <algorithm>
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <string>
#include <vector>
#include "chartlib/settings/MainDataObject.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/MarketTables.h"
#include "shared/market/tests/MarketFixture.h"
#include "tickdesk/tools/DlgStageSort.h"
#include "tickdesk/tools/IntervalSettingsRecord.h"
#include "formula/engine/RangeItem.h"
#include "ModalDriver.h"
#include "ToolFrameStandIn.h"
#include "platform/classlib/tests/ThreadWindow.h"

namespace {

UINT CompileData() { return ::RegisterWindowMessageA("Compile Data"); }

struct SentRequest {
    IntervalSettingsRecord record;
    std::vector<std::pair<std::string, int32_t>> range;
};

// The page frame: copies each stage request while the call lasts (the record is the dialog's).
class RecordingFrame : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Other programs on the shared display broadcast "Compile Data" too: only the dialog's
        // own sends, from this thread, count.
        if (message == CompileData() && ::InSendMessageEx(nullptr) == ISMEX_NOSEND) {
            if (wParam == 70 && lParam != 0) {
                SentRequest sent{*reinterpret_cast<const IntervalSettingsRecord*>(lParam), {}};
                for (INT_PTR i = 0; sent.record.range != nullptr && i < sent.record.range->GetSize(); ++i) {
                    const auto* item = static_cast<const RangeItem*>(sent.record.range->GetAt(i));
                    sent.range.emplace_back(std::string(item->name), item->code);
                }
                sent.record.range = nullptr;
                requests.push_back(sent);
            }
            if (wParam != 70)
                others.push_back(wParam);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<SentRequest> requests;
    std::vector<WPARAM> others;  // the services asked but 70
};

time_t LocalNoon(int year, int month, int day)
{
    tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    return mktime(&date);
}

std::string Text(HWND dialog, int id)
{
    char text[256] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

void Click(HWND dialog, int id)
{
    ::SendMessageA(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

class StageSortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterFixtureMarkets();
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "frame", WS_POPUP, 0, 0, 100, 100, NULL, NULL));
        services.frame = frame.GetSafeHwnd();
        ModalDriver::Boxes().clear();
    }
    void TearDown() override
    {
        frame.DestroyWindow();
        for (MarketType word : {0x1100, 0x1200, 0x4100, 0x5900, 0x8100})
            RemoveMarketInfo(word);
    }
    // Runs the dialog modally over the dates; step acts on its window and returns true when done.
    INT_PTR Run(time_t start, time_t end, std::function<void(HWND)> step)
    {
        CDlgStageSort dialog(&frame);
        dialog.SetTimes(start, end);
        INT_PTR result = -1;
        ModalDriver::Current().done = false;
        // A step that opens a modal window (the formula chooser) runs a nested loop, in which
        // the driver's timer fires again: the step is not entered a second time.
        bool inStep = false;
        ModalDriver::During(
            [&](HWND active) {
                if (inStep || ::GetDlgItem(active, kStageSortStartPicker) == NULL)
                    return false;
                inStep = true;
                step(active);
                inStep = false;
                return true;
            },
            [&] { result = dialog.DoModal(); });
        return result;
    }
    MainDataObject main;
    RecordingFrame frame;
    ToolFrameStandIn services;
};

}  // namespace

TEST_F(StageSortTest, OkSendsTheEndDateTheDayCountAndTheCommandOfTheSortType)
{
    const struct {
        int radio;  // 0: none ticked
        int command;
    } cases[] = {{1336, 30123}, {1877, 30126}, {1878, 30124}, {1370, 30125}, {1163, 30123}, {0, 30123}};
    for (const auto& c : cases) {
        frame.requests.clear();
        std::string rangeText;
        const INT_PTR result = Run(LocalNoon(2024, 1, 1), LocalNoon(2024, 3, 1), [&](HWND dialog) {
            for (int id : {1336, 1877, 1878, 1370, 1163, 1164})
                ::CheckDlgButton(dialog, id, BST_UNCHECKED);
            if (c.radio != 0)
                ::CheckDlgButton(dialog, c.radio, BST_CHECKED);
            rangeText = Text(dialog, kStageSortRangeText);
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(IDOK, result) << c.radio;
        ASSERT_EQ(1u, frame.requests.size()) << c.radio;
        const SentRequest& sent = frame.requests[0];
        EXPECT_EQ(20240301, sent.record.endDate);
        EXPECT_EQ(60, sent.record.dayCount);
        EXPECT_EQ(c.command, sent.record.kind) << c.radio;
        EXPECT_EQ(1, sent.record.exactExRights) << "精确除权 starts checked";
        EXPECT_EQ(nullptr, sent.record.formula);
        // Without a range and a page stock: the Shanghai and Shenzhen A shares by name.
        ASSERT_EQ(2u, sent.range.size());
        EXPECT_EQ(0x1101, sent.range[0].second);
        EXPECT_EQ(0x1201, sent.range[1].second);
        EXPECT_EQ("A股", sent.range[0].first);
        EXPECT_EQ("A股,A股", rangeText);
    }
    EXPECT_EQ(nullptr, GetStageSortRange()) << "the dialog's end frees the shared list";
}

TEST_F(StageSortTest, AStartAfterTheEndIsRefusedAndNothingIsSent)
{
    const INT_PTR result = Run(LocalNoon(2024, 3, 2), LocalNoon(2024, 3, 1), [&](HWND dialog) {
        ::SendMessageA(dialog, WM_COMMAND, IDOK, 0);  // the box is answered by the driver
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_TRUE(frame.requests.empty());
    ASSERT_EQ(1u, ModalDriver::Boxes().size());
    EXPECT_EQ("起始时间设置错误", ModalDriver::Boxes()[0]);
}

// With the formula library beside the tests the pick opens its chooser ("选择公式") modally on
// this thread: it is cancelled, so no formula is chosen either way. It is looked for among this
// thread's windows, as on a loaded shared display the activation may be elsewhere.
void CALLBACK CancelFormulaChooser(HWND, UINT, UINT_PTR, DWORD)
{
    const HWND chooser = FindThreadWindow("#32770", "选择公式");
    if (chooser != NULL && ::IsWindowVisible(chooser))
        ::PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(StageSortTest, UserFormulaWithoutAChoiceRestoresThePreviousSortType)
{
    frame.requests.clear();
    Run(LocalNoon(2024, 1, 1), LocalNoon(2024, 3, 1), [&](HWND dialog) {
        Click(dialog, 1878);
        const UINT_PTR canceller = ::SetTimer(NULL, 0, 50, &CancelFormulaChooser);
        Click(dialog, 1164);
        ::KillTimer(NULL, canceller);
        EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(dialog, 1878));
        EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(dialog, 1164));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, kStageSortFormulaText)));
        EXPECT_EQ("请确保历史数据完整!", Text(dialog, kStageSortFormulaText));
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(1u, frame.requests.size());
    EXPECT_EQ(30124, frame.requests[0].record.kind);
}

TEST_F(StageSortTest, TheChosenRangeReplacesTheSharedListAndItsNamesAreShown)
{
    Run(LocalNoon(2024, 1, 1), LocalNoon(2024, 3, 1), [&](HWND dialog) {
        Click(dialog, kStageSortChooseRange);
        // Under a loaded shared display Wine's BM_CLICK may notify twice; the ask is service 2 only.
        EXPECT_GE(std::count(frame.others.begin(), frame.others.end(), WPARAM{2}), 1)
            << "选择范围 asks the frame with service 2; asked: " << ::testing::PrintToString(frame.others);
        EXPECT_EQ(std::count(frame.others.begin(), frame.others.end(), WPARAM{2}),
                  static_cast<std::ptrdiff_t>(frame.others.size()))
            << "no other service is asked; asked: " << ::testing::PrintToString(frame.others);
        const auto* held = reinterpret_cast<const CPtrArray*>(AfxSendInProcess(dialog, CompileData(), 3, 0));
        ASSERT_NE(nullptr, held);
        EXPECT_EQ(2, held->GetSize());
        RangeItem block{"长线", kRangeItemBlock}, category{"B股", 0x1102};
        CPtrArray chosen;
        chosen.Add(&block);
        chosen.Add(&category);
        AfxSendInProcess(dialog, CompileData(), 1, reinterpret_cast<LPARAM>(&chosen));
        EXPECT_EQ("长线,B股", Text(dialog, kStageSortRangeText));
        CPtrArray empty;
        AfxSendInProcess(dialog, CompileData(), 1, reinterpret_cast<LPARAM>(&empty));
        EXPECT_EQ("目前空，请选择", Text(dialog, kStageSortRangeText));
        AfxSendInProcess(dialog, CompileData(), 1, reinterpret_cast<LPARAM>(&chosen));
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(1u, frame.requests.size());
    const auto& range = frame.requests[0].range;
    ASSERT_EQ(2u, range.size());
    EXPECT_EQ("长线", range[0].first);
    EXPECT_EQ(kRangeItemBlock, range[0].second);
    EXPECT_EQ(0x1102, range[1].second);
}
