/*
 * Keeps what one condition carries from stock to stock: the request naming stock and period, the
 * line records, and the matches. Operand values are read through views that own nothing, so
 * releasing the records and resetting the views belong together. Reads outside a line give the
 * invalid value, or null for a record.
 */
#include "chartlib/indicators/CalcItem.h"
#include "formula/engine/FormulaMarkers.h"
#include "formula/engine/IndicatorLine.h"
#include "formula/engine/UnionItem.h"
#include "shared/market/Periods.h"

// A full line takes precedence over a tail. With tailStart 98 and tailCount 2, bar 99 reads
// tail[1], while bar 97 gives j = -1 and the invalid value.
double LineView::At(int32_t bar) const {
    if (elements != nullptr) return bar >= 0 && bar < count ? elements[bar].value : kInvalidValue;
    const int32_t j = bar - tailStart;
    if (tail != nullptr && j >= 0 && j < tailCount) return tail[j];
    return kInvalidValue;
}

CalcItem::CalcItem(UnionItem* item, bool owns) : condition(item), m_ownsCondition(owns) {
    periodBlock.header.type = kHistoryBarAnswer;
    periodBlock.header.count = 3;
}

CalcItem::~CalcItem() {
    if (m_ownsCondition) delete condition;
}

void CalcItem::SetPeriod(int type) {
    int16_t multiplier = 1, base = 0;
    // Returns before anything is written, so a fresh item keeps dataKind 0.
    if (GetPeriodInfo(type, &multiplier, &base, nullptr) != 1) return;
    body.multiplier = multiplier;
    body.kind = base;
    periodBlock.header.type = kHistoryBarAnswer;
    periodBlock.header.sequence = 0;
    periodBlock.header.count = 3;
    dataKind = 1;
}

void CalcItem::SetStockKey(const StockKey& key) {
    periodBlock.key = key;
    body.key = key;
}

void CalcItem::EnsureLines(int32_t) {
    for (auto& record : m_lines)
        if (!record->IsEmpty()) record->ReleaseElements();
    for (LineView& view : line) view = LineView();
}

// Grows as well as shrinks. Records are allocated one by one, so growing leaves earlier GetLine
// pointers valid; shrinking destroys the records past lineCount.
void CalcItem::TruncateLines(int32_t lineCount) {
    if (lineCount < 0) lineCount = 0;
    if (static_cast<int32_t>(m_lines.size()) > lineCount) m_lines.resize(static_cast<size_t>(lineCount));
    while (static_cast<int32_t>(m_lines.size()) < lineCount) m_lines.push_back(std::make_unique<IndicatorLine>());
}

IndicatorLine* CalcItem::GetLine(int32_t index) const {
    return index >= 0 && index < LineCount() ? m_lines[static_cast<size_t>(index)].get() : nullptr;
}

void CalcItem::AddMatch(int32_t date, int32_t bar) { matches.push_back(CalcMatch{date, bar}); }

bool CalcItem::IsDataField() const { return condition != nullptr && condition->m_formulaKind == kDataFieldKind; }

int CalcItem::FormulaKind() const { return condition != nullptr ? condition->m_formulaKind & 0xFF : 0; }
