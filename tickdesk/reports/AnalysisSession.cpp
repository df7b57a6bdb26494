#include "tickdesk/reports/AnalysisSession.h"
#include <cmath>
#include "chartlib/settings/BlockMarket.h"
#include "formula/engine/UnionItem.h"
#include "shared/market/Dates.h"
#include "shared/market/MarketInfo.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "formula/engine/BlockColumn.h"
#include "formula/engine/CalcResult.h"
#include "formula/engine/ColumnTable.h"
#include "tickdesk/reports/AnalysisHost.h"
#include "tickdesk/reports/OpenRequestFields.h"
#include "tickdesk/reports/SortPair.h"

namespace {
constexpr int kColumnName = 10047;
constexpr int kColumnCode = 10058;
constexpr int kColumnRowNumber = 10073;
constexpr int kColumnMine = 10075;

template <class T>
void DeleteAll(CPtrArray& list)
{
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        delete static_cast<T*>(list[i]);
    list.RemoveAll();
}

bool SplitDate(int32_t date, int* year, int* month, int* day)
{
    *year = date / 10000;
    *month = (date / 100) % 100;
    *day = date % 100;
    return date > 0 && *year >= 1900 && *year <= 9999 && *month >= 1 && *month <= 12 && *day >= 1 && *day <= 31;
}

CString Trimmed(const CString& text)
{
    CString copy = text;
    copy.Trim();
    return copy;
}
}  // namespace

AnalysisSession::AnalysisSession()
{
    SetDefaultRangeAndPeriod({0, -1, 0x1101, 0x1201, kAnalysisListEnd});
}

AnalysisSession::~AnalysisSession()
{
    ClearRange();
    DeleteAll<BlockColumn>(m_columns);
    ClearFormulaItems();
}

LRESULT AnalysisSession::OnCompileData(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!AcceptRegisteredMessage(hWnd, message, wParam, lParam))
        return 0;
    return OnAnalysisMessage(wParam, lParam);
}

LRESULT AnalysisSession::OnAnalysisMessage(WPARAM wParam, LPARAM lParam)
{
    if (m_owner != nullptr && wParam == reinterpret_cast<WPARAM>(m_owner))
        return OnOpenRequest(lParam);
    switch (wParam) {
    case kAnalysisSetRange:
        // The calculation reads the range while it runs.
        if (lParam == 0 || IsRunning())
            return 0;
        ReplaceRange(*reinterpret_cast<const CPtrArray*>(lParam));
        return 1;
    case kAnalysisAddToBlock: {
        if (lParam == 0 || m_host == nullptr)
            return 0;
        CPtrArray stocks;
        if (m_host->CollectRowStocks(stocks) > 0)
            m_host->AddStocksToBlock(*reinterpret_cast<const CString*>(lParam), stocks);
        return 1;
    }
    case kAnalysisGetRange:
        return reinterpret_cast<LRESULT>(&m_range);
    case kAnalysisProgressCode:
        return OnProgress(lParam);
    case kAnalysisEnd:
        return OnRunEnd();
    case kAnalysisRestart:
        Restart();
        return 1;
    case kAnalysisColumns: {
        ApplyColumns(reinterpret_cast<const ColumnNamingRecord*>(lParam));
        return 1;
    }
    default:
        return 0;
    }
}

LRESULT AnalysisSession::OnOpenRequest(LPARAM lParam)
{
    const void* request = reinterpret_cast<const void*>(lParam);
    if (request == nullptr || IsRunning())
        return 0;
    const int32_t kind = ReadOpenKind(request);
    if (kind == kOpenKindMarket) {
        const MarketType word = ReadOpenMarketWord(request);
        ClearRange();
        if (word & 0x40) {
            const MarketType category = word & 0xF;
            for (MarketType market : {static_cast<MarketType>(0x1100 | category), static_cast<MarketType>(0x1200 | category)})
                AddRangeEntry(GetMarketCategoryName(market & 0xFFF0, market & 0xF), market);
        } else {
            AddRangeEntry(GetMarketCategoryName(word & 0xFFF0, word & 0xF), word);
        }
    } else if (IsBlockOpenKind(kind)) {
        const CString name = ReadOpenBlockName(request);
        if (name.IsEmpty())
            return 0;
        ClearRange();
        AddRangeEntry(name, -1);
    } else {
        return 0;
    }
    ShowRangeText();
    Restart();
    return 1;
}

LRESULT AnalysisSession::OnProgress(LPARAM lParam)
{
    const auto* progress = reinterpret_cast<const CalcResult*>(lParam);
    if (progress == nullptr)
        return 0;
    const CalcResultDetail* result = progress->detail;
    if (m_host != nullptr) {
        CString text;
        if (result != nullptr) {
            const CString name = result->item ? result->item->GetName() : CString();
            text.Format("进行中: %i / %i %s", progress->index, progress->count, (LPCSTR)name);
        } else {
            text.Format("进行中: %i / %i", progress->index, progress->count);
        }
        const double fraction = progress->count > 0 ? static_cast<double>(progress->index) / progress->count : 0.0;
        m_host->ShowProgress(text, fraction);
    }
    if (result != nullptr)
        TakeStockResult(result);
    return 1;
}

LRESULT AnalysisSession::OnRunEnd()
{
    if (m_host != nullptr) {
        m_host->LayOutResultRows(m_results.GetCount());
        m_host->CloseProgress();
    }
    ShowSummaryText();
    ApplyDefaultSort();
    EndCalculation();
    return 1;
}

CalcRequest* AnalysisSession::HandOutRequest(uint16_t kindFlags, bool withFormulas)
{
    m_request.flags = static_cast<uint16_t>(kindFlags | (m_request.flags & kAnalysisExactExRights));
    m_request.range = &m_range;
    // The calculation reads a number of days where the table keeps its begin date.
    m_request.daySpan = GetBeginDayCount(m_begin, m_request.endDate);
    m_columnPair.columns = &m_columns;
    m_columnPair.formulas = withFormulas ? &m_formulas : nullptr;
    m_request.columns = &m_columnPair;
    m_running = 1;
    return &m_request;
}

int AnalysisSession::OnReportCommand(int command)
{
    if (!IsRunning())
        return 1;
    if (m_host != nullptr)
        m_host->ShowWarning(kAnalysisBusyText);
    return -1;
}

void AnalysisSession::SetDefaultRangeAndPeriod(std::initializer_list<int32_t> args)
{
    int position = 0;
    for (const int32_t value : args) {
        if (value == kAnalysisListEnd)
            break;
        if (position == 0) {
            m_begin = value;
        } else if (position == 1) {
            int32_t end = value;
            if (end == -1) {
                const MarketInfo* market = GetMarketInfo(0x1100);
                const int previous = market && market->block.tradingDate > 0
                                         ? GetPreviousWeekday(market->block.tradingDate) : -1;
                if (previous <= 0)
                    break;
                end = previous;
            }
            m_request.endDate = end;
        } else {
            const MarketType word = static_cast<MarketType>(value);
            AddRangeEntry(GetMarketCategoryName(word & 0xFFF0, word & 0xF), value);
        }
        ++position;
    }
}

void AnalysisSession::BuildDefaultColumns()
{
    static const struct {
        const char* caption;
        const char* key;
    } kDefaults[] = {{"开盘价", "OPEN"}, {"收盘价", "CLOSE"},  {"最低价", "LOW"},
                     {"最高价", "HIGH"}, {"成交量", "VOL"}, {"成交额", "AMOUNT"}};
    for (const auto& column : kDefaults)
        AddColumn(column.caption, column.key);
}

BlockColumn* AnalysisSession::AddColumn(const CString& caption, const char* fieldKey)
{
    auto* item = new BlockColumn(caption, fieldKey);
    m_columns.Add(item);
    return item;
}

void AnalysisSession::ClearColumns() { DeleteAll<BlockColumn>(m_columns); }

void AnalysisSession::AddFormulaItem(const CString& name, int type)
{
    for (INT_PTR i = 0; i < m_formulas.GetSize(); ++i)
        if (static_cast<UnionItem*>(m_formulas[i])->m_formulaName.CompareNoCase(name) == 0)
            return;
    auto* item = new UnionItem();
    item->m_formulaName = name;
    item->m_formulaKind = type & 0xFF;
    m_formulas.Add(item);
}

void AnalysisSession::ClearFormulaItems() { DeleteAll<UnionItem>(m_formulas); }

void AnalysisSession::TakeStockResult(const CalcResultDetail* result)
{
    if (result == nullptr || result->item == nullptr)
        return;
    StockEntry* stock = result->item;
    bool created = false;
    StockCellMap* cells = m_results.GetStockCells(stock, &created);
    if (cells == nullptr)
        return;
    if (created && m_host != nullptr)
        m_host->AppendRowStock(stock);
    if (result->columnTables == nullptr)
        return;
    const int unit = GetPriceUnit(&stock->key);
    const int amountColumn = FindColumnByCaption("成交额");
    for (INT_PTR g = 0; g < result->columnTables->GetSize(); ++g) {
        const auto* table = static_cast<const ColumnTable*>(result->columnTables->GetAt(g));
        if (table == nullptr)
            continue;
        for (const auto& entry : table->Values()) {
            const int column = entry.first;
            double v = entry.second;
            if (v == kAnalysisInvalidValue)
                continue;
            if (column == amountColumn)
                v *= unit;
            switch (GetColumnKind(column)) {
            case kKindPrice:
                (*cells)[column] = AnalysisCell::MakePrice(v, stock->previousClose, unit);
                break;
            case kKindPercent:
                (*cells)[column] = AnalysisCell::MakeScaled(v);
                break;
            case kKindPlain:
                (*cells)[column] = AnalysisCell::MakePlain(v);
                break;
            default:
                (*cells)[column] = AnalysisCell::MakeUnitNumber(v);
                break;
            }
        }
        for (const auto& entry : table->Texts())
            (*cells)[entry.first] = AnalysisCell::MakeText(entry.second);
    }
}

void AnalysisSession::ApplyColumns(const ColumnNamingRecord* named)
{
    if (m_host == nullptr)
        return;
    if (named != nullptr) {
        // The table holds every name of the run; this message brought those from first id to
        // end id (end id inclusive: a block report's columns keep their own last id).
        if (named->table != nullptr)
            for (const ColumnName& column : named->table->Names())
                if (column.id >= named->firstId && column.id <= named->endId && !column.name.IsEmpty())
                    m_host->AddGridColumn(column.id, column.name);
        InitColumnKinds();
    } else {
        for (INT_PTR i = 0; i < m_columns.GetSize(); ++i) {
            const auto* item = static_cast<const BlockColumn*>(m_columns[i]);
            if (!item->name.IsEmpty())
                m_host->AddGridColumn(item->id, item->name);
        }
    }
    m_host->InvalidateGrid();
}

void AnalysisSession::Restart()
{
    ClearResults();
    if (m_host != nullptr)
        m_host->RestartTable();
}

void AnalysisSession::ClearResults() { m_results.Clear(); }

void AnalysisSession::ClearRange() { DeleteAll<RangeItem>(m_range); }

void AnalysisSession::AddRangeEntry(const CString& name, int32_t code)
{
    auto* entry = new RangeItem;
    entry->name = name;
    entry->code = code;
    m_range.Add(entry);
}

void AnalysisSession::ReplaceRange(const CPtrArray& choices)
{
    ClearRange();
    for (INT_PTR i = 0; i < choices.GetSize(); ++i) {
        const auto* choice = static_cast<const AnalysisRangeChoice*>(choices[i]);
        if (choice != nullptr)
            AddRangeEntry(choice->name ? choice->name : "", choice->code);
    }
}

void AnalysisSession::SetRangeEntries(std::initializer_list<RangeItem> entries)
{
    SetRangeEntries(std::vector<RangeItem>(entries));
}

void AnalysisSession::SetRangeEntries(const std::vector<RangeItem>& entries)
{
    ClearRange();
    for (const auto& entry : entries)
        AddRangeEntry(entry.name, entry.code);
}

CString AnalysisSession::GetRangeText() const
{
    CString text = "股票:";
    for (INT_PTR i = 0; i < m_range.GetSize(); ++i) {
        if (i > 0)
            text += ",";
        text += static_cast<const RangeItem*>(m_range[i])->name;
    }
    return text;
}

void AnalysisSession::ShowRangeText()
{
    if (m_host != nullptr)
        m_host->ShowPageText(kInfoTextRange, GetRangeText());
}

void AnalysisSession::ShowPeriodText()
{
    const CString text = FormatPeriodText(m_begin, m_request.endDate);
    if (!text.IsEmpty() && m_host != nullptr)
        m_host->ShowPageText(kInfoTextPeriod, text);
}

void AnalysisSession::ShowSummaryText()
{
    if (m_host != nullptr)
        m_host->ShowPageText(kInfoTextSummary, "");
}

CString AnalysisSession::FormatPeriodText(int32_t begin, int32_t end)
{
    if (end <= 0 || PackedDateToTime(end, end) == 0)
        return CString();
    CString prefix = "时间：";
    if (begin > 0)
        prefix.Format("时间：从%d年%d月%d日 到 ", begin / 10000, (begin / 100) % 100, begin % 100);
    CString text;
    text.Format("%s%04d年%02d月%02d日", (LPCSTR)prefix, end / 10000, (end / 100) % 100, end % 100);
    return text;
}

int AnalysisSession::GetBeginDayCount(int32_t begin, int32_t end)
{
    int by, bm, bd, ey, em, ed;
    if (!SplitDate(begin, &by, &bm, &bd) || !SplitDate(end, &ey, &em, &ed))
        return 0;
    return static_cast<int>(DaysFromCivil(ey, em, ed) - DaysFromCivil(by, bm, bd));
}

int32_t AnalysisSession::GetBeginFromDayCount(int days, int32_t end)
{
    int ey, em, ed;
    if (days <= 0 || days > 3660000 || !SplitDate(end, &ey, &em, &ed))
        return 0;
    const int32_t begin = CivilFromDays(DaysFromCivil(ey, em, ed) - days);
    return begin > 19000000 ? begin : 0;
}

void AnalysisSession::SortByColumn(int columnId)
{
    if (m_results.GetCount() == 0 || m_host == nullptr)
        return;
    if (columnId == kColumnName || columnId == kColumnCode) {
        m_host->SortRowsByNameOrCode(columnId);
        return;
    }
    if (columnId == kColumnRowNumber || columnId == kColumnMine)
        return;
    const bool absolute = m_host->IsAbsoluteSortColumn(columnId);
    std::vector<SortPair> pairs;
    pairs.reserve(m_results.GetStocks().size());
    for (StockEntry* stock : m_results.GetStocks()) {
        const double value = GetCellNumber(m_results.FindStockCells(stock), columnId);
        pairs.push_back({stock, absolute ? std::fabs(value) : value});
    }
    SortPairs(pairs, m_host->IsSortAscending());
    std::vector<StockEntry*> order;
    order.reserve(pairs.size());
    for (const SortPair& pair : pairs)
        order.push_back(static_cast<StockEntry*>(pair.item));
    m_host->SetRowOrder(order);
}

void AnalysisSession::ApplyDefaultSort()
{
    if (m_host == nullptr)
        return;
    const std::vector<AnalysisGridColumn> columns = m_host->GetGridColumns();
    if (columns.empty())
        return;
    const int gain = FindColumnByCaption(kAnalysisGainCaption);
    for (size_t i = 0; gain != -1 && i < columns.size(); ++i) {
        if (columns[i].id == gain) {
            m_host->SetSort(static_cast<int>(i), false);
            SortByColumn(gain);
            return;
        }
    }
    m_host->SetSort(static_cast<int>(columns.size()) - 1, false);
}

int AnalysisSession::FindColumnByCaption(const CString& caption)
{
    const CString wanted = Trimmed(caption);
    if (m_host != nullptr)
        for (const AnalysisGridColumn& column : m_host->GetGridColumns())
            if (Trimmed(column.caption).CompareNoCase(wanted) == 0)
                return column.id;
    for (INT_PTR i = 0; i < m_columns.GetSize(); ++i) {
        const auto* item = static_cast<const BlockColumn*>(m_columns[i]);
        if (Trimmed(item->name).CompareNoCase(wanted) == 0)
            return item->id;
    }
    return -1;
}

int AnalysisSession::GetColumnKind(int columnId)
{
    const auto found = m_columnKinds.find(columnId);
    if (found != m_columnKinds.end())
        return found->second;
    CString caption;
    if (m_host != nullptr)
        for (const AnalysisGridColumn& column : m_host->GetGridColumns())
            if (column.id == columnId) {
                caption = column.caption;
                break;
            }
    for (INT_PTR i = 0; caption.IsEmpty() && i < m_columns.GetSize(); ++i) {
        const auto* item = static_cast<const BlockColumn*>(m_columns[i]);
        if (item->id == columnId)
            caption = item->name;
    }
    for (INT_PTR i = 0; !caption.IsEmpty() && i < m_formulas.GetSize(); ++i) {
        const CString& name = static_cast<const UnionItem*>(m_formulas[i])->m_formulaName;
        if (!name.IsEmpty() && caption.Find(name) >= 0)
            return kKindPercent;
    }
    return kKindOther;
}

void AnalysisSession::InitColumnKinds()
{
    m_columnKinds.clear();
    for (const char* caption : {"开盘价", "收盘价", "最低价", "最高价"}) {
        const int id = FindColumnByCaption(caption);
        if (id != -1)
            m_columnKinds[id] = kKindPrice;
    }
}

double AnalysisSession::GetCellNumber(const StockCellMap* cells, int columnId) const
{
    if (cells == nullptr)
        return 0;
    const auto found = cells->find(columnId);
    return AnalysisCell::GetSortNumber(found == cells->end() ? nullptr : &found->second, columnId);
}

CString AnalysisSession::GetCellText(const StockCellMap* cells, int columnId) const
{
    if (cells == nullptr)
        return CString();
    const auto found = cells->find(columnId);
    return found == cells->end() ? CString() : found->second.GetText();
}

int AnalysisSession::GetCaptionReferenceColumn(const CString& caption)
{
    static const struct {
        const char* caption;
        int column;
    } kReferences[] = {{"开盘价", 10048}, {"收盘价", 10059}, {"最低价", 10054},
                       {"最高价", 10053}, {"成交量", 10051}, {"成交额", 10067}};
    for (const auto& reference : kReferences)
        if (caption == reference.caption)
            return reference.column;
    return -1;
}
