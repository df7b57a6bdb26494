/*
 * Fills a paragraph-format dialog, moves most of its fields through DDX, and keeps a line-height
 * edit in step with a box of presets. The line height bypasses DDX: m_lineHeight is written to the
 * edit after the base initialisation and read back in OnOK, so a caller sets it before the dialog
 * opens. Notifications of the preset box arrive in OnCommand, which turns a choice into text and
 * clears the box again.
 */
#include "tickdesk/info/HyperParagraphProp.h"
#include "platform/classlib/DataExchange.h"

CString CHyperParagraphProp::PresetLineHeight(int preset, const CString& current)
{
    switch (preset) {
    case 1: return CString();
    case 2: return "1";
    case 3: return "1.5";
    case 4: return "2";
    default: return current;
    }
}

BOOL CHyperParagraphProp::OnInitDialog()
{
    m_lineEdit.SubclassDlgItem(kParagraphLineHeightEdit, this);
    // The order of the items is the number PresetLineHeight switches on: index 3, "1.5 倍行距", gives
    // "1.5", while index 0 falls to the default and keeps the current text.
    for (const char* item : {"多倍行距", "默认", "单倍行距", "1.5 倍行距", "2 倍行距"})
        ::SendDlgItemMessageA(m_hWnd, kParagraphLinePresets, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    for (const char* item : {"默认", "左对齐", "右对齐", "居中对齐", "两端对齐"})
        ::SendDlgItemMessageA(m_hWnd, kParagraphAlign, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    RECT edit{};
    ::GetWindowRect(m_lineEdit.m_hWnd, &edit);
    ::SendDlgItemMessageA(m_hWnd, kParagraphLinePresets, CB_SETDROPPEDWIDTH, edit.right - edit.left, 0);
    // The boxes are filled before this call, so that an index moved by DDX_CBIndex has an item to
    // select.
    CVelBaseDialog::OnInitDialog();
    ::SetDlgItemTextA(m_hWnd, kParagraphLineHeightEdit, m_lineHeight);
    return TRUE;
}

void CHyperParagraphProp::OnOK()
{
    CString text;
    m_lineEdit.GetWindowText(text);
    m_lineHeight = text;
    CVelBaseDialog::OnOK();
}

void CHyperParagraphProp::ShowLineHeight(bool inList)
{
    if (inList)
        ::SetDlgItemTextA(m_hWnd, kParagraphLinePresets, m_lineHeight);
    ::SetDlgItemTextA(m_hWnd, kParagraphLineHeightEdit, m_lineHeight);
    m_lineEdit.SetFocus();
}

void CHyperParagraphProp::OnPresetChosen()
{
    UpdateData(TRUE);
    CString current;
    m_lineEdit.GetWindowText(current);
    m_lineHeight = PresetLineHeight(m_nPreset, current);
    ::SendDlgItemMessageA(m_hWnd, kParagraphLinePresets, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // The choice is used up once its text is in the edit; with -1 a later UpdateData(FALSE)
    // selects no preset.
    m_nPreset = -1;
    ShowLineHeight(false);
}

BOOL CHyperParagraphProp::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == kParagraphLinePresets) {
        switch (HIWORD(wParam)) {
        case CBN_SELCHANGE: OnPresetChosen(); return TRUE;
        // With nothing selected when the list opens, picking the same preset again still counts as
        // a change and sends CBN_SELCHANGE.
        case CBN_DROPDOWN:
            ::SendDlgItemMessageA(m_hWnd, kParagraphLinePresets, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            ShowLineHeight(false);
            return TRUE;
        case CBN_CLOSEUP: ShowLineHeight(true); return TRUE;
        default: break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

void CHyperParagraphProp::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 10419, m_before);
    DDX_Text(pDX, 10420, m_after);
    DDX_Text(pDX, 10421, m_left);
    DDX_Text(pDX, 10422, m_right);
    DDX_Text(pDX, 10040, m_indent);
    DDX_Text(pDX, 10041, m_letterSpacing);
    DDX_CBIndex(pDX, kParagraphLinePresets, m_nPreset);
    DDX_CBIndex(pDX, kParagraphAlign, m_nAlign);
}
