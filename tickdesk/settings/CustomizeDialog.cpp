#include "tickdesk/settings/CustomizeDialog.h"
#include <algorithm>

namespace {

constexpr COLORREF kFocusFrame = 0xFF8000;
constexpr char kSeparatorText[] = "分割符";
const char* const kTextOptions[] = {"显示文字标签", "选择性地将文字置于右侧", "无文字标签"};

bool IsButtonList(UINT id) { return id == kCustomizeAvailableList || id == kCustomizeBarList; }

void Fill(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

// A one-pixel 3-D frame: top and left in one colour, bottom and right in the other.
void Frame3d(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    Fill(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

RECT DialogUnits(HWND dialog, int x, int y, int cx, int cy)
{
    RECT rect{x, y, x + cx, y + cy};
    ::MapDialogRect(dialog, &rect);
    return rect;
}

}  // namespace

CCustomizeDialog::CCustomizeDialog(ToolBarCustomizePort* pBar, int textOption, int iconOption)
    : m_pBar(pBar), m_textOption(textOption), m_iconOption(iconOption)
{
    LoadSysColors();
}

CCustomizeDialog::~CCustomizeDialog()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        UnsubclassWindow();
}

void CCustomizeDialog::LoadSysColors()
{
    m_highlightText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_buttonText = ::GetSysColor(COLOR_BTNTEXT);
    m_highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    m_grayText = ::GetSysColor(COLOR_GRAYTEXT);
    m_buttonFace = ::GetSysColor(COLOR_BTNFACE);
    m_buttonShadow = ::GetSysColor(COLOR_BTNSHADOW);
    m_buttonHighlight = ::GetSysColor(COLOR_BTNHIGHLIGHT);
}

int CCustomizeDialog::ItemHeight() const
{
    return (m_pBar != nullptr ? static_cast<int>(m_pBar->GetIconSize().cy) : 16) + 6;
}

void CCustomizeDialog::SetTextOption(int option)
{
    m_textOption = option;
    if (m_hTextCombo != NULL)
        ::SendMessageA(m_hTextCombo, CB_SETCURSEL, static_cast<WPARAM>(option), 0);
}

void CCustomizeDialog::SetIconOption(int option)
{
    m_iconOption = option;
    if (m_hWnd == NULL)
        return;
    for (UINT id : {kCustomizeAvailableList, kCustomizeBarList})
        if (HWND list = ::GetDlgItem(m_hWnd, static_cast<int>(id)))
            ::SendMessageA(list, LB_SETITEMHEIGHT, 0, ItemHeight());
}

BOOL CCustomizeDialog::OnInitDialog()
{
    RECT client{}, window{};
    ::GetClientRect(m_hWnd, &client);
    ::GetWindowRect(m_hWnd, &window);
    const auto font = static_cast<WPARAM>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    // Both controls go below the system's ones, which fill the client area.
    RECT label = DialogUnits(m_hWnd, 4, 2, 49, 8);
    ::OffsetRect(&label, 0, client.bottom);
    m_hTextLabel = ::CreateWindowExA(0, "STATIC", "文字选项:", WS_CHILD | WS_VISIBLE, label.left, label.top,
                                     label.right - label.left, label.bottom - label.top, m_hWnd, NULL, NULL, nullptr);
    RECT combo = DialogUnits(m_hWnd, 52, 0, 123, 50);
    ::OffsetRect(&combo, 0, client.bottom);
    m_hTextCombo = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST,
                                     combo.left, combo.top, combo.right - combo.left, combo.bottom - combo.top, m_hWnd,
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kCustomizeTextOptions)), NULL, nullptr);
    for (HWND control : {m_hTextLabel, m_hTextCombo})
        if (control != NULL)
            ::SendMessageA(control, WM_SETFONT, font, FALSE);
    if (m_hTextCombo != NULL) {
        for (const char* text : kTextOptions)
            ::SendMessageA(m_hTextCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        ::SendMessageA(m_hTextCombo, CB_SETCURSEL, static_cast<WPARAM>(m_textOption), 0);
    }
    const RECT extra = DialogUnits(m_hWnd, 0, 0, 0, 24);
    ::SetWindowPos(m_hWnd, NULL, 0, 0, window.right - window.left, window.bottom - window.top + extra.bottom + 3,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    char barTitle[128] = "";
    if (m_pBar != nullptr && m_pBar->GetBarWindow() != NULL &&
        ::GetWindowTextA(m_pBar->GetBarWindow(), barTitle, sizeof barTitle) > 0) {
        char own[128] = "";
        ::GetWindowTextA(m_hWnd, own, sizeof own);
        CString title;
        title.Format("%s - %s", own, barTitle);
        ::SetWindowTextA(m_hWnd, title);
    }
    return TRUE;
}

BOOL CCustomizeDialog::OnMeasureItem(MEASUREITEMSTRUCT* pItem)
{
    if (pItem == nullptr || pItem->CtlType != ODT_LISTBOX || !IsButtonList(pItem->CtlID))
        return FALSE;
    pItem->itemHeight = static_cast<UINT>(ItemHeight());
    return TRUE;
}

void CCustomizeDialog::OnTextOptionSelected()
{
    const auto selected = static_cast<int>(::SendMessageA(m_hTextCombo, CB_GETCURSEL, 0, 0));
    if (selected < 0 || selected > 2)
        return;
    m_textOption = selected;
    if (m_pBar != nullptr)
        m_pBar->ChooseTextOption(selected);
}

void CCustomizeDialog::OnIconOptionSelected()
{
    const HWND combo = ::GetDlgItem(m_hWnd, kCustomizeIconOptions);
    if (combo == NULL)
        return;  // not made by this dialog
    const auto selected = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    if (selected < 0)
        return;
    m_iconOption = selected;
    if (m_pBar != nullptr)
        m_pBar->ChooseIconOption(selected);
    SetIconOption(selected);
    for (UINT id : {kCustomizeAvailableList, kCustomizeBarList})
        if (HWND list = ::GetDlgItem(m_hWnd, static_cast<int>(id)))
            ::InvalidateRect(list, nullptr, TRUE);
}

BOOL CCustomizeDialog::OnDrawItem(const DRAWITEMSTRUCT* pItem)
{
    if (pItem == nullptr || m_pBar == nullptr || pItem->CtlType != ODT_LISTBOX || !IsButtonList(pItem->CtlID) ||
        pItem->itemID == static_cast<UINT>(-1))
        return FALSE;
    // Only the button words this dialog knows; records of the dialog's own kind it draws itself.
    const UINT_PTR word = pItem->itemData;
    if (word > 0xFFFF)
        return FALSE;
    const int count = m_pBar->GetButtonCount();
    const bool special = static_cast<int>(word) >= count;
    const bool separator = special && (word & kCustomizeSeparatorBit) != 0;
    const bool disabled =
        special && ((word & kCustomizeDisabledBit) != 0 || (word & kCustomizeDisabledBits) == kCustomizeDisabledBits);
    const int index = special ? static_cast<int>(word & 0xFF) : static_cast<int>(word);

    HDC dc = pItem->hDC;
    const int saved = ::SaveDC(dc);
    if (HFONT font = m_pBar->GetBarFont())
        ::SelectObject(dc, font);
    const RECT& r = pItem->rcItem;
    const SIZE icon = m_pBar->GetIconSize();
    const RECT iconCell{r.left, r.top, r.left + icon.cx + 6, r.bottom};
    Fill(dc, iconCell, RGB(255, 255, 255));
    RECT face = iconCell;
    ::InflateRect(&face, -1, -1);
    Fill(dc, face, m_buttonFace);
    Frame3d(dc, face, m_buttonHighlight, m_buttonShadow);
    const RECT textCell{iconCell.right, r.top, r.right, r.bottom};
    Fill(dc, textCell, RGB(255, 255, 255));
    if ((pItem->itemState & ODS_FOCUS) != 0) {
        RECT focus = textCell;
        ::InflateRect(&focus, -2, -2);
        HBRUSH brush = ::CreateSolidBrush(kFocusFrame);
        ::FrameRect(dc, &focus, brush);
        ::DeleteObject(brush);
    }
    if (separator) {
        if (!disabled) {
            const int middle = (iconCell.top + iconCell.bottom) / 2;
            Fill(dc, RECT{iconCell.left + 3, middle - 1, iconCell.right - 3, middle}, m_buttonShadow);
            Fill(dc, RECT{iconCell.left + 3, middle, iconCell.right - 3, middle + 1}, m_buttonHighlight);
        }
    }
    DrawButtonItem(dc, *pItem, iconCell, textCell, separator ? -1 : index, disabled);
    ::RestoreDC(dc, saved);
    return TRUE;
}

void CCustomizeDialog::DrawButtonItem(HDC dc, const DRAWITEMSTRUCT& item, const RECT& iconCell, const RECT& textCell,
                                      int index, bool disabled)
{
    const bool known = index >= 0 && index < m_pBar->GetButtonCount();
    CString text = index < 0 ? CString(kSeparatorText) : known ? m_pBar->GetButtonText(index) : CString();
    RECT textRect{textCell.left + 5, textCell.top, textCell.right - 2, textCell.bottom};
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    if (known) {
        const HIMAGELIST images = m_pBar->GetIconImages();
        const int image = m_pBar->GetButtonImage(index);
        const SIZE icon = m_pBar->GetIconSize();
        // An image beyond the bar's strip draws no icon.
        if (images != NULL && image >= 0 && image < ImageList_GetImageCount(images)) {
            const int x = iconCell.left + (iconCell.right - iconCell.left - icon.cx) / 2;
            const int y = iconCell.top + (iconCell.bottom - iconCell.top - icon.cy) / 2;
            ImageList_Draw(images, image, dc, x, y, ILD_TRANSPARENT);
        }
        if (selected)
            Frame3d(dc, iconCell, m_buttonHighlight, m_buttonShadow);
        if ((m_pBar->GetButtonStyle(index) & 0x08) != 0) {
            const int width = ::GetSystemMetrics(SM_CXMENUCHECK);
            RECT arrow{textCell.right - width - 2, textCell.top, textCell.right - 2, textCell.bottom};
            ::DrawFrameControl(dc, &arrow, DFC_MENU, DFCS_MENUARROW);
            textRect.right = std::max(textRect.left, arrow.left);
        }
    }
    ::SetBkMode(dc, TRANSPARENT);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    if (disabled && !selected) {
        RECT raised = textRect;
        ::OffsetRect(&raised, 1, 1);
        ::SetTextColor(dc, m_buttonHighlight);
        ::DrawTextA(dc, text, -1, &raised, format);
        ::SetTextColor(dc, m_grayText);
    } else {
        ::SetTextColor(dc, disabled ? m_buttonFace : m_buttonText);
    }
    ::DrawTextA(dc, text, -1, &textRect, format);
}

LRESULT CCustomizeDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        break;  // then the dialog's own initialisation
    case WM_HELP: {
        const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
        if (help != nullptr && (help->iCtrlId == static_cast<int>(kCustomizeTextOptions) ||
                                help->iCtrlId == static_cast<int>(kCustomizeIconOptions)))
            return TRUE;
        break;
    }
    case WM_MEASUREITEM:
        if (OnMeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_DRAWITEM:
        if (OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)))
            return TRUE;
        break;
    case WM_SYSCOLORCHANGE:
        LoadSysColors();
        break;
    case WM_COMMAND:
        if (HIWORD(wParam) == CBN_SELENDOK && LOWORD(wParam) == kCustomizeTextOptions) {
            OnTextOptionSelected();
            return 0;
        }
        if (HIWORD(wParam) == CBN_SELENDOK && LOWORD(wParam) == kCustomizeIconOptions) {
            OnIconOptionSelected();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(message, wParam, lParam);
}
