// 工具 → 历史播放器 (30280) on the demo share's day K-line with the cross-hair cursor on it: while
// 播放 runs, the page paints the candles the player has revealed, from the first bar on, and none
// of the bars it still hides; 关闭 brings the last bars back.
#include "DemoProgramRoad.h"  // first: it brings the sockets header
#include "PagePicture.h"
#include <algorithm>
#include <vector>
#include "chartlib/objects/DrawTechKLine.h"
#include "platform/classlib/ClientDC.h"
#include "tickdesk/tools/ReplayDlg.h"
#include "tickdesk/tools/tests/ModalDriver.h"

namespace {

uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Whether the bar's candle shows: a pixel of the rise or the fall colour on its column between
// its high and its low.
bool CandleShown(CViewCutPage* page, CDrawTechKLine* figure, const PagePicture& picture, int index)
{
    const ColorItem* rise = GetPublicData()->GetColorMember(41);
    const ColorItem* fall = GetPublicData()->GetColorMember(42);
    if (rise == nullptr || fall == nullptr)
        return false;
    const BarRecord& bar = figure->bars[index];
    CClientDC dc(page);
    page->OnPrepareDC(&dc);
    POINT high = figure->AnchorToPoint(index, bar.high);
    POINT low = figure->AnchorToPoint(index, bar.low);
    if (high.x < 0 || low.x < 0)
        return false;
    dc.LPtoDP(&high);
    dc.LPtoDP(&low);
    for (int y = std::min(high.y, low.y) - 1; y <= std::max(high.y, low.y) + 1; ++y)
        for (int dx = -1; dx <= 1; ++dx) {
            const uint32_t pixel = picture.At(high.x + dx, y);
            if (pixel == Rgb(rise->color) || pixel == Rgb(fall->color))
                return true;
        }
    return false;
}

// How many of the last bars show their candles.
int LastCandlesShown(CViewCutPage* page, CDrawTechKLine* figure, int bars)
{
    page->Invalidate(FALSE);
    page->UpdateWindow();
    PagePicture picture;
    if (!picture.Read(page))
        return -1;
    int shown = 0;
    for (int i = std::max(0, figure->barCount - bars); i < figure->barCount; ++i)
        shown += CandleShown(page, figure, picture, i) ? 1 : 0;
    return shown;
}

class ReplayRoad : public demo_road::DemoProgramRoad {};

}  // namespace

TEST_F(ReplayRoad, PlayPaintsTheRevealedCandlesAndHidesTheRest)
{
    CViewCutPage* page = nullptr;
    CCutTechAnalysis* pane = OpenKLinePage("600000", &page);
    ASSERT_NE(pane, nullptr);
    CDrawTechKLine* candles = pane->GetMainFigure();
    ASSERT_NE(candles, nullptr);
    ASSERT_TRUE(demo_road::PumpUntil([&] { return candles->visibleCount > 20 && candles->barCount > 40; }))
        << "the candles laid out";
    CZqChildFrame* chart = GetActiveChildFrame();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(LastCandlesShown(page, candles, 8), 8) << "the last candles before the replay";
    // The arrow key puts the cross-hair cursor on a bar near the end, which the replay hides.
    page->SendMessage(WM_KEYDOWN, VK_LEFT, 1);
    page->SendMessage(WM_KEYUP, VK_LEFT, 1);
    demo_road::Pump();

    constexpr int kRevealed = 3;
    bool playing = false, painted = false, replaying = false;
    int revealed = 0, shownRevealed = 0, shownHidden = 0, hiddenChecked = 0, firstShown = -1;
    ModalDriver::During(
        [&](HWND window) {
            auto* dialog = dynamic_cast<CReplayDlg*>(CWnd::FromHandlePermanent(window));
            if (dialog == nullptr)
                return false;
            if (!playing) {
                ::SetDlgItemInt(window, kReplaySpeed, 600, FALSE);  // a bar every 100 ms
                dialog->SendMessage(WM_COMMAND, kReplayPlay, 0);
                playing = dialog->IsPlaying();
                return !playing;
            }
            if (candles->GetReplayFirst() < kRevealed)
                return false;
            dialog->SendMessage(WM_COMMAND, kReplayPause, 0);
            replaying = candles->IsInReplay();
            revealed = candles->GetReplayFirst();
            firstShown = candles->firstVisible;
            page->Invalidate(FALSE);
            page->UpdateWindow();
            PagePicture picture;
            painted = picture.Read(page);
            const int shown = std::min(candles->barCount, candles->firstVisible + candles->visibleCount);
            for (int i = candles->firstVisible; painted && i < shown; ++i) {
                if (i < candles->replayWord2 + revealed) {
                    shownRevealed += CandleShown(page, candles, picture, i) ? 1 : 0;
                } else {
                    ++hiddenChecked;
                    shownHidden += CandleShown(page, candles, picture, i) ? 1 : 0;
                }
            }
            dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
            return true;
        },
        [&] { chart->SendMessage(WM_COMMAND, 30280, 0); });
    ASSERT_TRUE(playing) << "播放 started the timer";
    EXPECT_TRUE(replaying);
    ASSERT_TRUE(painted);
    ASSERT_GE(revealed, kRevealed);
    EXPECT_EQ(firstShown, 0) << "the replay starts at the first bar";
    EXPECT_GE(shownRevealed * 10, revealed * 9) << shownRevealed << " of " << revealed << " revealed candles painted";
    ASSERT_GT(hiddenChecked, 0);
    EXPECT_EQ(shownHidden, 0) << "of " << hiddenChecked << " bars still hidden";

    // 关闭 ended the replay: the figure draws its last bar again.
    EXPECT_FALSE(candles->IsInReplay());
    EXPECT_EQ(LastCandlesShown(page, candles, 8), 8) << "the last candles back";
}
