// The report table's grid commands, its column templates by tab and the block edits.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/grid/DefaultColumnTemplate.h"
#include "tickdesk/grid/ColumnDescriptor.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/GridCell.h"
#include "tickdesk/grid/GridPageServices.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {
constexpr char kTabHeadingSection[] = "报表TAB对应的抬头";
constexpr uint32_t kLineCleared = 0x400F;
constexpr uint32_t kStateMarkedForDelete = 0x10;

struct LineCommand {
    UINT id;
    uint32_t bits;
    const char* text;
};
constexpr LineCommand kLineCommands[] = {
    {27435, 0x2, "1,横向表格线"},
    {27436, 0x4, "2,纵向表格线"},
    {27437, 0x8, "3,纵横表格线"},
    {27438, 0x4001, "4,无表格线"},
};

bool IsListScope(uint32_t flags)
{
    const uint32_t scope = flags & 0xF00;
    return scope == 0x200 || scope == 0x300;
}

CString DefaultHeading(uint32_t flags, uint16_t word)
{
    if (IsListScope(flags))
        return "股票";
    const uint16_t group = word & 0xF000;
    if (group == 0x4000)
        return "期货";
    if (group == 0x5000)
        return (word & 0xFF00) == 0x5100 ? "股票" : "期货";
    if (group == 0x2000)
        return "港股";
    if (group == 0x8000)
        return "外汇";
    if (group == 0x1000) {
        const int category = (word >> 4) & 0xF;
        if (category == 4 || category == 8)
            return "基金";
        if ((word & 3) == 3)
            return "债券";
    }
    return "股票";
}
}  // namespace

void CZqGridTable::OnGridCommand(UINT id)
{
    for (const LineCommand& line : kLineCommands)
        if (line.id == id) {
            m_style = (m_style & ~kLineCleared) | line.bits;
            SaveLineStyleOption(line.text);
            InvalidateGrid();
            return;
        }
    switch (id) {
    case 27433:
    case 27434:
        if (m_menuColumn >= 0 && m_menuColumn < m_colCount)
        {
            GridCellId heading{0, m_menuColumn};
            OnFixedRowClick(heading, id == 27433 ? 1 : 0);
        }
        return;
    case 27439:
    case 27440:
    case 27441: {
        ColumnDescriptor* column = m_menuColumn >= 0 ? GetColumnObject(m_menuColumn) : nullptr;
        ColumnProperty* record = column != nullptr ? column->GetRecord() : nullptr;
        if (record == nullptr)
            return;
        const int32_t align = id == 27440 ? 0x2 : id == 27441 ? 0x1 : 0;
        column->SetFormat((std::max(record->headingFormat, 0) & ~0x3) | align, false);
        InvalidateGrid();
        return;
    }
    case kPrintCommand:
        Print();
        return;
    case kFieldsCommand:
        RunFieldsDialog();
        return;
    case kColumnFormatCommand:
        RunColumnFormatDialog();
        return;
    case kAddFormulaColumnsCommand:
        ChooseFormulaColumns();
        return;
    case kRemoveFormulaColumnsCommand:
        RemoveFormulaColumns();
        return;
    default:
        if (id >= kFirstTemplateCommand && id <= kLastTemplateCommand)
            ApplyTemplateCommand(id);
        return;
    }
}

void CZqGridTable::RunFieldsDialog()
{
    const GridSettingsDialogs& dialogs = GetGridSettingsDialogs();
    if (dialogs.runFields == nullptr)
        return;
    CWnd* frame = GetGridPageServices().FindPageFrame(-1, FALSE);
    CString name;
    GetTabHeading(&name, kDefaultTemplate);
    if (dialogs.runFields(frame, name) != IDOK || m_hWnd == NULL)
        return;
    // The group the dialog saved is shown; without one the table's own again.
    if (name.IsEmpty())
        GetTabHeading(&name, kDefaultTemplate);
    if (!name.IsEmpty())
        SetDisplayMode(name);
}

void CZqGridTable::RunColumnFormatDialog()
{
    const GridSettingsDialogs& dialogs = GetGridSettingsDialogs();
    if (dialogs.runColumnFormat == nullptr)
        return;
    std::vector<GridColumnEntry> columns;
    for (int col = 0; col < m_colCount; ++col)
        if (ColumnDescriptor* column = GetColumnObject(col))
            columns.push_back({column->GetHeadingText(), column->ColumnId()});
    CString field;
    if (ColumnDescriptor* menuColumn = m_menuColumn >= 0 ? GetColumnObject(m_menuColumn) : nullptr)
        field = menuColumn->GetHeadingText();
    if (dialogs.runColumnFormat(this, columns, field) != IDOK || m_hWnd == NULL)
        return;
    // The dialog changed the records: widths and colours are taken from them again.
    for (int col = 0; col < m_colCount; ++col)
        if (ColumnDescriptor* column = GetColumnObject(col)) {
            column->RefreshColour();
            ApplyColumnWidthAt(col);
        }
    // The columns are laid out again from the new widths (a filling report shares out the rest).
    RefreshLayout(FALSE);
    InvalidateGrid();
}

CString CZqGridTable::DescribeColumnIds(LPCSTR list)
{
    std::vector<std::string> names;
    int ids = 0;
    const std::string text = list != nullptr ? list : "";
    size_t at = 0;
    while (at < text.size()) {
        size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            comma = text.size();
        const std::string item = text.substr(at, comma - at);
        at = comma + 1;
        if (item.empty())
            continue;
        ++ids;
        const int id = std::atoi(item.c_str());
        if (names.size() < 3 && GetColProperty(id) != nullptr)
            names.emplace_back(static_cast<LPCSTR>(GetColumnName(id)));
    }
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i)
        joined += (i > 0 ? "," : "") + names[i];
    if (ids > 3)
        joined += "...";
    return CString(joined.c_str());
}

int CZqGridTable::GetTabHeading(CString* name, LPCSTR fallback)
{
    (void)fallback;
    if (m_tabKey.IsEmpty())
        return 0;
    if (!m_templateName.IsEmpty()) {
        *name = m_templateName;
        return 1;
    }
    CString saved = AfxGetApp() != nullptr ? AfxGetApp()->GetProfileString(kTabHeadingSection, m_tabKey, "") : CString();
    if (saved == kDefaultTemplate)
        saved.Empty();
    if (!saved.IsEmpty()) {
        *name = saved;
        return 1;
    }
    *name = DefaultHeading(m_reportRequest.flags, m_reportRequest.key.type);
    return 0;
}

CString CZqGridTable::GetTabSettingsSection()
{
    CString section;
    section.Format("%s-报表标签设置", static_cast<LPCSTR>(m_tabKey));
    return section;
}

void CZqGridTable::SaveTabHeading(LPCSTR name)
{
    if (m_tabKey.IsEmpty() || GetOwnerPage() != nullptr || AfxGetApp() == nullptr)
        return;
    AfxGetApp()->WriteProfileString(kTabHeadingSection, m_tabKey, name);
    AfxGetApp()->WriteProfileString(GetTabSettingsSection(), m_tabKey, name);
}

BOOL CZqGridTable::MoveRow(int from, int to)
{
    const int count = static_cast<int>(m_rowStocks.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return FALSE;
    StockEntry* moved = m_rowStocks[static_cast<size_t>(from)];
    m_rowStocks.erase(m_rowStocks.begin() + from);
    m_rowStocks.insert(m_rowStocks.begin() + (to > from ? to - 1 : to), moved);
    const CString block(m_reportRequest.name, static_cast<int>(strnlen(m_reportRequest.name, sizeof(m_reportRequest.name))));
    // A block report keeps its new order too, or the user's arrangement would be lost.
    const uint32_t scope = m_reportRequest.flags & 0xF00;
    if ((IsListScope(m_reportRequest.flags) || scope == 0x400) && !block.IsEmpty())
        StoreBlock(block, m_rowStocks);
    OnVisibleRowsChanged(0, 0);
    InvalidateGrid();
    return TRUE;
}

int CZqGridTable::StoreBlock(LPCSTR block, const std::vector<StockEntry*>& stocks)
{
    // The block is replaced whole, so a reader never finds it empty halfway.
    CPtrArray list;
    for (StockEntry* stock : stocks)
        if (stock != nullptr)
            list.Add(stock);
    return GetPublicData()->ReplaceBlockStocks(block, list);
}

int CZqGridTable::RemoveSelectedFromBlock(LPCSTR block)
{
    for (int row = m_fixedRowCount; row < m_rowCount; ++row)
        for (int col = 0; col < m_colCount; ++col)
            if (GridCell* cell = GetCell(row, col); cell != nullptr && (cell->state & kCellSelected))
                cell->state = (cell->state & ~kCellSelected) | kStateMarkedForDelete;
    std::vector<StockEntry*> kept;
    for (int row = m_fixedRowCount; row < m_rowCount; ++row) {
        bool marked = false;
        for (int col = 0; col < m_colCount && !marked; ++col)
            if (GridCell* cell = GetCell(row, col))
                marked = (cell->state & kStateMarkedForDelete) != 0;
        if (!marked)
            if (StockEntry* stock = const_cast<StockEntry*>(GetStockAtRow(row)))
                kept.push_back(stock);
    }
    for (int row = m_rowCount - 1; row >= m_fixedRowCount; --row) {
        GridCell* cell = GetCell(row, 0);
        if (cell != nullptr && (cell->state & kStateMarkedForDelete))
            DeleteRow(row);
    }
    SelectCells(-1, -1, -1, -1, FALSE);
    InvalidateGrid();
    if (block == nullptr || block[0] == '\0')
        return 0;
    return StoreBlock(block, kept);
}
