// The finance chart view's paint benchmark: three figures of 20 report years each, repainted
// 2,000 times through the window's own paint (buffered); prints the median time of one paint.
// Target: under 2 ms. A second run changes the view before each paint, so that every paint
// draws the frame in full rather than copying the last one.
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "shared/market/CommNotify.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/pages/ZqGraphicFinanceView.h"

namespace {
constexpr int kPaints = 2000;
constexpr int kRepeats = 5;
constexpr int kYears = 20;

class CBenchFinanceView : public CZqGraphicFinanceView {
public:
    int SendFinanceRequest(const uint8_t*, int) override { return 1; }
};

double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}
}  // namespace

int main()
{
    GetPublicData()->LoadDefaults();
    CWnd owner;
    if (!owner.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL))
        return 1;
    auto* view = new CBenchFinanceView;
    if (!view->Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &owner, AFX_IDW_PANE_FIRST))
        return 1;
    StockEntry stock;
    stock.key.type = 0x1101;
    stock.key.SetCode("600000");
    std::strcpy(stock.name, "浦发银行");
    view->SetStock(&stock, 1);
    std::vector<uint8_t> answer(kFinanceAnswerHead + kYears * sizeof(FinanceReportRecord), 0);
    const uint16_t type = kFinanceRequestType;
    std::memcpy(answer.data(), &type, 2);
    answer[2] = AdvanceRequestSequence(0);
    const uint32_t requester = view->RequesterId();
    std::memcpy(answer.data() + 4, &requester, 4);
    const int16_t count = kYears;
    std::memcpy(answer.data() + 16, &count, 2);
    for (int y = 0; y < kYears; ++y) {
        FinanceReportRecord record{};
        record.date = (2000 + y) * 10000 + 1231;
        for (int k = 0; k < kFinanceFieldCount; ++k)
            record.fields[k] = 1000.0f * static_cast<float>(y + 1 + k);
        std::memcpy(answer.data() + kFinanceAnswerHead + y * sizeof(record), &record, sizeof(record));
    }
    CommNotify notify{};
    notify.subKind = kCommComplete;
    notify.total = notify.done = static_cast<int32_t>(answer.size());
    notify.data = answer.data();
    if (view->OnAnswer(&notify) != 1)
        return 1;
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    auto measure = [&](bool changeEachPaint, const char* what) {
        std::vector<double> perPaint;
        const int drawnBefore = view->FramesDrawn();
        for (int r = 0; r < kRepeats; ++r) {
            LARGE_INTEGER start;
            LARGE_INTEGER end;
            ::QueryPerformanceCounter(&start);
            for (int i = 0; i < kPaints / kRepeats; ++i) {
                if (changeEachPaint)
                    view->nameColour ^= 1;
                view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            }
            ::QueryPerformanceCounter(&end);
            perPaint.push_back(Milliseconds(start, end) / (kPaints / kRepeats));
        }
        std::sort(perPaint.begin(), perPaint.end());
        std::printf("finance view paint, %s (3 figures, %d report years): median %.3f ms, best %.3f ms over %d "
                    "paints, %d drawn in full (target < 2 ms)\n",
                    what, kYears, perPaint[kRepeats / 2], perPaint.front(), kPaints, view->FramesDrawn() - drawnBefore);
    };
    measure(false, "unchanged view");
    measure(true, "changed before each paint");
    return 0;
}
