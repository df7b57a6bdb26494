// A block list's two links: the named column group it shows, and the table that opens the
// block chosen in it.
#include <algorithm>
#include <cstring>
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/DefaultColumnTemplate.h"
#include "tickdesk/grid/GridLinkedTable.h"
#include "tickdesk/grid/GridPageServices.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {
}

int CZqGridTable::OpenSelectedBlockInLinkedTable(BOOL bSkipShowing)
{
    const StockEntry* block = GetSafeHwnd() != NULL ? GetCurrentStock() : nullptr;
    if (m_linkedTable == nullptr || block == nullptr || !m_linkedTable->IsLinkedTableAlive())
        return 0;
    ChartOpenRequest request;
    request.openType = m_reportRequest.openType;
    request.subType = kBlockMembersSubType;
    static_assert(sizeof request.name >= sizeof block->key.code);
    std::memcpy(request.name, block->key.code, sizeof block->key.code);
    if (bSkipShowing && m_linkedTable->IsShowingRequest(request))
        return 0;
    return m_linkedTable->OpenLinkedRequest(request);
}

BOOL CZqGridTable::SetColumnGroup(LPCSTR name)
{
    if (name == nullptr || *name == '\0')
        return FALSE;
    if (CString(name) != kDefaultTemplate) {
        CString columns;
        if (GetGridTemplateSource().LoadTemplateByName(name, &columns) < 1 || columns.IsEmpty())
            return FALSE;
    }
    // The chosen row stays chosen under the new columns.
    const GridCellId focus = m_focusCell;
    SetDisplayMode(name);
    if (IsInside(focus.row, 0) && !IsInside(m_focusCell.row, m_focusCell.col))
        SetFocusCell(focus.row, std::min(focus.col, GetColumnCount() - 1));
    return TRUE;
}
