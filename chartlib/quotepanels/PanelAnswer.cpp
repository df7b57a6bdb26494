#include "chartlib/quotepanels/PanelAnswer.h"
#include "chartlib/objects/CutBase.h"
#include "chartlib/objects/RequestChecks.h"
#include "chartlib/objects/TrendDayPane.h"
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/DrawRTable.h"
#include "shared/market/QuoteSize.h"
#include "shared/market/CommNotify.h"
#include "shared/market/PacketBytes.h"

namespace {

constexpr int kQuoteEntryBase = 192;
constexpr int kTrendDayAt = 16;

// In history mode a trend answer counts only for the day the current trend pane shows.
bool IsShownTrendDay(const PanelAnswer& answer, CZqView* pHost)
{
    CCutBase* pane = pHost != nullptr ? pHost->GetActivePane() : nullptr;
    const auto* trend = dynamic_cast<const ZqTrendDayPane*>(pane);
    return trend == nullptr || trend->GetShownDay() == ValueAt<int32_t>(answer.packet, kTrendDayAt);
}

}  // namespace

int ReadPanelNotice(const void* notice, PanelAnswer* out)
{
    if (notice == nullptr || out == nullptr)
        return 0;
    const auto* received = static_cast<const CommNotify*>(notice);
    if (received->subKind != kCommComplete)
        return 0;
    PanelAnswer answer;
    answer.packet = static_cast<const uint8_t*>(received->data);
    answer.length = received->total;
    if (answer.packet == nullptr || answer.length < kAnswerRecordsAt || IsAnswerForCurrentRequest(answer.packet) == 0)
        return 0;
    answer.type = ValueAt<uint16_t>(answer.packet, 0);
    *out = answer;
    return 1;
}

int TakePanelAnswer(const CDrawRTable& table, const void* notice, CZqView* pHost, PanelAnswer* out)
{
    PanelAnswer answer;
    if (out == nullptr || table.GetStockRecord() == nullptr || ReadPanelNotice(notice, &answer) == 0)
        return 0;

    if (IsAnswerOfType(answer.packet, 0) != 0) {
        if (table.IsHistoryMode())
            return 0;
        const void* entry = nullptr;
        if (table.FindOwnRecordRT(answer.packet, answer.length, &entry, nullptr, nullptr, nullptr) < 0 ||
            entry == nullptr)
            return 0;
        answer.entry = static_cast<const uint8_t*>(entry);
        answer.entryLength = GetMarketSpecificPart(entry, kQuoteEntryBase);
        *out = answer;
        return 1;
    }
    if (table.IsOwnStockAnswer(answer.packet, answer.length, nullptr) == 0)
        return 0;
    if (answer.type == kTrendAnswer || answer.type == kTrendAnswer2) {
        if (!table.IsHistoryMode() || !IsShownTrendDay(answer, pHost))
            return 0;
    }
    *out = answer;
    return 1;
}
