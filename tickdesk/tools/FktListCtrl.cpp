#include "tickdesk/tools/FktListCtrl.h"
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CFktListCtrl, CListCtrl)

namespace {
int g_liveCellArrays = 0;
constexpr const char* kEmptyListPrompt = "请选择显示记录.";
}  // namespace

struct CFktListCtrl::RowCells {
    explicit RowCells(int count) : columns(count), cells(new CellData[static_cast<size_t>(count > 0 ? count : 1)])
    {
        ++g_liveCellArrays;
    }
    ~RowCells() { --g_liveCellArrays; }
    int columns;
    std::unique_ptr<CellData[]> cells;
};

int CFktListCtrl::LiveCellArrays() { return g_liveCellArrays; }

CFktListCtrl::CFktListCtrl() { LoadColours(); }

CFktListCtrl::~CFktListCtrl()
{
    if (GetSafeHwnd() != NULL)
        DestroyWindow();
    FreeAllRows();
    if (m_hBoldFont != nullptr)
        ::DeleteObject(m_hBoldFont);
}

void CFktListCtrl::LoadColours()
{
    m_crFace = ::GetSysColor(COLOR_BTNFACE);
    m_crHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    m_crShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_crButtonText = ::GetSysColor(COLOR_BTNTEXT);
    m_crGreyText = ::GetSysColor(COLOR_GRAYTEXT);
    m_crSelection = ::GetSysColor(COLOR_HIGHLIGHT);
    m_crSelectionText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_crWindow = ::GetSysColor(COLOR_WINDOW);
    m_crWindowText = ::GetSysColor(COLOR_WINDOWTEXT);
}

BOOL CFktListCtrl::SubclassList(HWND hWnd)
{
    if (!SubclassWindow(hWnd))
        return FALSE;
    AttachHeader();
    return TRUE;
}

void CFktListCtrl::AttachHeader()
{
    if (m_header.GetSafeHwnd() != NULL)
        return;
    if (HWND hHeader = GetHeaderHandle(); hHeader != NULL)
        m_header.SubclassWindow(hHeader);
}

CFktListCtrl::RowCells* CFktListCtrl::CellsOf(int nRow) const
{
    if (nRow < 0 || nRow >= GetItemCount())
        return nullptr;
    auto* pCells = reinterpret_cast<RowCells*>(GetItemData(nRow));
    return pCells != nullptr && m_rows.count(pCells) != 0 ? pCells : nullptr;
}

void CFktListCtrl::FreeRow(int nRow)
{
    RowCells* pCells = CellsOf(nRow);
    if (pCells == nullptr)
        return;
    m_rows.erase(pCells);
    delete pCells;
    SetItemData(nRow, 0);
}

void CFktListCtrl::FreeAllRows()
{
    if (GetSafeHwnd() != NULL)
        for (int row = GetItemCount() - 1; row >= 0; --row)
            FreeRow(row);
    // Whatever the window no longer shows (it is gone) still goes.
    for (RowCells* pCells : m_rows)
        delete pCells;
    m_rows.clear();
}

int CFktListCtrl::GetColumnCount() const
{
    HWND hHeader = GetHeaderHandle();
    return hHeader != NULL ? static_cast<int>(::SendMessageA(hHeader, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int CFktListCtrl::InsertRow(int nRow, LPCSTR lpszText, COLORREF crText, COLORREF crBack)
{
    AttachHeader();
    auto pCells = std::make_unique<RowCells>(GetColumnCount());
    for (int i = 0; i < pCells->columns; ++i) {
        pCells->cells[static_cast<size_t>(i)].textColour = m_crWindowText;
        pCells->cells[static_cast<size_t>(i)].backColour = m_crWindow;
    }
    if (pCells->columns > 0) {
        pCells->cells[0].textColour = crText != CLR_DEFAULT ? crText : m_crWindowText;
        pCells->cells[0].backColour = crBack != CLR_DEFAULT ? crBack : m_crWindow;
    }
    LVITEMA item = {};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = nRow;
    item.pszText = const_cast<LPSTR>(lpszText != nullptr ? lpszText : "");
    item.lParam = reinterpret_cast<LPARAM>(pCells.get());
    const int index = InsertItem(&item);
    if (index < 0)
        return index;
    m_rows.insert(pCells.release());
    return index;
}

BOOL CFktListCtrl::SetCellText(int nRow, int nColumn, LPCSTR lpszText)
{
    if (nRow < 0 || nRow >= GetItemCount() || nColumn < 0 || nColumn >= GetColumnCount())
        return FALSE;
    if (!SetItemText(nRow, nColumn, lpszText))
        return FALSE;
    InvalidateCell(nRow, nColumn);
    return TRUE;
}

BOOL CFktListCtrl::SetItemValue(int nRow, int nColumn, float fValue, int nDecimals)
{
    CString format = "%.";
    if (nDecimals != 0) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", nDecimals);
        format += digits;
    }
    format += "f";
    char text[64];
    std::snprintf(text, sizeof text, format.GetString(), static_cast<double>(fValue));
    return SetCellText(nRow, nColumn, text);
}

void CFktListCtrl::DeleteAllRows()
{
    FreeAllRows();
    DeleteAllItems();
}

CellData* CFktListCtrl::GetCell(int nRow, int nColumn)
{
    RowCells* pCells = CellsOf(nRow);
    if (pCells == nullptr || nColumn < 0 || nColumn >= pCells->columns)
        return nullptr;
    return &pCells->cells[static_cast<size_t>(nColumn)];
}

BOOL CFktListCtrl::GetCellRect(int nRow, int nColumn, RECT& rect) const
{
    rect = {};
    rect.top = nColumn;
    rect.left = LVIR_BOUNDS;
    if (!::SendMessageA(m_hWnd, LVM_GETSUBITEMRECT, nRow, reinterpret_cast<LPARAM>(&rect)))
        return FALSE;
    if (nColumn == 0 && GetColumnCount() >= 2) {
        RECT next = {};
        next.top = 1;
        next.left = LVIR_BOUNDS;
        if (::SendMessageA(m_hWnd, LVM_GETSUBITEMRECT, nRow, reinterpret_cast<LPARAM>(&next)))
            rect.right = next.left;
    }
    return TRUE;
}

void CFktListCtrl::InvalidateCell(int nRow, int nColumn)
{
    RECT rc;
    if (GetCellRect(nRow, nColumn, rc))
        InvalidateRect(&rc, FALSE);
}

HFONT CFktListCtrl::BoldFont()
{
    HFONT base = GetFontHandle();
    if (base == nullptr)
        base = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (m_hBoldFont != nullptr && m_hBoldFrom == base)
        return m_hBoldFont;
    if (m_hBoldFont != nullptr)
        ::DeleteObject(m_hBoldFont);
    LOGFONTA lf = {};
    ::GetObjectA(base, sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    m_hBoldFont = ::CreateFontIndirectA(&lf);
    m_hBoldFrom = base;
    return m_hBoldFont;
}

void CFktListCtrl::DrawCell(HDC hdc, int nRow, int nColumn)
{
    RECT rc;
    if (!GetCellRect(nRow, nColumn, rc))
        return;
    const RowCells* pRow = CellsOf(nRow);
    // Columns added after the row was inserted have no cell: default colours.
    const CellData* pCell = pRow != nullptr && nColumn < pRow->columns ? &pRow->cells[static_cast<size_t>(nColumn)] : nullptr;
    const bool enabled = pRow == nullptr || pRow->columns == 0 || pRow->cells[0].enabled != 0;
    const COLORREF back = pCell != nullptr ? pCell->backColour : m_crWindow;
    COLORREF text = pCell != nullptr ? pCell->textColour : m_crWindowText;
    if (!enabled)
        text = m_crGreyText;
    HBRUSH brush = ::CreateSolidBrush(back);
    ::FillRect(hdc, &rc, brush);
    ::DeleteObject(brush);

    RECT textRect = rc;
    const int spacing = m_header.GetSpacing();
    textRect.left += spacing;
    int cx = 0, cy = 0;
    if (pCell != nullptr && pCell->image >= 0 && m_hCellImages != nullptr && ::ImageList_GetIconSize(m_hCellImages, &cx, &cy)) {
        const int left = rc.right - cx;
        const int top = rc.top + (rc.bottom - rc.top - cy) / 2;
        ::ImageList_Draw(m_hCellImages, pCell->image, hdc, left, top, ILD_TRANSPARENT);
        textRect.right -= cx + spacing;
    } else {
        textRect.right -= 8 + spacing;
    }
    UINT align = DT_LEFT;
    HDITEMA column = {};
    column.mask = HDI_FORMAT;
    if (::SendMessageA(GetHeaderHandle(), HDM_GETITEMA, nColumn, reinterpret_cast<LPARAM>(&column))) {
        if ((column.fmt & HDF_JUSTIFYMASK) == HDF_CENTER)
            align = DT_CENTER;
        else if ((column.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT)
            align = DT_RIGHT;
    }
    const CString cellText = GetItemText(nRow, nColumn);
    HGDIOBJ oldFont = nullptr;
    if (pCell != nullptr && pCell->bold != 0)
        oldFont = ::SelectObject(hdc, BoldFont());
    ::SetTextColor(hdc, text);
    const int oldMode = ::SetBkMode(hdc, TRANSPARENT);
    ::DrawTextA(hdc, cellText.GetString(), -1, &textRect, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    ::SetBkMode(hdc, oldMode);
    if (oldFont != nullptr)
        ::SelectObject(hdc, oldFont);
}

void CFktListCtrl::DrawRowLine(HDC hdc, int nRow)
{
    RECT row = {};
    row.left = LVIR_BOUNDS;
    if (!::SendMessageA(m_hWnd, LVM_GETITEMRECT, nRow, reinterpret_cast<LPARAM>(&row)))
        return;
    RECT client;
    GetClientRect(&client);
    LOGBRUSH lb = {BS_SOLID, kFktRowLineColour, 0};
    HPEN pen = ::ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
    HGDIOBJ old = ::SelectObject(hdc, pen);
    ::MoveToEx(hdc, client.left, row.bottom + 1, nullptr);
    ::LineTo(hdc, client.right, row.bottom + 1);
    ::SelectObject(hdc, old);
    ::DeleteObject(pen);
}

void CFktListCtrl::DrawEmptyPrompt(HDC hdc)
{
    RECT client;
    GetClientRect(&client);
    RECT header = {};
    if (HWND hHeader = GetHeaderHandle(); hHeader != NULL && ::IsWindowVisible(hHeader)) {
        ::GetWindowRect(hHeader, &header);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&header), 2);
    }
    RECT fill = client;
    fill.top = std::max<LONG>(client.top, header.bottom);
    HBRUSH brush = ::CreateSolidBrush(m_crWindow);
    ::FillRect(hdc, &fill, brush);
    ::DeleteObject(brush);
    RECT text = fill;
    text.top += 10;
    HGDIOBJ oldFont = nullptr;
    if (HFONT font = GetFontHandle())
        oldFont = ::SelectObject(hdc, font);
    ::SetTextColor(hdc, m_crWindowText);
    ::SetBkColor(hdc, m_crWindow);
    ::DrawTextA(hdc, kEmptyListPrompt, -1, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    if (oldFont != nullptr)
        ::SelectObject(hdc, oldFont);
}

LRESULT CFktListCtrl::OnCustomDraw(NMLVCUSTOMDRAW* pDraw)
{
    const DWORD stage = pDraw->nmcd.dwDrawStage;
    if (stage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (stage == CDDS_ITEMPREPAINT)
        return CDRF_NOTIFYSUBITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    const int row = static_cast<int>(pDraw->nmcd.dwItemSpec);
    if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        DrawCell(pDraw->nmcd.hdc, row, pDraw->iSubItem);
        return CDRF_SKIPDEFAULT;
    }
    if (stage == CDDS_ITEMPOSTPAINT) {
        if (row % 2 == 1)
            DrawRowLine(pDraw->nmcd.hdc, row);
        return CDRF_DODEFAULT;
    }
    return CDRF_DODEFAULT;
}

BOOL CFktListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHeader = reinterpret_cast<NMHDR*>(lParam);
    if (message == WM_NOTIFY && pHeader != nullptr && pHeader->hwndFrom == m_hWnd && pHeader->code == NM_CUSTOMDRAW) {
        const LRESULT result = OnCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
        if (pResult != nullptr)
            *pResult = result;
        return TRUE;
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CFktListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        if (result != -1)
            AttachHeader();
        return result;
    }
    case WM_DESTROY:
        FreeAllRows();
        break;
    case LVM_DELETEITEM: {
        RowCells* pCells = CellsOf(static_cast<int>(wParam));
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        if (result != 0 && pCells != nullptr) {
            m_rows.erase(pCells);
            delete pCells;
        }
        return result;
    }
    case LVM_DELETEALLITEMS:
        FreeAllRows();
        break;
    case WM_SYSCOLORCHANGE:
        LoadColours();
        if (m_header.GetSafeHwnd() != NULL)
            m_header.SendMessage(WM_SYSCOLORCHANGE, wParam, lParam);
        break;
    case WM_HSCROLL: {
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        if (HWND parent = ::GetParent(m_hWnd)) {
            NMHDR notice = {m_hWnd, static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd)), kFktListScrolled};
            ::SendMessageA(parent, WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice));
        }
        return result;
    }
    case WM_PAINT: {
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        if (GetItemCount() == 0) {
            HDC hdc = ::GetDC(m_hWnd);
            DrawEmptyPrompt(hdc);
            ::ReleaseDC(m_hWnd, hdc);
        }
        return result;
    }
    case WM_PRINTCLIENT: {
        const LRESULT result = CListCtrl::WindowProc(message, wParam, lParam);
        if (GetItemCount() == 0)
            DrawEmptyPrompt(reinterpret_cast<HDC>(wParam));
        return result;
    }
    default:
        break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}
