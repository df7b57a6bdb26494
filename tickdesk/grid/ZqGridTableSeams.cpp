// The base behaviour of the operations through which answers arrive and rows are filled,
// and of the menu, export and tab operations: neutral answers, so that a table without
// that handling stays quiet. The answer handling, the row fillers and the interaction code
// replace these definitions with their own.
#include "tickdesk/grid/ZqGridTable.h"

int CZqGridTable::FindTickRecordOffset(const uint8_t*, const StockEntry*) { return -1; }
int CZqGridTable::FindQuoteRecords(const uint8_t*, const uint8_t** record, const StockEntry*, void*)
{
    if (record != nullptr)
        *record = nullptr;
    return 0;
}
BOOL CZqGridTable::IsAnswerForStock(const uint8_t*, const StockEntry*) { return FALSE; }
BOOL CZqGridTable::IsAnswerForRequester(const uint8_t*) { return FALSE; }
LRESULT CZqGridTable::OnCommMessage(WPARAM wParam, LPARAM lParam)
{
    return OnCommMessage(wParam, reinterpret_cast<CommNotify*>(lParam));
}
LRESULT CZqGridTable::OnCommMessage(WPARAM, CommNotify*) { return 0; }
int CZqGridTable::OnCommData(CommNotify*) { return 0; }
int CZqGridTable::OnStockListAnswer(const uint8_t*, const uint8_t*, int, CommNotify*) { return 0; }
int CZqGridTable::OnReportPageAnswer(CommNotify*, const uint8_t*, CommNotify*) { return 0; }
int CZqGridTable::OnRealtimePush(const uint8_t*, const uint8_t*, int, CommNotify*) { return 0; }
int CZqGridTable::OnLevel2Answer(CommNotify*) { return 0; }
int CZqGridTable::OnQuoteBlockAnswer(CommNotify*) { return 0; }
BOOL CZqGridTable::AcceptPushedSequence(uint8_t, uint16_t) { return FALSE; }

BOOL CZqGridTable::SetCellLong(int, int, int32_t, int32_t, int32_t, int16_t, uint32_t, const COLORREF*) { return FALSE; }
BOOL CZqGridTable::SetCellString(int row, int col, LPCSTR text, uint32_t, const COLORREF*)
{
    return SetCellText(row, col, text, 0);
}
BOOL CZqGridTable::SetCellDouble(int, int, double, int32_t, int32_t, int16_t, uint32_t, const COLORREF*) { return FALSE; }
BOOL CZqGridTable::SetCellLongNegative(int, int, int32_t, int32_t, int32_t, int16_t, uint32_t, const COLORREF*)
{
    return FALSE;
}
int CZqGridTable::FillRow(int, const StockEntry*, int32_t, int16_t, int32_t, const uint8_t*, const uint8_t*,
                          const void*, uint32_t, const uint8_t*)
{
    return 0;
}
int CZqGridTable::FillLevel2Row(int, const StockEntry*, int32_t, int16_t, int32_t, const uint8_t*, const uint8_t*,
                                const void*, uint32_t)
{
    return 0;
}
int CZqGridTable::FillStockRow(int, const StockEntry*, const uint8_t*, const void*, uint32_t) { return 0; }
int CZqGridTable::FillIndexRow(int, const StockEntry*, const uint8_t*, const void*, uint32_t) { return 0; }
int CZqGridTable::FillFuturesRow(int, const StockEntry*, const uint8_t*, const void*, uint32_t) { return 0; }
int CZqGridTable::FillForexRow(int, const StockEntry*, const uint8_t*, const void*, uint32_t) { return 0; }
int CZqGridTable::FillHongKongRow(int, const StockEntry*, const uint8_t*, const void*, uint32_t) { return 0; }
int CZqGridTable::FillMarket7000Row(int, const StockEntry*, const uint8_t*, const void*, uint32_t) { return 0; }
int CZqGridTable::FillBlockRecordRow(int, const StockEntry*, const uint8_t*, const void*, uint32_t) { return 0; }
void CZqGridTable::UpdateColumnRange(ColumnDescriptor*, int) {}
void CZqGridTable::UpdateAllColumnRanges() {}

// Menus, export and report tabs.
void CZqGridTable::ShowColumnMenu(CPoint, int) {}
void CZqGridTable::ShowRowMenu(CPoint, int) {}
void CZqGridTable::OnGridCommand(UINT) {}
BOOL CZqGridTable::DragStockOut(const StockEntry*, CPoint) { return FALSE; }
int CZqGridTable::GetExportKind() { return 0; }
BOOL CZqGridTable::ExportText(LPCSTR, int) { return FALSE; }
int CZqGridTable::RemoveSelectedFromBlock() { return 0; }
CString CZqGridTable::DescribeColumnIds() { return CString(); }
void CZqGridTable::SetTemplateName(LPCSTR name) { m_templateName = name != nullptr ? name : ""; }
void CZqGridTable::SetTabKey(LPCSTR key) { m_tabKey = key != nullptr ? key : ""; }
CString CZqGridTable::GetTabKey() { return m_tabKey; }
CString CZqGridTable::GetTabSettingsSection() { return CString(); }
void CZqGridTable::SaveTabHeading() {}
CString CZqGridTable::GetTabHeading() { return CString(); }
void CZqGridTable::SerializeTab(CArchive&) {}
void CZqGridTable::BuildTemplateMenu(CMenu*) {}
int CZqGridTable::ApplyTipValue(int, int, LPCSTR) { return 0; }
