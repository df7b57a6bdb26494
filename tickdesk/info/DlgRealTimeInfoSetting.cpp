#include "tickdesk/info/DlgRealTimeInfoSetting.h"
#include <cstdlib>
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"
#include "tickdesk/frame/InfoDownloads.h"
#include "tickdesk/info/RealtimeCategories.h"

namespace {

// The server kinds in the order of their rows' places.
constexpr int kServerKinds[] = {266, 263, 264, 265, 258, 267};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgRealTimeInfoSetting, CZqPropertyPageBase)
    ON_BN_CLICKED(kSwitchOff, OnSwitchOff)
END_MESSAGE_MAP()

CDlgRealTimeInfoSetting::CDlgRealTimeInfoSetting(CZqChildFrame* pFrame) : CZqPropertyPageBase(IDD, pFrame) {}

BOOL CDlgRealTimeInfoSetting::OnInitDialog()
{
    CZqPropertyPageBase::OnInitDialog();
    m_list.SubclassDlgItem(kCategoryList, this);
    m_list.SetListType(18);
    RECT client{};
    ::GetClientRect(m_list.m_hWnd, &client);
    const char* titles[] = {"分类名称", "服务器"};
    const int shares[] = {40, 49};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.cx = client.right * shares[i] / 100;
        column.pszText = const_cast<LPSTR>(titles[i]);
        column.iSubItem = i;
        ::SendMessageA(m_list.m_hWnd, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    FillCategories();
    CWinApp* app = AfxGetApp();
    const int open = app != nullptr ? static_cast<int>(app->GetProfileInt(kRealtimeUserSection, kRealtimeOpenKey, 1)) : 1;
    ::CheckDlgButton(m_hWnd, kSwitchOff, open == 0 ? BST_CHECKED : BST_UNCHECKED);
    m_list.EnableWindow(open == 1);
    return TRUE;
}

void CDlgRealTimeInfoSetting::FillCategories()
{
    const CString file = GetFolderPath(kFolderSetting) + "serversetting.ini";
    for (int place = 0; place < static_cast<int>(sizeof kServerKinds / sizeof kServerKinds[0]); ++place) {
        const int kind = kServerKinds[place];
        CString section;
        section.Format("实时解盘-%d", kind);
        CStringArray keys;
        ReadProfileKeys(section, keys, file);
        const CString server = GetChannelSiteName(kind);
        for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
            const CString value = ReadProfileValue(section, keys[i], "", file);
            const int cut = value.Find(';');
            const CString name = cut < 0 ? value : value.Left(cut);
            if (name.IsEmpty())
                continue;
            const int id = std::atoi(keys[i].GetString());
            LVITEMA item{};
            item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
            item.iItem = place < RowCount() ? place : RowCount();
            item.pszText = const_cast<LPSTR>(name.GetString());
            item.lParam = id;
            item.iImage = IsCategoryShown(id, true);
            const int row = static_cast<int>(::SendMessageA(m_list.m_hWnd, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
            LVITEMA second{};
            second.iSubItem = 1;
            second.pszText = const_cast<LPSTR>(server.GetString());
            ::SendMessageA(m_list.m_hWnd, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&second));
        }
    }
}

void CDlgRealTimeInfoSetting::OnSwitchOff()
{
    m_list.EnableWindow(::IsDlgButtonChecked(m_hWnd, kSwitchOff) != BST_CHECKED);
}

void CDlgRealTimeInfoSetting::OnOK()
{
    CString hidden;
    bool anyShown = false;
    const int rows = RowCount();
    for (int row = 0; row < rows; ++row) {
        if (IsRowShown(row)) {
            anyShown = true;
            continue;
        }
        CString id;
        id.Format("%d", RowId(row));
        if (!hidden.IsEmpty())
            hidden += ";";
        hidden += id;
    }
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileString(kRealtimeUserSection, kRealtimeHiddenKey, hidden);
        const bool switchedOff = ::IsDlgButtonChecked(m_hWnd, kSwitchOff) == BST_CHECKED;
        const int open = rows > 0 && !anyShown ? 0 : (switchedOff ? 0 : 1);
        app->WriteProfileInt(kRealtimeUserSection, kRealtimeOpenKey, open);
    }
    CZqPropertyPageBase::OnOK();
}

int CDlgRealTimeInfoSetting::RowCount() const
{
    return m_list.m_hWnd != NULL ? static_cast<int>(::SendMessageA(m_list.m_hWnd, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

CString CDlgRealTimeInfoSetting::RowName(int row) const
{
    char text[256] = "";
    LVITEMA item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessageA(m_list.m_hWnd, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

int CDlgRealTimeInfoSetting::RowId(int row) const
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    ::SendMessageA(m_list.m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    return static_cast<int>(item.lParam);
}

bool CDlgRealTimeInfoSetting::IsRowShown(int row) const
{
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    return ::SendMessageA(m_list.m_hWnd, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)) && item.iImage != 0;
}

void CDlgRealTimeInfoSetting::SetRowShown(int row, bool shown)
{
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = shown ? 1 : 0;
    ::SendMessageA(m_list.m_hWnd, LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}
