/*
 * Turns mouse and keyboard input into hover, focus and order actions, and builds the request
 * packets for the table's stock. HitTest finds the value text under a point, and the cursor, press
 * and order handlers rest on it. A press stores its point, from which OnOrderClick later reads the
 * price that goes to the main data object. The focus lives in focusColumn and focusRow; the code
 * that moves it repaints the old cell before changing the fields and the new place after.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "chartlib/objects/ZqView.h"
#include "chartlib/quotepanels/DrawRTable.h"
#include "chartlib/quotepanels/PanelRequest.h"
#include "chartlib/quotepanels/OrderRequest.h"
#include "chartlib/quotepanels/TableMeasureDC.h"
#include "chartlib/settings/DisplayItems.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/ResourceHandle.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockEntryImage.h"

namespace {

constexpr uint16_t kQuoteRequestType = 0x0201;

// The price a cell shows: its number without the sign character.
float CellPrice(const CString& text)
{
    // The end of the string is tested first because strchr also finds the terminating zero.
    // "-12.50" gives 12.5, and a text without a number gives 0.
    const char* p = text;
    if (*p != '\0' && std::strchr(" +-~`^", *p) != nullptr)
        ++p;
    return std::fabs(static_cast<float>(std::atof(p)));
}

uint8_t OrderKindOf(int command)
{
    // Commands 2, 3 and 4 become 0, 1 and 4; command 5 and any other value share kind 5.
    switch (command) {
    case 2: return 0;
    case 3: return 1;
    case 4: return 4;
    default: return 5;
    }
}

}  // namespace

uint8_t* CDrawRTable::BuildRequest(int, int sequence, int16_t* length, int, int, int, int)
{
    // The typed null selects the three-argument form and tells it that no stock is wanted back.
    // The sequence keeps its low 8 bits, so 258 is sent as 2.
    return BuildRequest(static_cast<const StockEntry**>(nullptr), static_cast<uint8_t>(sequence), length);
}

uint8_t* CDrawRTable::BuildRequest(const StockEntry** outStock, uint8_t sequence, int16_t* length)
{
    uint8_t* packet = BuildStockRequest(kQuoteRequestType, sequence, length);
    // Written on success alone; after a null result the caller's pointer is unchanged.
    if (packet != nullptr && outStock != nullptr)
        *outStock = GetStockRecord();
    return packet;
}

uint8_t* CDrawRTable::BuildStockRequest(uint16_t type, uint8_t sequence, int16_t* length) const
{
    // Zeroed before the first exit, so a table without a stock reports length 0 together with the
    // null packet.
    if (length != nullptr)
        *length = 0;
    const StockEntry* mine = GetStockRecord();
    if (mine == nullptr)
        return nullptr;
    return BuildPanelRequest(type, sequence, id, mine->key, length);
}

int CDrawRTable::HitTest(int x, int y, CZqView* pHost, const RTableLineDef** outDef, CString* outText)
{
    // The same starting cell as in Draw, so the search begins with what is on screen.
    const int first = firstRow * columns + firstColumn;
    // The font test matters for the fallback below, which dereferences labelFont.
    if (labelFont == nullptr || !IsValidCell(first) || filledRows <= 0)
        return -1;
    TableMeasureDC measure(pHost != nullptr ? pHost : host);
    // Values are measured in the value font, as Draw paints them; another font would shift the
    // text rectangles away from the visible text.
    FontItem* valueFont = GetPublicData()->GetTableValueFont();
    measure.Use(valueFont != nullptr ? valueFont->font : labelFont->font);
    const POINT point{x, y};
    for (int index = first; index < CellCount(); ++index) {
        RECT cell;
        // Cells are visited in row order, so the first one that is unfilled or has no rectangle
        // ends the search.
        if (index / columns >= filledRows || GetCellRect(index % columns, index / columns, &cell) == 0 ||
            ::IsRectEmpty(&cell))
            break;
        // The point is tested against the text and not the whole cell. The call also puts the
        // no-value text into an empty cell, so outText can receive that text.
        const CRect text = GetCellTextRect(cell, index, measure.Get());
        const RTableLineDef* def = GoverningDef(index);
        if (def == nullptr || !def->Has(kLineValue) || !::PtInRect(&text, point))
            continue;
        if (outDef != nullptr)
            *outDef = def;
        if (outText != nullptr)
            *outText = cellTexts[index];
        return index;
    }
    return -1;
}

int CDrawRTable::OnSetCursor(POINT devicePoint)
{
    if (IsHistoryMode() || host == nullptr)
        return 0;
    CPoint point(devicePoint);
    // Cell rectangles are in logical coordinates, the cursor position in device ones.
    host->PointToLogical(point);
    const int hit = HitTest(point.x, point.y, host, nullptr, nullptr);
    if (hit >= 0) {
        hoveredCell = hit;
        RepaintTable(host);
        ::SetCursor(::LoadCursorA(NULL, IDC_HAND));
        return 1;
    }
    // Resetting the index before the repaint removes the highlight, and later moves outside the
    // texts find -1 and repaint nothing.
    if (hoveredCell != -1) {
        hoveredCell = -1;
        RepaintTable(host);
    }
    return 0;
}

int CDrawRTable::OnButtonDown(int x, int y)
{
    if (IsHistoryMode() || HitTest(x, y, host, nullptr, nullptr) < 0)
        return 0;
    // Stored on a hit alone; a press elsewhere leaves the previous point in place.
    pressPoint = POINT{x, y};
    return 1;
}

int CDrawRTable::OnOrderClick(int command, int x, int y)
{
    if (IsHistoryMode())
        return 0;
    MainDataObject* data = GetMainDataObject(host);
    const StockEntry* mine = GetStockRecord();
    if (data == nullptr || mine == nullptr)
        return 0;
    // These commands follow an earlier press, so their own coordinates are replaced by the pressed
    // point; other commands use the ones passed in.
    if (command >= 2 && command <= 5) {
        x = pressPoint.x;
        y = pressPoint.y;
    }
    CString text;
    // The cell is looked up again, so the price is the one standing there when the command
    // arrives, not the one at the time of the press.
    if (HitTest(x, y, host, nullptr, &text) < 0)
        return 0;
    OrderRequest request{};
    request.kind = OrderKindOf(command);
    StockEntry plain;
    plain.CopyFrom(mine);
    WriteStockEntryImage(plain, reinterpret_cast<uint8_t*>(&request.stock), sizeof request.stock);
    request.price = CellPrice(text);
    request.reserved = 0;
    // The request is a local variable, so its address is good only until this call returns.
    data->OnAppCommand(kOrderCommand, &request);
    return 1;
}

int CDrawRTable::OnKey(UINT key, UINT, UINT, CZqView* pHost)
{
    CZqView* known = pHost != nullptr ? pHost : host;
    if (CellCount() == 0 || filledRows <= 0 || FocusIndex() < 0)
        return 0;
    // Done before the move, while the fields still name the old cell.
    RepaintCell(focusColumn, focusRow, known);
    int row = focusRow;
    switch (key) {
    case VK_LEFT:
        // Left and right jump between groups and mean nothing with a single one. With 10 rows per
        // group, row 13 goes to row 3; in the first group the row stays, but the key still counts
        // as handled.
        if (groups < 2)
            return 0;
        if (row - rowsPerGroup >= 0)
            row -= rowsPerGroup;
        break;
    case VK_UP:
        if (row == 0)
            return 0;
        --row;
        break;
    case VK_RIGHT:
        if (groups < 2)
            return 0;
        row += rowsPerGroup;
        // Past the last filled row the focus wraps to the same line of the first group: with 18
        // rows filled, row 13 goes to 23 and then to 3.
        if (row >= filledRows)
            row %= std::max(rowsPerGroup, 1);
        break;
    case VK_DOWN: {
        RECT next;
        if (row + 1 >= filledRows || GetCellRect(focusColumn, row + 1, &next) == 0)
            return 0;
        RECT inside;
        // The next row has to lie wholly inside the table; a partly cut one leaves the key
        // unhandled.
        if (!::IntersectRect(&inside, &next, &bounds) || !::EqualRect(&inside, &next))
            return 0;
        ++row;
        break;
    }
    default: return 0;
    }
    focusRow = row;
    RECT cell;
    if (known != nullptr && GetCellRect(focusColumn, focusRow, &cell) != 0)
        known->ScrollToRect(cell);
    // Scrolled only as far as keeps the focus row in view.
    const int visible = std::max(rowsPerGroup, 1) * std::max(groups, 1);
    // With 20 rows visible from row 0, a focus on row 23 moves the top to 23 - 20 + 1 = 4.
    int top = firstRow;
    if (focusRow < top)
        top = focusRow;
    else if (focusRow >= top + visible)
        top = focusRow - visible + 1;
    SetScrollPos(known, firstColumn, top);
    return 1;
}

int CDrawRTable::SelectCell(int index, CZqView* pHost)
{
    if (TestStyle(kTableSelectable) == 0)
        return -1;
    CZqView* known = pHost != nullptr ? pHost : host;
    RepaintCell(focusColumn, focusRow, known);
    // On a selectable table an invalid index such as -1 clears the focus; without the style the
    // focus is not touched at all.
    if (!IsValidCell(index)) {
        focusColumn = -1;
        focusRow = -1;
        return -1;
    }
    focusColumn = index % columns;
    focusRow = index / columns;
    RepaintCell(focusColumn, focusRow, known);
    return index;
}

int CDrawRTable::OnClickCell(int x, int y, CZqView* pHost, int select)
{
    if (TestStyle(kTableSelectable) == 0)
        return 0;
    CZqView* known = pHost != nullptr ? pHost : host;
    TableMeasureDC measure(known);
    measure.Use(labelFont != nullptr ? labelFont->font : nullptr);
    const POINT point{x, y};
    for (int index = 0; index < CellCount(); ++index) {
        RECT cell;
        // The walk starts at cell 0 and not at the first visible one, so cells without a rectangle
        // are passed over instead of ending it.
        if (GetCellRect(index % columns, index / columns, &cell) == 0)
            continue;
        const CRect text = GetCellTextRect(cell, index, measure.Get());
        if (!::PtInRect(&text, point))
            continue;
        // A hit on the text of another column ends the search as a miss.
        if (index % columns != 0 || filledRows <= 0)
            return 0;
        if (select != 0) {
            SelectCell(index, known);
        } else {
            RepaintCell(focusColumn, focusRow, known);
            focusColumn = 0;
            focusRow = index / columns;
            RepaintCell(focusColumn, focusRow, known);
        }
        // One is added so that cell 0 differs from a miss: with 4 columns, a click on row 2 finds
        // index 8 and returns 9.
        return index + 1;
    }
    return 0;
}

int CDrawRTable::NotifyEnter(int flag, CZqView* pHost)
{
    // The stored host is no substitute here; without a passed one nothing is sent.
    if (flag == 0 || pHost == nullptr)
        return 0;
    HWND window = pHost->GetHostWindow();
    if (window == NULL)
        return 0;
    ::SendMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
    return 1;
}

HCURSOR CDrawRTable::GetTableCursor() const
{
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(kTableCursorId));
}
