/*
 * Fills an About dialog when it opens: texts from the string table, a numbered list of the
 * folder's modules with their versions, and contact lines in a font of their own. OnInitDialog
 * drives all of it, and OnCtlColor later colours the static texts.
 */
#include "shared/skin/VerInfoDlg.h"
#include "platform/classlib/DC.h"
#include "platform/classlib/ListCtrl.h"
#include "platform/classlib/StringArray.h"
#include "shared/skin/ModuleStamp.h"
#include "shared/skin/SkinPictures.h"

IMPLEMENT_DYNAMIC(CVerInfoDlg, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CVerInfoDlg, CVelBaseDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

// The same number names the control and its string. A string that cannot be loaded empties the
// control.
void SetTextFromString(CWnd* dialog, UINT id)
{
    CString text;
    if (!text.LoadString(id))
        text.Empty();
    dialog->SetDlgItemText(id, text);
}

} // namespace

CVerInfoDlg::CVerInfoDlg(CWnd* pParentWnd, UINT nIDTemplate)
    : CVelBaseDialog(nIDTemplate, pParentWnd), m_nTemplateId(nIDTemplate)
{
}

CString CVerInfoDlg::ModuleFolder() const { return GetAppFolder(); }

CString CVerInfoDlg::ShownVersion(const CString& version)
{
    return version.GetLength() > 3 ? version.Mid(3) : CString();
}

void CVerInfoDlg::FillModuleList()
{
    CWnd* item = GetDlgItem(kVerInfoModules);
    if (!item)
        return;
    CListCtrl list;
    list.Attach(item->GetSafeHwnd());
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CStringArray entries;
    const CString folder = ModuleFolder();
    // Programs come before libraries, and the numbering runs on through both.
    ListModuleStamps(folder + "*.exe", entries, 1);
    ListModuleStamps(folder + "*.dll", entries, 1);
    list.InsertColumn(0, "程序名称", LVCFMT_LEFT, 200);
    list.InsertColumn(1, "版本号", LVCFMT_LEFT, 80);
    for (int n = 0; n < entries.GetSize(); ++n) {
        const CString& entry = entries[n];
        const int tab = entry.Find('\t');
        CString row;
        row.Format("%i、", n + 1);
        row += tab >= 0 ? entry.Left(tab) : entry;
        // The returned index is used for the second column, as the list decides where the row
        // lands.
        const int at = list.InsertItem(n, row);
        const CString version = ShownVersion(tab >= 0 ? entry.Mid(tab + 1) : CString());
        LVITEMA sub = {};
        sub.mask = LVIF_TEXT;
        sub.iItem = at;
        sub.iSubItem = 1;
        sub.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(version));
        list.SetItem(&sub);
    }
    // The list window belongs to the dialog; without this the local object would take it along
    // when it goes.
    list.Detach();
}

BOOL CVerInfoDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    SetTextFromString(this, kVerInfoProduct);
    SetTextFromString(this, kVerInfoCaption);
    SetTextFromString(this, kVerInfoNotice);
    FillModuleList();
    LOGFONTA font = {};
    // A negative height asks for the character height, 9 units, not the cell height.
    font.lfHeight = -9;
    font.lfWeight = FW_BOLD;
    font.lfUnderline = TRUE;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpyA(font.lfFaceName, "宋体");
    // Frees the font of an earlier run, in case the same object opens the dialog again.
    m_contactFont.DeleteObject();
    m_contactFont.CreateFontIndirect(&font);
    for (UINT id : {kVerInfoSupport, kVerInfoWeb}) {
        if (CWnd* text = GetDlgItem(id))
            text->SetFont(static_cast<HFONT>(m_contactFont.GetSafeHandle()));
        SetTextFromString(this, id);
    }
    CenterWindow();
    return TRUE;
}

HBRUSH CVerInfoDlg::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor)
{
    // The default handling runs first because it sets colours too; the blue must come last to
    // hold.
    const HBRUSH brush = reinterpret_cast<HBRUSH>(Default());
    if (nCtlColor == CTLCOLOR_STATIC)
        pDC->SetTextColor(RGB(0, 0, 255));
    return brush;
}
