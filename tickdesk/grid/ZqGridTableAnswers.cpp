// The answer side of the report table: "VEL Comm Data" answers go to the answer reader,
// which reaches back through the table's handlers, cell setters and row bookkeeping.
#include <algorithm>
#include <cstring>
#include "chartlib/objects/DataRequestDispatch.h"
#include "shared/market/QuoteSize.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/MarketTables.h"
#include "shared/market/PacketHeader.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/grid/QuoteRecordView.h"
#include "tickdesk/grid/ZqGridTable.h"
#include "tickdesk/grid/GridPageServices.h"

namespace {

constexpr uint32_t kFocusRowState = 0x22;

const uint8_t* PacketOf(const CommNotify* notify)
{
    return notify != nullptr ? static_cast<const uint8_t*>(notify->data) : nullptr;
}

size_t LengthOf(const CommNotify* notify)
{
    return notify != nullptr && notify->total > 0 ? static_cast<size_t>(notify->total) : 0;
}

// The offset of records inside the packet; false when they do not lie inside it.
bool OffsetInside(const uint8_t* packet, size_t length, const uint8_t* records, size_t* offset)
{
    if (packet == nullptr || records == nullptr || records < packet ||
        static_cast<size_t>(records - packet) > length)
        return false;
    *offset = static_cast<size_t>(records - packet);
    return true;
}

}  // namespace

// --- the message and the answer types

LRESULT CZqGridTable::OnCommDataEntry(WPARAM wParam, LPARAM lParam)
{
    // The record is an address: only senders of this process may hand one over.
    if (!AfxCameFromThisProcess(m_hWnd, GetCurrentMessage()->message, wParam, lParam))
        return 0;
    return OnCommMessage(wParam, lParam);
}

LRESULT CZqGridTable::OnCommMessage(WPARAM wParam, LPARAM lParam)
{
    return OnCommMessage(wParam, reinterpret_cast<CommNotify*>(lParam));
}

LRESULT CZqGridTable::OnCommMessage(WPARAM, CommNotify* notify)
{
    OnCommData(notify);
    return 0;
}

int CZqGridTable::OnCommData(CommNotify* notify)
{
    return m_answers.OnCommData(notify);
}

void CZqGridTable::HandleStockList(const CommNotify* notify, size_t first, int64_t count)
{
    const uint8_t* packet = PacketOf(notify);
    if (packet == nullptr)
        return;
    const uint8_t* records = count > 0 ? packet + std::min(first, LengthOf(notify)) : nullptr;
    OnStockListAnswer(packet, records, static_cast<int>(std::clamp<int64_t>(count, 0, INT32_MAX)),
                      const_cast<CommNotify*>(notify));
}

void CZqGridTable::HandleSortedPage(const CommNotify* notify, int64_t)
{
    OnReportPageAnswer(const_cast<CommNotify*>(notify), PacketOf(notify), const_cast<CommNotify*>(notify));
}

void CZqGridTable::HandlePush(const CommNotify* notify, size_t first, int64_t count)
{
    const uint8_t* packet = PacketOf(notify);
    if (packet == nullptr)
        return;
    const uint8_t* records = count > 0 ? packet + std::min(first, LengthOf(notify)) : nullptr;
    OnRealtimePush(packet, records, static_cast<int>(std::clamp<int64_t>(count, 0, INT32_MAX)),
                   const_cast<CommNotify*>(notify));
}

void CZqGridTable::HandleBlock(const CommNotify* notify)
{
    OnQuoteBlockAnswer(const_cast<CommNotify*>(notify));
}

void CZqGridTable::HandleLevel2(const CommNotify* notify)
{
    OnLevel2Answer(const_cast<CommNotify*>(notify));
}

int CZqGridTable::OnStockListAnswer(const uint8_t* packet, const uint8_t* records, int count, CommNotify* notify)
{
    size_t first = 0;
    if (count <= 0 || notify == nullptr || notify->data != packet ||
        !OffsetInside(packet, LengthOf(notify), records, &first))
        return 0;
    m_answers.OnStockListAnswer(packet, LengthOf(notify), first, count);
    return 1;
}

int CZqGridTable::OnReportPageAnswer(CommNotify* notify, const uint8_t* answer, CommNotify*)
{
    if (notify == nullptr || answer == nullptr || notify->data != answer || LengthOf(notify) < kPacketHeaderSize)
        return 0;
    int16_t count = 0;
    std::memcpy(&count, answer + 16, sizeof count);
    m_answers.OnReportPageAnswer(answer, LengthOf(notify), count);
    return 1;
}

int CZqGridTable::OnRealtimePush(const uint8_t* packet, const uint8_t* records, int count, CommNotify* notify)
{
    size_t first = 0;
    if (count <= 0 || notify == nullptr || notify->data != packet ||
        !OffsetInside(packet, LengthOf(notify), records, &first))
        return 0;
    m_answers.OnRealtimePush(packet, LengthOf(notify), first, count);
    return 1;
}

int CZqGridTable::OnLevel2Answer(CommNotify* notify)
{
    if (PacketOf(notify) == nullptr)
        return 0;
    m_answers.OnLevel2Answer(PacketOf(notify), LengthOf(notify));
    return 1;
}

int CZqGridTable::OnQuoteBlockAnswer(CommNotify* notify)
{
    if (PacketOf(notify) == nullptr)
        return 0;
    m_answers.OnQuoteBlockAnswer(PacketOf(notify), LengthOf(notify));
    return 1;
}

BOOL CZqGridTable::AcceptPushedSequence(uint8_t sequence, uint16_t type)
{
    return ReportAnswerReader::AcceptPushedSequence(sequence, type);
}

int64_t CZqGridTable::FindTickRecordOffset(const uint8_t* packet, size_t length, const StockEntry* stock)
{
    return m_answers.FindTickRecordOffset(packet, length, stock);
}

int CZqGridTable::FindQuoteRecords(const uint8_t* packet, size_t length, const uint8_t** record,
                                   const StockEntry* stock, void* recordsOut)
{
    size_t offset = 0;
    const int found =
        m_answers.FindQuoteRecords(packet, length, &offset, stock, static_cast<std::vector<size_t>*>(recordsOut));
    if (record != nullptr)
        *record = recordsOut == nullptr && found >= 0 ? packet + offset : nullptr;
    return found;
}

BOOL CZqGridTable::IsAnswerForStock(const uint8_t* packet, size_t length, const StockEntry* stock)
{
    return m_answers.IsAnswerForStock(packet, length, stock) ? TRUE : FALSE;
}

BOOL CZqGridTable::IsAnswerForRequester(const uint8_t* packet, size_t length)
{
    return m_answers.IsAnswerForRequester(packet, length) ? TRUE : FALSE;
}

// --- cell setters and fillers

int CZqGridTable::SetCellLong(int row, int col, int64_t value, int64_t reference, int64_t unit, int decimals,
                              int flags, const void* colours)
{
    return m_answers.Writer().SetCellLong(row, col, value, reference, unit, decimals, flags, colours);
}

int CZqGridTable::SetCellString(int row, int col, LPCSTR text, int flags, const void* colours)
{
    return m_answers.Writer().SetCellString(row, col, text, flags, colours);
}

int CZqGridTable::SetCellDouble(int row, int col, double value, int64_t reference, int64_t unit, int decimals,
                                int flags, const void* colours)
{
    return m_answers.Writer().SetCellDouble(row, col, value, reference, unit, decimals, flags, colours);
}

int CZqGridTable::SetCellLongNegative(int row, int col, int64_t value, int64_t reference, int64_t unit, int decimals,
                                      int flags, const void* colours)
{
    return m_answers.Writer().SetCellLongNegative(row, col, value, reference, unit, decimals, flags, colours);
}

int CZqGridTable::FillRow(const ReportFillArgs& args, const QuoteRecordView& record)
{
    return m_answers.Filler().FillRow(args, record);
}

int CZqGridTable::FillLevel2Row(int row, int subType, const uint8_t* record, size_t size)
{
    m_answers.FillLevel2Row(row, subType, record, size);
    return row;
}

int CZqGridTable::FillStockRow(const ReportFillArgs& args, const QuoteRecordView& record)
{
    return m_answers.Filler().FillStockRow(args, record);
}

int CZqGridTable::FillIndexRow(const ReportFillArgs& args, const QuoteRecordView& record)
{
    return m_answers.Filler().FillIndexRow(args, record);
}

int CZqGridTable::FillFuturesRow(const ReportFillArgs& args, const QuoteRecordView& record)
{
    return m_answers.Filler().FillFuturesRow(args, record);
}

int CZqGridTable::FillForexRow(const ReportFillArgs& args, const QuoteRecordView& record)
{
    return m_answers.Filler().FillForexRow(args, record);
}

int CZqGridTable::FillHongKongRow(const ReportFillArgs& args, const QuoteRecordView& record)
{
    return m_answers.Filler().FillHongKongRow(args, record);
}

int CZqGridTable::FillMarket7000Row(const ReportFillArgs& args, const QuoteRecordView& record)
{
    return m_answers.Filler().FillMarket7000Row(args, record);
}

int CZqGridTable::FillBlockRecordRow(int row, const StockEntry* stock, int64_t divisor, int decimals,
                                     int64_t reference, const void* record, size_t size, const void* colours,
                                     int flags)
{
    return m_answers.Filler().FillBlockRecordRow(row, stock, divisor, decimals, reference, record, size, colours,
                                                 flags);
}

// --- cells

bool CZqGridTable::GetCellSecondText(int row, int col, CString& text)
{
    GridCell* cell = GetCell(row, col);
    if (cell == nullptr)
        return false;
    text = cell->altText;
    return true;
}

bool CZqGridTable::StoreCellText(int row, int col, LPCSTR text, int flags, const void*)
{
    // The flash colours reach the cell through the grid's redraw (flag 4).
    return SetCellText(row, col, text, flags) != FALSE;
}

void CZqGridTable::RenameColumn(int col, LPCSTR text)
{
    if (ColumnDescriptor* column = GetColumnObject(col))
        column->text = text;
}

// --- rows and pages

StockEntry* CZqGridTable::FindShownStock(const StockKey& key, int* row)
{
    return static_cast<StockEntry*>(FindVisibleRowOfStock(&key, row));
}

StockEntry* CZqGridTable::FindListedStock(const StockKey& key)
{
    return FindStock(&key, false);
}

StockEntry* CZqGridTable::GetCurrentStock()
{
    return const_cast<StockEntry*>(GetSelectedStock());
}

bool CZqGridTable::GetCurrentPageRange(int* first, int* last)
{
    const GridPageRange* range = GetSelectedRowItem();
    if (range == nullptr)
        return false;
    *first = range->first;
    *last = range->last;
    return true;
}

void CZqGridTable::RecalcPagesForList(int total, int dataRow, uint32_t flags)
{
    RecalcSectionRows(total, dataRow, flags);
}

void CZqGridTable::ResizeRowStocks(int count)
{
    m_rowStocks.resize(static_cast<size_t>(std::max(count, m_fixedRowCount)), nullptr);
}

void CZqGridTable::SetRowStock(int index, StockEntry* stock)
{
    if (index >= m_fixedRowCount && static_cast<size_t>(index) < m_rowStocks.size())
        m_rowStocks[static_cast<size_t>(index)] = stock;
}

void CZqGridTable::BindRow(int row, StockEntry* stock, int rowNumber)
{
    for (int col = 0; col < m_colCount; ++col) {
        GridCell* cell = GetCell(row, col);
        FillFixedCell(row, col, cell, stock, rowNumber);
        if (cell != nullptr && row == m_focusCell.row)
            cell->state |= kFocusRowState;
    }
}

void CZqGridTable::NotifyBlockPage(StockEntry* stock, int flag)
{
    if (m_hWnd != NULL)
        GetGridPageServices().NotifyBlockPage(GetOwnerPage(), stock, flag);
}

bool CZqGridTable::IsHostWindowAlive()
{
    return m_hWnd != NULL && ::IsWindow(m_hWnd);
}

void CZqGridTable::RequestAfterSortedPage()
{
    if (CWnd* frame = GetGridActiveFrame()) {
        DispatchArgs args(0, kDispatchAfterSortedPage);
        CollectShownStocks(frame, args.stocks);
        DispatchDataRequests(args);
    }
}

void CZqGridTable::ResortRows()
{
    const GridCellId focus = m_focusCell;
    const StockEntry* focused = focus.IsValid() ? GetStockAtRow(focus.row) : nullptr;
    SortTextItems(m_sortColumn, m_sortAscending != 0, m_fixedRowCount, m_rowCount - 1);
    RenumberRows();
    // The focus follows its stock.
    for (int row = m_fixedRowCount; focused != nullptr && row < m_rowCount; ++row)
        if (GetStockAtRow(row) == focused) {
            m_focusCell.row = row;
            break;
        }
    InvalidateGrid();
}

void CZqGridTable::SetLargeFlashFont(bool)
{
    // The display settings keep one flash font; the big-font grid draws with its own font.
}

const void* CZqGridTable::GetPushColourSet()
{
    return nullptr;  // the grid draws flashes in the display settings' colours
}

void CZqGridTable::StopRepaintTimer()
{
    if (m_repaintTimer != 0 && m_hWnd != NULL)
        KillTimer(m_repaintTimer);
    m_repaintTimer = 0;
}

// --- widths and ranges

void CZqGridTable::RequestColumnWidth(int col, int length)
{
    ColumnDescriptor* column = GetColumnObject(col);
    if (column == nullptr)
        return;
    m_columnWidths.Request(column, column->GetHeadingText().GetLength(), length, col == m_sortColumn);
}

void CZqGridTable::CalcAllColumnWidths()
{
    std::vector<ReportColumnWidths::Column> columns;
    std::vector<ColumnDescriptor*> descriptors;
    for (int col = 0; col < m_colCount; ++col) {
        ColumnDescriptor* column = GetColumnObject(col);
        if (column == nullptr)
            continue;
        columns.push_back({column->ColumnId(), m_columnWidths.Pending(column), GetColumnWidthById(column)});
        descriptors.push_back(column);
    }
    RECT section{};
    GetSectionRect(&section);
    const std::vector<int> widths =
        ReportColumnWidths::Plan(columns, section.right - section.left, ZeroWidth(GetRowFont(kGridDataFont)), false);
    m_columnWidths.Clear();
    for (size_t i = 0; i < widths.size(); ++i) {
        if (widths[i] < 0)
            continue;
        SetColumnWidthById(descriptors[i], widths[i]);
        ApplyColumnWidthAt(IndexOfColumnDescriptor(descriptors[i]));
    }
}

int CZqGridTable::SetColumnWidths(int column, int chars, int extra, BOOL byIndex)
{
    if (m_colWidths.empty())
        return 0;
    // Measured in the grid's own DC (the screen's before the window exists).
    HDC hdc = ::GetDC(m_hWnd);
    if (hdc == NULL)
        return 0;
    CDC dc;
    dc.Attach(hdc);
    auto apply = [&](int col) {
        const SIZE size = GetCharsExtent(0, col, &dc, chars);
        SetColumnWidth(col, size.cx + extra);
    };
    int result = 1;
    if (byIndex) {
        if (column >= 0 && column < m_colCount)
            apply(column);
        else
            result = 0;
    } else {
        bool any = false;
        for (int col = 0; col < m_colCount; ++col)
            if (ColumnDescriptor* descriptor = GetColumnObject(col);
                descriptor != nullptr && descriptor->ColumnId() == column) {
                apply(col);
                any = true;
            }
        result = any ? 1 : -2;
    }
    dc.Detach();
    ::ReleaseDC(m_hWnd, hdc);
    return result;
}

void CZqGridTable::UpdateColumnRange(ColumnDescriptor* descriptor, int col)
{
    if (descriptor == nullptr || !(descriptor->StyleWord() & kColumnRangeStyles))
        return;
    RECT range;
    GetVisibleNonFixedCellRange(&range, nullptr);
    std::vector<CString> texts;
    for (int row = std::max<int>(range.top, m_fixedRowCount); row <= range.bottom && row < m_rowCount; ++row)
        if (GridCell* cell = GetCell(row, col))
            texts.push_back(cell->text);
    ::UpdateColumnRange(*descriptor, texts);
}

void CZqGridTable::UpdateAllColumnRanges()
{
    for (int col = 0; col < m_colCount; ++col)
        UpdateColumnRange(GetColumnObject(col), col);
}
