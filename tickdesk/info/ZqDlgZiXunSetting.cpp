/*
 * Lets the user tick providers and choose the current one. OnInitDialog fills a check list and a
 * combo box from the same section names, then applies the stored ticks and the current choice. The
 * controls hold all edits until OnOK, which writes the ticks to the program's profile and passes
 * the combo's choice to SetInfoProvider.
 */
#include "tickdesk/info/ZqDlgZiXunSetting.h"
#include <commctrl.h>
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/InfoProvider.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

constexpr char kProviderSection[] = "资讯商配置";

}  // namespace

CZqDlgZiXunSetting::CZqDlgZiXunSetting(CWnd* pParent) : CVelBaseDialog(IDD, pParent) {}

BOOL CZqDlgZiXunSetting::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    const HWND checks = ::GetDlgItem(m_hWnd, kProviderChecks);
    const HWND combo = ::GetDlgItem(m_hWnd, kCurrentProvider);
    ::SendMessageA(checks, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    RECT client{};
    ::GetClientRect(checks, &client);
    LVCOLUMNA column{};
    column.mask = LVCF_WIDTH;
    // Leaving out the scroll bar's width keeps a vertical bar from forcing a horizontal one.
    column.cx = client.right - ::GetSystemMetrics(SM_CXVSCROLL);
    ::SendMessageA(checks, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));

    CStringArray sections;
    ReadProfileKeys(nullptr, sections, GetFolderPath(kFolderSetting) + "infopath.ini");
    if (sections.GetSize() == 0)
        return TRUE;
    CWinApp* app = AfxGetApp();
    // Walks backwards but appends, so sections A, B, C are inserted as C, B, A.
    for (INT_PTR i = sections.GetSize() - 1; i >= 0; --i) {
        const CString& name = sections[i];
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = EntryCount();
        item.pszText = const_cast<LPSTR>(name.GetString());
        const int row = static_cast<int>(::SendMessageA(checks, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
        // The tick goes to the row the control returned. The default of 1 leaves a provider
        // without a stored setting ticked.
        SetEntryChecked(row, app == nullptr || app->GetProfileInt(kProviderSection, name, 1) != 0);
        ::SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    }
    const CString current = GetInfoProvider();
    if (!current.IsEmpty())
        ::SendMessageA(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current.GetString()));
    return TRUE;
}

void CZqDlgZiXunSetting::OnOK()
{
    // The controls are read before the base ends the dialog.
    if (CWinApp* app = AfxGetApp())
        for (int entry = 0; entry < EntryCount(); ++entry)
            app->WriteProfileInt(kProviderSection, EntryName(entry), IsEntryChecked(entry) ? 1 : 0);
    const HWND combo = ::GetDlgItem(m_hWnd, kCurrentProvider);
    const int selected = static_cast<int>(::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives -1 with nothing selected; the current provider then stays unchanged.
    if (selected >= 0) {
        const int length = static_cast<int>(::SendMessageA(combo, CB_GETLBTEXTLEN, selected, 0));
        if (length > 0) {
            CString name;
            ::SendMessageA(combo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(name.GetBuffer(length + 1)));
            name.ReleaseBuffer();
            SetInfoProvider(name, true);
        }
    }
    CVelBaseDialog::OnOK();
}

int CZqDlgZiXunSetting::EntryCount() const
{
    return static_cast<int>(::SendMessageA(::GetDlgItem(m_hWnd, kProviderChecks), LVM_GETITEMCOUNT, 0, 0));
}

// Names longer than 255 characters are cut to fit the buffer with its terminator.
CString CZqDlgZiXunSetting::EntryName(int entry) const
{
    char text[256] = "";
    LVITEMA item{};
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(::GetDlgItem(m_hWnd, kProviderChecks), LVM_GETITEMTEXTA, entry, reinterpret_cast<LPARAM>(&item));
    return text;
}

bool CZqDlgZiXunSetting::IsEntryChecked(int entry) const
{
    const UINT state = static_cast<UINT>(
        ::SendMessageA(::GetDlgItem(m_hWnd, kProviderChecks), LVM_GETITEMSTATE, entry, LVIS_STATEIMAGEMASK));
    // The state image index sits in bits 12 to 15: 0x2000 gives 2, ticked; 0x1000 gives 1,
    // unticked.
    return (state >> 12) == 2;
}

void CZqDlgZiXunSetting::SetEntryChecked(int entry, bool checked)
{
    LVITEMA item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    ::SendMessageA(::GetDlgItem(m_hWnd, kProviderChecks), LVM_SETITEMSTATE, entry, reinterpret_cast<LPARAM>(&item));
}

bool ShowInfoProviderDialog(CWnd* pParent)
{
    CZqDlgZiXunSetting dialog(pParent);
    return dialog.DoModal() == IDOK;
}
