#include "formula/functions/TurningPoints.h"
#include "formula/functions/RoutinePatterns.h"

void FindTurningPoints(const CalcValue* prices, int32_t count, float percentage, TurningPointList& list) {
    if (prices == nullptr || count < 1) return;
    const int32_t first = FirstValidIndex(prices, count);
    if (first >= count) return;
    int32_t lastValid = count - 1;
    while (IsInvalidValue(prices[lastValid].value)) --lastValid;
    const float threshold = percentage * 0.01f;
    list.Add(TurningPoint{first, static_cast<float>(prices[first].value)});
    if (prices[first].value > 0)
        WalkTurningPoints<float>(prices, first, count, threshold, [&](int32_t bar, double price) {
            list.Add(TurningPoint{bar, static_cast<float>(price)});
        });
    if (list.GetAt(list.GetUpperBound()).bar < lastValid)
        list.Add(TurningPoint{lastValid, static_cast<float>(prices[lastValid].value)});
}
