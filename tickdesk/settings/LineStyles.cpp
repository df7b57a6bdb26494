/*
 * Fills owner-drawn combos with widths, colours and pen styles, paints a sample for each entry and
 * reads the choices back for a dialog and two property pages. The combo object keeps the records
 * in a list and its window holds their addresses as item data; drawing, selecting and freeing all
 * go through those addresses. A combo must be attached before it is filled, because AddEntry talks
 * to the window. Pens and levels are written only when the controls are read back: in OnOK for the
 * dialog, through DoDataExchange or OnApply for the pages.
 */
#include "tickdesk/settings/LineStyles.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "platform/classlib/DataExchange.h"

IMPLEMENT_DYNAMIC(CLineSampleComboBox, CComboBox)
IMPLEMENT_DYNAMIC(CDlgSetLineStyle, CVelBaseDialog)
IMPLEMENT_DYNAMIC(CLineStylePage, CVelPropertyPage)
IMPLEMENT_DYNAMIC(CLineStatPage, CVelPropertyPage)

namespace {

// GDI pen styles, handed to CreatePen unchanged when a sample is drawn. A pen with a style not
// listed here leaves the style combo without a selection.
constexpr int32_t kPenStyles[] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT};
// A width above this matches no entry, so SelectValue clears the selection.
constexpr int32_t kMaxOfferedWidth = 7;

// A COLORREF holds blue in its high byte and red in its low one, so 0xFF0000 is blue here and
// 0x0000FF is red.
const struct {
    COLORREF colour;
    const char* name;
} kLineColours[] = {
    {0x000000, "黑色"},   {0xFF0000, "蓝色"},   {0xFFFF00, "藏青色"}, {0x00FF00, "绿色"},
    {0xFF00FF, "粉红色"}, {0x0000FF, "红色"},   {0x00FFFF, "黄色"},   {0xFFFFFF, "白色"},
    {0x800000, "深蓝色"}, {0x808000, "深青色"}, {0x008000, "深绿色"}, {0x800080, "深粉红色"},
    {0x000080, "深红色"}, {0x008080, "褐色"},   {0x808080, "灰色"},   {0xC0C0C0, "亮灰色"},
};

void FillWidths(CLineSampleComboBox& combo)
{
    for (int32_t width = 1; width <= kMaxOfferedWidth; ++width)
        combo.AddEntry(width);
}

void FillStyles(CLineSampleComboBox& combo)
{
    for (int32_t style : kPenStyles)
        combo.AddEntry(style);
}

// FrameRect paints only a thin border with the brush, so the sample inside the rectangle stays as
// drawn.
void FrameIn(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FrameRect(dc, &rect, brush);
    ::DeleteObject(brush);
}

}  // namespace

// --- CLineSampleComboBox

CLineSampleComboBox::~CLineSampleComboBox()
{
    // The window's own entries go first, so no WM_DELETEITEM reaches a freed record.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        UnsubclassWindow();
}

BOOL CLineSampleComboBox::Attach(UINT nID, CWnd* pParent)
{
    if (!SubclassDlgItem(nID, pParent))
        return FALSE;
    // A fixed owner-drawn combo asks for its item height while it is being created, before it is
    // subclassed here, so the height has to be set explicitly.
    const int height = EntryHeight(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
    ::SendMessageA(m_hWnd, CB_SETITEMHEIGHT, 0, height);
    return TRUE;
}

int CLineSampleComboBox::EntryHeight(HFONT font)
{
    HDC dc = ::GetDC(NULL);
    // The former font is selected back before the DC is released, since a shared screen DC must
    // not keep a font that belongs to someone else.
    HGDIOBJ old = ::SelectObject(dc, font != NULL ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(NULL, dc);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

int CLineSampleComboBox::AddEntry(int32_t value, LPCSTR text, ColorItem* colour)
{
    LineSampleEntry entry;
    entry.value = value;
    // At most 31 bytes are copied; the last byte keeps the zero it was initialised with, so longer
    // text is cut but still terminated.
    if (text != nullptr)
        std::strncpy(entry.text, text, sizeof entry.text - 1);
    entry.colour = colour;
    // The record is stored first because the window is given its address. A list never moves its
    // elements, so earlier addresses stay valid as entries come and go.
    m_records.push_back(entry);
    LineSampleEntry* record = &m_records.back();
    const LRESULT at = ::SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(record));
    // Covers both CB_ERR (-1) and CB_ERRSPACE (-2); the record just added is taken out again so
    // that no record is left without an entry.
    if (at < 0) {
        m_records.pop_back();
        return -1;
    }
    return static_cast<int>(at);
}

const LineSampleEntry* CLineSampleComboBox::GetEntry(int nIndex) const
{
    // GetCurSel gives -1 without a selection, so callers can pass its result straight in and get
    // null.
    if (nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    const LRESULT data = ::SendMessageA(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0);
    if (data == CB_ERR || data == 0)
        return nullptr;
    return reinterpret_cast<const LineSampleEntry*>(data);
}

int CLineSampleComboBox::SelectValue(int32_t value)
{
    for (int i = 0; i < GetCount(); ++i) {
        const LineSampleEntry* entry = GetEntry(i);
        if (entry != nullptr && entry->value == value)
            return SetCurSel(i);
    }
    SetCurSel(-1);
    return -1;
}

int CLineSampleComboBox::SelectColorItem(const ColorItem* colour)
{
    // The null test sits in the loop condition because entries added without a colour item hold
    // null and would otherwise match a null argument.
    for (int i = 0; colour != nullptr && i < GetCount(); ++i) {
        const LineSampleEntry* entry = GetEntry(i);
        if (entry != nullptr && entry->colour == colour)
            return SetCurSel(i);
    }
    SetCurSel(-1);
    return -1;
}

// On false, value is left untouched, so callers store it only after a true result.
bool CLineSampleComboBox::GetSelectedValue(int32_t& value) const
{
    const LineSampleEntry* entry = GetEntry(GetCurSel());
    if (entry == nullptr)
        return false;
    value = entry->value;
    return true;
}

void CLineSampleComboBox::FreeRecord(const void* record)
{
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        // Records are matched by address, not content, as two entries may hold equal values; an
        // unknown address frees nothing.
        if (&*it == record) {
            m_records.erase(it);
            return;
        }
    }
}

void CLineSampleComboBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // An empty combo is drawn with item ID -1, which the cast turns negative; there is no entry to
    // paint then.
    if (lpDrawItemStruct == nullptr || static_cast<int>(lpDrawItemStruct->itemID) < 0)
        return;
    const auto* entry = reinterpret_cast<const LineSampleEntry*>(lpDrawItemStruct->itemData);
    if (entry == nullptr)
        return;
    HDC dc = lpDrawItemStruct->hDC;
    const RECT rect = lpDrawItemStruct->rcItem;
    const int height = rect.bottom - rect.top;
    const bool hasText = entry->text[0] != '\0';
    // With text the sample is a square at the left, without it a full-width strip: in an item 100
    // wide and 16 high it is 14 or 98 wide.
    const int sample = hasText ? height - 2 : (rect.right - rect.left) - 2;
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    switch (m_nMode) {
    case kWidthSample: {
        // The band is held between 1 and the item height and centred. At height 16, width 3 starts
        // (16 - 3) / 2 = 6 below the top; a value of 0 is drawn as 1 and 20 as 16.
        const int band = entry->value > 1 ? (entry->value < height ? entry->value : height) : 1;
        RECT fill{rect.left + 1, rect.top + (height - band) / 2, rect.left + 1 + sample, 0};
        fill.bottom = fill.top + band;
        ::FillRect(dc, &fill, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        break;
    }
    case kColourSample: {
        HBRUSH brush = ::CreateSolidBrush(static_cast<COLORREF>(entry->value));
        HGDIOBJ oldBrush = ::SelectObject(dc, brush);
        ::Rectangle(dc, rect.left + 1, rect.top + 1, rect.left + 1 + sample, rect.bottom - 1);
        ::SelectObject(dc, oldBrush);
        ::DeleteObject(brush);
        break;
    }
    default: {
        // The pen is one unit wide because GDI draws dotted and dashed CreatePen styles only at
        // that width; a thicker one would come out solid.
        HPEN pen = ::CreatePen(entry->value, 1, RGB(0, 0, 0));
        HGDIOBJ oldPen = ::SelectObject(dc, pen);
        const int middle = rect.top + height / 2;
        ::MoveToEx(dc, rect.left + 1, middle, nullptr);
        ::LineTo(dc, rect.left + 1 + sample, middle);
        ::SelectObject(dc, oldPen);
        ::DeleteObject(pen);
        break;
    }
    }
    if (hasText) {
        RECT textRect{rect.left + height, rect.top, rect.right, rect.bottom};
        const COLORREF oldColour = ::SetTextColor(dc, RGB(0, 0, 0));
        ::DrawTextA(dc, entry->text, -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        ::SetTextColor(dc, oldColour);
    }
    // The selection shows only as a frame. An entry that loses it gets the frame painted over in
    // white, without a redraw of the background.
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    if (selected && (lpDrawItemStruct->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0)
        FrameIn(dc, rect, kSelectionFrame);
    else if (!selected && (lpDrawItemStruct->itemAction & ODA_SELECT) != 0)
        FrameIn(dc, rect, RGB(255, 255, 255));
    ::SetBkMode(dc, oldMode);
}

// Handles the owner-draw messages that the parent sends back to the control; the TRUE result marks
// them as dealt with, and other messages go to the base class.
BOOL CLineSampleComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_DRAWITEM) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    } else if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        measure->itemHeight = static_cast<UINT>(EntryHeight(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0))));
    } else if (message == WM_DELETEITEM) {
        // Sent as an entry leaves the window; the item data is the record's address from AddEntry,
        // so record and entry go together.
        FreeRecord(reinterpret_cast<const void*>(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)->itemData));
    } else {
        return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult != nullptr)
        *pResult = TRUE;
    return TRUE;
}

// --- CDlgSetLineStyle

BEGIN_MESSAGE_MAP(CDlgSetLineStyle, CVelBaseDialog)
END_MESSAGE_MAP()

CDlgSetLineStyle::CDlgSetLineStyle(ColorItem* pItem, CWnd* pParent) : CVelBaseDialog(kTemplate, pParent), m_pItem(pItem) {}

BOOL CDlgSetLineStyle::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_width.Attach(kWidthCombo, this);
    m_style.Attach(kStyleCombo, this);
    FillWidths(m_width);
    FillStyles(m_style);
    // Without an item both combos open filled but unselected, and OnOK writes nothing.
    if (m_pItem != nullptr) {
        m_width.SelectValue(m_pItem->penWidth);
        m_style.SelectValue(m_pItem->penStyle);
    }
    return TRUE;
}

void CDlgSetLineStyle::OnOK()
{
    if (m_pItem != nullptr) {
        int32_t value = 0;
        // Each value is written only if its combo has a selection. An item with width 9, which is
        // not offered, opens unselected and keeps 9 unless the user picks another.
        if (m_width.GetSelectedValue(value))
            m_pItem->penWidth = value;
        if (m_style.GetSelectedValue(value))
            m_pItem->penStyle = value;
    }
    CVelBaseDialog::OnOK();
}

// The dialog writes to the item itself in its OnOK, so a cancelled dialog leaves the colour's pen
// unchanged.
bool EditColourLineStyle(CWnd* pParent, ColorItem* colour)
{
    if (colour == nullptr)
        return false;
    CDlgSetLineStyle dialog(colour, pParent);
    return dialog.DoModal() == IDOK;
}

// --- CLineStylePage

BEGIN_MESSAGE_MAP(CLineStylePage, CVelPropertyPage)
    ON_BN_CLICKED(CLineStylePage::kExtendLeft, OnExtendLeft)
    ON_BN_CLICKED(CLineStylePage::kExtendRight, OnExtendRight)
END_MESSAGE_MAP()

CLineStylePage::CLineStylePage() : CVelPropertyPage(kTemplate, 0) {}

BOOL CLineStylePage::OnInitDialog()
{
    CVelPropertyPage::OnInitDialog();
    m_width.Attach(kWidthCombo, this);
    m_colour.Attach(kColourCombo, this);
    m_style.Attach(kStyleCombo, this);
    FillWidths(m_width);
    // Colours carry a name, so DrawItem shows them as a square with text, while widths and styles
    // fill the row.
    for (const auto& colour : kLineColours)
        m_colour.AddEntry(static_cast<int32_t>(colour.colour), colour.name);
    FillStyles(m_style);
    // m_pen must be set before the page opens. The selections need exact matches: the default
    // RGB(255, 0, 0) equals 0x0000FF and selects "红色".
    m_width.SelectValue(m_pen.lopnWidth.x);
    m_colour.SelectValue(static_cast<int32_t>(m_pen.lopnColor));
    m_style.SelectValue(static_cast<int32_t>(m_pen.lopnStyle));
    for (UINT id : {kExtendLeft, kExtendLabel, kExtendRight}) {
        if (HWND item = ::GetDlgItem(m_hWnd, id))
            ::EnableWindow(item, m_bExtensionAllowed != 0);
    }
    ::CheckDlgButton(m_hWnd, kExtendLeft, m_bExtendLeft != 0 ? BST_CHECKED : BST_UNCHECKED);
    ::CheckDlgButton(m_hWnd, kExtendRight, m_bExtendRight != 0 ? BST_CHECKED : BST_UNCHECKED);
    for (UINT id : {kLabelEdit, kLabelCaption}) {
        if (HWND item = ::GetDlgItem(m_hWnd, id))
            ::EnableWindow(item, m_bLabelAllowed != 0);
    }
    if (m_bLabelAllowed != 0)
        SetDlgItemText(kLabelEdit, m_strLabel);
    return TRUE;
}

// The extension flags follow each click at once; ReadControls does not touch them.
void CLineStylePage::OnExtendLeft() { m_bExtendLeft = ::IsDlgButtonChecked(m_hWnd, kExtendLeft) == BST_CHECKED; }

void CLineStylePage::OnExtendRight() { m_bExtendRight = ::IsDlgButtonChecked(m_hWnd, kExtendRight) == BST_CHECKED; }

BOOL CLineStylePage::ReadControls()
{
    // A sheet creates a page's window only when the page is first shown; an unopened page succeeds
    // and keeps the values it was given.
    if (m_hWnd == NULL)
        return TRUE;
    int32_t value = 0;
    // Width, style and colour are stored one by one, so a missing style selection returns FALSE
    // with the new width already in m_pen.
    if (!m_width.GetSelectedValue(value))
        return FALSE;
    m_pen.lopnWidth.x = value;
    if (!m_style.GetSelectedValue(value))
        return FALSE;
    m_pen.lopnStyle = static_cast<UINT>(value);
    if (!m_colour.GetSelectedValue(value))
        return FALSE;
    m_pen.lopnColor = static_cast<COLORREF>(value);
    GetDlgItemText(kLabelEdit, m_strLabel);
    return TRUE;
}

BOOL CLineStylePage::OnApply() { return ReadControls(); }

void CLineStylePage::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate && !ReadControls())
        pDX->Fail();
}

// --- CLineStatPage

BEGIN_MESSAGE_MAP(CLineStatPage, CVelPropertyPage)
    ON_CONTROL_RANGE(BN_CLICKED, CLineStatPage::kFirstCheck, CLineStatPage::kFirstCheck + CLineStatPage::kLevels - 1, OnLevelCheck)
END_MESSAGE_MAP()

CLineStatPage::CLineStatPage() : CVelPropertyPage(kTemplate, 0) {}

BOOL CLineStatPage::OnInitDialog()
{
    CVelPropertyPage::OnInitDialog();
    for (int i = 0; i < kLevels; ++i) {
        HWND edit = ::GetDlgItem(m_hWnd, kFirstEdit + i);
        // Only a level above 0 is ticked, shown and editable. "%lf" prints six decimals, so 0.618
        // appears as 0.618000.
        const bool set = m_levels[i] > 0;
        ::CheckDlgButton(m_hWnd, kFirstCheck + i, set ? BST_CHECKED : BST_UNCHECKED);
        CString text;
        if (set)
            text.Format("%lf", m_levels[i]);
        ::SetWindowTextA(edit, text);
        ::EnableWindow(edit, set);
    }
    return TRUE;
}

void CLineStatPage::OnLevelCheck(UINT nID)
{
    // Check boxes and edits run in parallel: ID 1127 gives index 2 and so edit 1142. Unticking
    // clears the edit, which is what makes ReadLevels return 0 for that level.
    const int i = static_cast<int>(nID - kFirstCheck);
    if (i < 0 || i >= kLevels)
        return;
    HWND edit = ::GetDlgItem(m_hWnd, kFirstEdit + i);
    if (::IsDlgButtonChecked(m_hWnd, nID) == BST_CHECKED) {
        ::EnableWindow(edit, TRUE);
        ::SetFocus(edit);
    } else {
        ::SetWindowTextA(edit, "");
        ::EnableWindow(edit, FALSE);
    }
}

double CLineStatPage::ParseLevel(LPCSTR text)
{
    double value = 0;
    // sscanf needs only a leading number, so "0.5x" gives 0.5, while "x" or empty text gives 0.
    if (text == nullptr || std::sscanf(text, "%lf", &value) != 1)
        return 0;
    // No negative or non-finite level reaches the line or its saved defaults.
    return std::isfinite(value) && value > 0 ? value : 0;
}

void CLineStatPage::ReadLevels()
{
    // If the page was never shown, the levels copied in before the sheet ran stay as they are.
    if (m_hWnd == NULL)
        return;
    for (int i = 0; i < kLevels; ++i) {
        char text[64] = "";
        ::GetDlgItemTextA(m_hWnd, kFirstEdit + i, text, sizeof text);
        // The check boxes are not consulted; the edit of an unticked level is empty and parses to
        // 0.
        m_levels[i] = ParseLevel(text);
    }
}

// Never fails the exchange, as text that cannot be read simply becomes 0.
void CLineStatPage::DoDataExchange(CDataExchange* pDX)
{
    if (pDX->m_bSaveAndValidate)
        ReadLevels();
}
