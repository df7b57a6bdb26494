/*
 * Moves a table's text settings between members and edits through DDX, while the rules choice
 * travels by hand: it is selected after the base initialisation and read back in OnOK. m_bSizeEdit
 * has to be set before the dialog opens, because it is looked at just once.
 */
#include "tickdesk/info/HyperTableProperties.h"
#include "platform/classlib/DataExchange.h"

BOOL CHyperTableProperties::OnInitDialog()
{
    // The order gives m_nRules its meaning: the second item is index 1, rows.
    for (const char* item : {"所有的线和边框", "水平线和边框", "垂直线和边框", "仅仅边框"})
        ::SendDlgItemMessageA(m_hWnd, 1389, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    CVelBaseDialog::OnInitDialog();
    ::SendDlgItemMessageA(m_hWnd, 1389, CB_SETCURSEL, static_cast<WPARAM>(m_nRules), 0);
    for (int id : {1008, 1009})
        ::EnableWindow(::GetDlgItem(m_hWnd, id), m_bSizeEdit);
    return TRUE;
}

void CHyperTableProperties::OnOK()
{
    m_nRules = static_cast<int>(::SendDlgItemMessageA(m_hWnd, 1389, CB_GETCURSEL, 0, 0));  // -1 without one
    CVelBaseDialog::OnOK();
}

void CHyperTableProperties::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1008, m_rows);
    DDX_Text(pDX, 1009, m_columns);
    DDX_Text(pDX, 1002, m_border);
    DDX_Text(pDX, 1003, m_borderColor);
    DDX_Text(pDX, 1004, m_padding);
    DDX_Text(pDX, 1005, m_spacing);
    DDX_Text(pDX, 1012, m_width);
    DDX_Text(pDX, 1007, m_height);
    DDX_Text(pDX, 1006, m_background);
}
