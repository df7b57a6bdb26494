// The report table's keys beyond the grid's, its double click, its context menus and the
// column templates they offer.
#include <algorithm>
#include <cstring>
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/Menu.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnIdList.h"
#include "tickdesk/grid/DefaultColumnTemplate.h"
#include "tickdesk/grid/GridOwnerLookup.h"
#include "tickdesk/grid/GridPageServices.h"
#include "tickdesk/grid/GridRequestRoad.h"
#include "tickdesk/grid/ZqGridTable.h"

namespace {
// Answers the user's actions on the table: keys passed to parents or pages, clicks, menus, column
// templates and dragging a stock out. Most actions start from GetActiveStock or the cell under the
// mouse, and leave the opening of pages to the page services. The template menu and
// ApplyTemplateCommand share one numbering, the order of the loaded names, and SetDisplayMode then
// rebuilds the columns and brings back the set's formula columns. DragStockOut runs a message loop
// of its own until the mouse is let go.
constexpr UINT kTechnicalAnalysisCommand = 30222;  // "技术分析"
constexpr int kCurrentPageType = -1;
constexpr int kChartSwitchPageType = 26201;
constexpr int kPaneHostSwitchChart = 6;
constexpr int kMaxTemplateItems = 20;

// Parents that take a key before the table does.
constexpr const char* kKeyParentClasses[] = {"CSplitterWnd", "CVelTabCtrl", "CDefRightBase", "CVelBaseDialog"};

bool PrefersTechnicalAnalysis()
{
    // Read at each call, so a changed setting counts from the next double click.
    const CString file = GetFolderPath(kFolderSetting) + "FilterMenu.cfg";
    return ReadProfileInt("选项", "是否优先打开技术分析图", 0, file) != 0;
}
}  // namespace

BOOL CZqGridTable::OfferKeyToParent(UINT key)
{
    CWnd* parent = GetParent();
    // FALSE tells the caller that no parent took the key.
    if (parent == nullptr || parent->m_hWnd == NULL)
        return FALSE;
    const bool takesKeys = std::any_of(std::begin(kKeyParentClasses), std::end(kKeyParentClasses),
                                       [parent](const char* name) { return IsWindowOfClass(parent, name); });
    const UINT message = GetRegisteredMessageId(kMsgParent);
    if (!takesKeys || message == 0)
        return FALSE;
    // The record lives on the stack, so it is good only until this method returns; the receiver
    // must not keep its address.
    MSG record = {};
    record.message = WM_KEYDOWN;
    record.wParam = key;
    // The record is an address: the receiver checks that it came from this process.
    return SendInProcess(parent->m_hWnd, message, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(&record)) != 0
               ? TRUE
               : FALSE;
}

void CZqGridTable::PassKeyToPages(UINT key)
{
    GridPageServices& pages = GetGridPageServices();
    // F3 and F4 go to the active view of the current page, while F6 looks for the page type with
    // the chart switch and needs a view of the right class.
    if (key == VK_F3 || key == VK_F4) {
        CWnd* frame = pages.FindPageFrame(kCurrentPageType, TRUE);
        CWnd* view = frame != nullptr ? pages.GetFrameActiveView(frame) : nullptr;
        if (view != nullptr && view->m_hWnd != NULL)
            view->SendMessage(WM_KEYDOWN, key, 0);
    } else if (key == VK_F6) {
        CWnd* frame = pages.FindPageFrame(kChartSwitchPageType, TRUE);
        CWnd* view = frame != nullptr ? pages.GetFrameActiveView(frame) : nullptr;
        if (view != nullptr && IsWindowOfClass(view, "CViewCutPage"))
            pages.PaneHostOperation(view, kPaneHostSwitchChart, 0);
    }
}

const StockEntry* CZqGridTable::GetActiveStock()
{
    CWnd* page = GetOwnerPage();
    // The page's own stock comes before the selected row, which serves only when there is no page
    // or the page has none.
    const StockEntry* stock = page != nullptr ? GetGridPageServices().GetPageStock(page) : nullptr;
    return stock != nullptr ? stock : GetSelectedStock();
}

void CZqGridTable::HandleLButtonDown(UINT flags, CPoint point)
{
    // The base takes the click first, so that a fall back to the selected stock finds the row just
    // clicked.
    CZqGridCtrl::HandleLButtonDown(flags, point);
    const StockEntry* stock = m_hWnd != NULL ? GetActiveStock() : nullptr;
    CPublicData* data = GetPublicData();
    // Without a stock the research fields keep the values of the one before.
    if (stock == nullptr || data == nullptr)
        return;
    data->m_researchStockCode = stock->key.GetCode();
    data->m_researchStockName = stock->GetName();
    data->m_researchStockMarket = stock->key.type;
}

int CZqGridTable::SyncLinkedSource(int)
{
    // A linked source or block page takes the stock through its own window; none is linked
    // to a table of this layer.
    return 0;
}

void CZqGridTable::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (m_hWnd == NULL || SyncLinkedSource(0) != 0)
        return;
    // Enter and F5 arrive here as special flag values. Their point is no mouse position, so the
    // hit tests are left out.
    const bool fromKey = flags == kDoubleClickFromEnter || flags == kDoubleClickFromF5;
    if (!fromKey) {
        if (!QueryDoubleClick(flags, point.x, point.y)) {
            CZqGridCtrl::OnLButtonDblClk(flags, point);
            return;
        }
        const GridCellId cell = GetCellFromPoint(point.x, point.y, TRUE);
        // A double click on a heading ends here, without the base's handling.
        if (IsFixedRow(cell.row))
            return;
    }
    const StockEntry* stock = GetActiveStock();
    if (stock == nullptr) {
        // With no stock, a mouse click still gets the base's handling, while a key does nothing.
        if (!fromKey)
            CZqGridCtrl::OnLButtonDblClk(flags, point);
        return;
    }
    CWnd* page = GetOwnerPage();
    if (page != nullptr)
        GetGridPageServices().ToggleUnitZoom(page);
    if (PrefersTechnicalAnalysis()) {
        // Posted rather than sent, so the command runs after this handler has returned.
        if (CWnd* frame = GetGridActiveFrame())
            frame->PostMessage(WM_COMMAND, kTechnicalAnalysisCommand, 0);
        return;
    }
    OpenStockAnalysisPage(stock, this, page, static_cast<int>(flags));
}

int CZqGridTable::OpenStockAnalysisPage(const StockEntry* stock, CZqGridTable* table, CWnd* ownerPage, int flags)
{
    if (stock == nullptr)
        return 0;
    return GetGridPageServices().OpenStockAnalysisPage(stock, table, ownerPage, flags);
}

void CZqGridTable::OnRButtonUp(UINT flags, CPoint point)
{
    CZqGridCtrl::OnRButtonUp(flags, point);
    if (m_hWnd == NULL)
        return;
    ActivateInFrame(GetActivationTarget());
    const GridCellId cell = GetCellFromPoint(point.x, point.y, TRUE);
    if (IsInside(cell.row, cell.col) && IsFixedRow(cell.row)) {
        // Kept in a member because ShowColumnMenu does not use its column argument.
        m_menuColumn = cell.col;
        ShowColumnMenu(point, cell.col);
        return;
    }
    // A point outside the cells also ends up here, not only one on a stock's row.
    ShowRowMenu(point, cell.row);
}

void CZqGridTable::ShowColumnMenu(CPoint point, int)
{
    if (!IsWindowOfClass(this, "CGridTableReport") || IsTitleMode() || !CanSwitchDisplayMode())
        return;
    CMenu bar;
    CMenu popup;
    if (!bar.CreateMenu() || !popup.CreatePopupMenu())
        return;
    popup.AppendMenu(MF_STRING, kFieldsCommand, "设置显示字段");
    BuildTemplateMenu(&popup);
    popup.AppendMenu(MF_SEPARATOR, 0, static_cast<LPCSTR>(nullptr));
    popup.AppendMenu(MF_STRING, kAddFormulaColumnsCommand, "添加指标列...");
    // Removal is offered only when formula columns are shown and belong to the report's own
    // formula.
    if (GetFormulaColumnCount() > 0 && !m_rowFormula.IsEmpty())
        popup.AppendMenu(MF_STRING, kRemoveFormulaColumnsCommand, "删除指标列");
    // The bar owns the submenu once it is appended and destroys it with itself. Left attached,
    // popup would destroy the same handle a second time.
    HMENU popupHandle = popup.Detach();
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popupHandle), "字段分组选择");
    ClientToScreen(&point);
    TrackGridMenu(kColumnMenuId, bar.GetSubMenu(0), point);
}

void CZqGridTable::ShowRowMenu(CPoint point, int)
{
    // Converted before the branch, because both WM_CONTEXTMENU and the menu tracking take screen
    // coordinates.
    ClientToScreen(&point);
    // Detail tables show the row menu of the program's resources; the other tables leave the
    // menu to the window they lie on (the page's table menu), as a child's context menu goes.
    if (!IsWindowOfClass(this, "CGridTableDetailBase")) {
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(point.x, point.y));
        return;
    }
    CMenu menu;
    if (!menu.LoadMenu(kRowMenuId))
        return;
    // A menu loaded from resources is a bar; what can be shown at a point is its first submenu.
    TrackGridMenu(kRowMenuId, menu.GetSubMenu(0), point);
}

void CZqGridTable::TrackGridMenu(UINT, CMenu* popup, CPoint screenPoint)
{
    // The table is the menu's owner, so the chosen command arrives here as WM_COMMAND.
    if (popup != nullptr)
        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, this);
}

void CZqGridTable::BuildTemplateMenu(CMenu* menu)
{
    if (menu == nullptr)
        return;
    GridTemplateSource& source = GetGridTemplateSource();
    CStringArray names;
    const int loaded = source.LoadTemplateNames(names);
    // The smallest of the reported count, the names really there and 20, so neither the array nor
    // the command range is overrun.
    const int count = std::min({loaded, static_cast<int>(names.GetSize()), kMaxTemplateItems});
    CString current;
    GetTabHeading(&current, kDefaultTemplate);
    int checked = -1;
    for (int i = 0; i < count; ++i) {
        CString columns;
        // The answer is not tested: a template that gives no columns is still listed under its
        // name.
        source.LoadTemplateByName(names[i], &columns);
        CString text;
        text.Format("%s:%s", static_cast<LPCSTR>(names[i]), static_cast<LPCSTR>(DescribeColumnIds(columns)));
        // Item i gets the first command plus i, which ApplyTemplateCommand turns back into an
        // index.
        menu->AppendMenu(MF_STRING, kFirstTemplateCommand + static_cast<UINT>(i), text);
        if (names[i] == current)
            checked = i;
    }
    if (checked >= 0)
        ::CheckMenuRadioItem(menu->GetSafeHmenu(), kFirstTemplateCommand, kFirstTemplateCommand + kMaxTemplateItems,
                             kFirstTemplateCommand + static_cast<UINT>(checked), MF_BYCOMMAND);
}

void CZqGridTable::ApplyTemplateCommand(UINT id)
{
    CStringArray names;
    // The names are read again, not kept from the menu, so an index means the same template only
    // while the source keeps its order.
    const int loaded = GetGridTemplateSource().LoadTemplateNames(names);
    const int count = std::min(loaded, static_cast<int>(names.GetSize()));
    // An id below the first command wraps in the unsigned subtraction and becomes negative in the
    // cast: one below gives -1, which is refused.
    const int index = static_cast<int>(id - kFirstTemplateCommand);
    if (index >= 0 && index < count)
        SetDisplayMode(names[index]);
}

CString CZqGridTable::GetDisplayMode()
{
    CString name;
    GetTabHeading(&name, kDefaultTemplate);
    return name;
}

void CZqGridTable::SetDisplayMode(LPCSTR mode)
{
    CString name = mode != nullptr ? mode : "";
    // An empty or null mode means the saved heading, so a caller can ask for the current set
    // again.
    if (name.IsEmpty())
        GetTabHeading(&name, kDefaultTemplate);
    CString columns;
    if (name != kDefaultTemplate) {
        // A template that is missing or names no columns changes nothing: the shown columns and
        // the saved heading both stay.
        if (GetGridTemplateSource().LoadTemplateByName(name, &columns) < 1 || columns.IsEmpty())
            return;
    } else {
        columns = m_columnListText;
    }
    // The table builds its columns from the ids itself: a list naming no known column leaves
    // the shown ones, never a table without headings.
    std::vector<int> ids;
    // Unknown ids are dropped one by one; a list with two known ids and one unknown still gives
    // two columns.
    for (int id : ParseColumnIds(columns))
        if (IsColumnDefined(id))
            ids.push_back(id);
    if (ids.empty())
        return;
    // Saved only now that the list has proved usable, so a refused template is never remembered.
    SetTemplateName(name);
    SaveTabHeading(name);
    ReportTabSetting record;
    record.flags = kInitColumns;
    // The present row counts are carried over, because InitTable would otherwise size the grid by
    // the record's own values.
    record.rows = m_rowCount;
    record.fixedRows = m_fixedRowCount;
    record.columnList = columns;
    // InitTable must follow: it puts the new descriptors into the heading cells' itemData, where
    // the old ones stood.
    DeleteColumnDescriptors(-1, -1);
    for (int id : ids)
        AddColumnById(id);
    RebuildColumnIndex();
    InitTable(&record);
    RebuildColumnMap();
    RefillVisibleRows();
    RequestData(-1);
    InvalidateGrid();
    // Comes after SaveTabHeading, since the formula belonging to a set is looked up by the heading
    // saved there.
    RestoreFormulaColumns();
}

void CZqGridTable::SerializeTab(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Name and then key: the reading below must keep the same order.
        ar << m_templateName << m_tabKey;
        return;
    }
    CString name;
    CString key;
    ar >> name >> key;
    m_templateName = name;
    m_tabKey = key;
    // Done last, when both members hold what was read. An empty name leaves the columns as they
    // are.
    if (!m_templateName.IsEmpty())
        SetDisplayMode(m_templateName);
}

BOOL CZqGridTable::DragStockOut(UINT, CPoint point)
{
    if (m_hWnd == NULL)
        return FALSE;
    const GridCellId cell = GetCellFromPoint(point.x, point.y, TRUE);
    CRect inner;
    if (!IsInside(cell.row, cell.col) || IsFixedRow(cell.row) || !GetCellRect(cell.row, cell.col, &inner))
        return FALSE;
    // A press near the cell's edge starts no drag: a cell from 0 to 20 accepts 2 to 17, as
    // PtInRect leaves out the right and bottom edges.
    inner.DeflateRect(2, 2);
    if (!inner.PtInRect(point))
        return FALSE;
    ::SetCapture(m_hWnd);
    // The loop below dispatches timer messages too, so a running timer could scroll the grid
    // during the drag.
    if (m_autoScrollTimer != 0) {
        KillTimer(m_autoScrollTimer);
        m_autoScrollTimer = 0;
    }
    bool moved = false;
    bool dropped = false;
    // Losing the capture to another window ends the loop as well, and dropped is then still false.
    while (::GetCapture() == m_hWnd) {
        MSG msg;
        // Zero means WM_QUIT. It is posted again so that the program's outer loop sees it too.
        if (!::GetMessageA(&msg, NULL, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == m_hWnd) {
            moved = true;
            CRect client;
            GetClientRect(&client);
            // A captured mouse can be left of or above the window. The cast to short keeps that:
            // 0xFFF6 becomes -10, not 65526.
            const CPoint at(static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam)));
            if (HCURSOR cursor = GetDragCursor(client.PtInRect(at) ? 0 : 1))
                ::SetCursor(cursor);
            // Moves over the table are used up here and do not reach the grid's own mouse
            // handling.
            continue;
        }
        if (msg.message == WM_LBUTTONUP) {
            dropped = true;
            break;
        }
        // The right button or Escape cancels the drag, as dropped is not set.
        if (msg.message == WM_RBUTTONDOWN || (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
    // Stock and page are looked up after the loop, because the messages dispatched in it may have
    // changed either one.
    const StockEntry* stock = GetSelectedStock();
    CWnd* hostView = GetOwnerPage();
    // A press and release without a move in between is a plain click and sends nothing.
    if (!dropped || !moved || stock == nullptr || hostView == nullptr || hostView->m_hWnd == NULL)
        return FALSE;
    GridDropRecord record = {1, this, stock};
    // The record is an address: the host view checks that it came from this process.
    SendInProcess(hostView->m_hWnd, kGridDropMessage, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&record));
    // TRUE says that the record was sent; the host view's answer is not looked at.
    return TRUE;
}
