#include <winsock2.h>
#include "commlib/ORNDlgProxyList.h"

#include <algorithm>
#include <cstring>

#include "commlib/DlgProxySet.h"
#include "commlib/LinkwireGlobals.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/skin/ControlSkinner.h"

namespace {

constexpr int kList = 11018, kSetDefault = 11043, kAdd = 1071, kModify = 1074, kDelete = 1002;
constexpr UINT kMarkerBitmap = 11003;
constexpr char kProxyPrefix[] = "代理";
constexpr char kFixedPrefix[] = "代理0";
constexpr char kOwnPrefix[] = "代理1-";

bool StartsWith(const CString& text, const char* prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

CString Field(const char* field, size_t width)
{
    return CString(field, static_cast<int>(strnlen(field, width)));
}

void CopyText(char* to, size_t width, const CString& text)
{
    std::memset(to, 0, width);
    std::memcpy(to, static_cast<const char*>(text), std::min<size_t>(text.GetLength(), width));
}

} // namespace

BEGIN_MESSAGE_MAP(ORNDlgProxyList, CVelBaseDialog)
    ON_BN_CLICKED(11043, OnSetDefault)
    ON_BN_CLICKED(1071, OnAdd)
    ON_BN_CLICKED(1074, OnModify)
    ON_BN_CLICKED(1002, OnDelete)
    ON_NOTIFY(NM_DBLCLK, 11018, OnListDoubleClick)
    ON_NOTIFY(LVN_ITEMCHANGED, 11018, OnListChanged)
    ON_NOTIFY(NM_CLICK, 11018, OnListChanged)
END_MESSAGE_MAP()

ORNDlgProxyList::ORNDlgProxyList(CWnd* pParent, SiteCommonInfo& record, const char* commIni)
    : CVelBaseDialog(IDD_PROXY_LIST, pParent), m_record(record), m_commIni(commIni ? commIni : "")
{
}

void ORNDlgProxyList::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_SkinControl(pDX, kList, m_list);
}

INT_PTR ORNDlgProxyList::RunProxyDialog(CDlgProxySet& dialog)
{
    return dialog.DoModal();
}

int ORNDlgProxyList::ConfirmDelete()
{
    return ::MessageBoxA(m_hWnd, "您真的确定删除选中项？", "提示：", MB_YESNO | MB_ICONQUESTION);
}

int ORNDlgProxyList::SetRow(const ProxyEntry& entry, const char* section, int row, bool insert)
{
    if (insert)
        row = m_list.InsertItem(row < 0 ? m_list.GetItemCount() : row, section, -1);
    if (row < 0)
        return row;
    char port[16];
    wsprintfA(port, "%d", entry.port);
    m_list.SetItemText(row, 1, Field(entry.host, sizeof entry.host));
    m_list.SetItemText(row, 2, port);
    m_list.SetItemText(row, 3, Field(entry.userId, sizeof entry.userId));  // never the password
    return row;
}

void ORNDlgProxyList::MarkRow(int row)
{
    ::SendMessageA(m_list.GetSafeHwnd(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(row);
}

bool ORNDlgProxyList::ReadRowEntry(int row, ProxyEntry& entry)
{
    std::memset(&entry, 0, sizeof entry);
    CommSiteSettings settings;
    return settings.ReadProxyEntry(m_list.GetItemText(row, 0), &entry, m_commIni) > 0;
}

void ORNDlgProxyList::FillEntry(const CDlgProxySet& dialog, ProxyEntry& entry) const
{
    std::memset(&entry, 0, sizeof entry);
    CopyText(entry.host, sizeof entry.host, dialog.m_strHost);
    CopyText(entry.userId, sizeof entry.userId, dialog.m_strUserId);
    CopyText(entry.password, sizeof entry.password, dialog.m_strPassword);
    entry.port = dialog.m_nPort;
    entry.type = dialog.m_nType;
}

BOOL ORNDlgProxyList::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "服务器名称", LVCFMT_LEFT, 128);
    m_list.InsertColumn(1, "服务器地址", LVCFMT_LEFT, 104);
    m_list.InsertColumn(2, "端口", LVCFMT_LEFT, 36);
    m_list.InsertColumn(3, "登录用户", LVCFMT_LEFT, 62);
    if (m_markers.Create(kMarkerBitmap, 16, 1, RGB(255, 255, 255))) {
        m_list.SetImageList(&m_markers, LVSIL_SMALL);
        m_list.SetImageList(&m_markers, LVSIL_NORMAL);
    }

    CommSiteSettings settings;
    const ProxyEntry& current = m_record.defaultProxy;
    const CString currentHost = Field(current.host, sizeof current.host);
    bool matched = false;
    for (const CString& section : ListProfileSections(m_commIni)) {
        ProxyEntry entry = {};
        if (!StartsWith(section, kProxyPrefix) || settings.ReadProxyEntry(section, &entry, m_commIni) <= 0)
            continue;
        const int row = SetRow(entry, section, -1, true);
        if (!matched && row >= 0 && Field(entry.host, sizeof entry.host).CompareNoCase(currentHost) == 0 &&
            entry.port == current.port && entry.type == current.type) {
            matched = true;
            MarkRow(row);
            OnSetDefault();
        }
        SecureZeroMemory(&entry, sizeof entry);
    }
    if (m_list.GetItemCount() > 0 && !matched) {
        MarkRow(0);
        OnSetDefault();
    }
    if (m_list.GetItemCount() == 0 && !currentHost.IsEmpty()) {
        // The default proxy's copy comes back as a proxy of its own.
        const CString section = CString(kOwnPrefix) + CleanSectionName(currentHost);
        ProxyEntry entry = current;
        if (settings.WriteProxyEntry(section, &entry, m_commIni)) {
            const int row = SetRow(entry, section, -1, true);
            MarkRow(row);
            OnSetDefault();
        }
        SecureZeroMemory(&entry, sizeof entry);
    }
    m_list.SetFocus();
    UpdateButtons();
    return FALSE;
}

void ORNDlgProxyList::OnSetDefault()
{
    const int mark = m_list.GetSelectionMark();
    if (mark < 0)
        return;
    m_list.MarkOnlyRow(mark, 0);
    ProxyEntry entry;
    if (ReadRowEntry(mark, entry)) {
        m_record.defaultProxy = entry;
        CommSiteSettings settings;
        settings.WriteSiteCommonInfo(&m_record, m_commIni);
    }
    SecureZeroMemory(&entry, sizeof entry);
    UpdateButtons();
}

void ORNDlgProxyList::OnAdd()
{
    CDlgProxySet dialog(this, m_record, m_commIni, GetProgramIniPath().c_str());
    if (RunProxyDialog(dialog) != IDOK)
        return;
    ProxyEntry entry;
    FillEntry(dialog, entry);
    CommSiteSettings settings;
    if (settings.WriteProxyEntry(dialog.m_strSection, &entry, m_commIni)) {
        const int row = SetRow(entry, dialog.m_strSection, -1, true);
        MarkRow(row);
        OnSetDefault();
    }
    SecureZeroMemory(&entry, sizeof entry);
    UpdateButtons();
}

void ORNDlgProxyList::OnModify()
{
    const int mark = m_list.GetSelectionMark();
    if (mark < 0)
        return;
    ProxyEntry entry;
    if (!ReadRowEntry(mark, entry))
        return;
    const CString oldSection = m_list.GetItemText(mark, 0);
    CDlgProxySet dialog(this, m_record, m_commIni, GetProgramIniPath().c_str());
    dialog.m_strHost = Field(entry.host, sizeof entry.host);
    dialog.m_strUserId = Field(entry.userId, sizeof entry.userId);
    dialog.m_strPassword = Field(entry.password, sizeof entry.password);
    dialog.m_nPort = entry.port;
    dialog.m_nType = entry.type;
    dialog.m_strName = StartsWith(oldSection, kProxyPrefix) && oldSection.GetLength() >= 6 ? oldSection.Mid(6) : CString();
    SecureZeroMemory(&entry, sizeof entry);
    if (RunProxyDialog(dialog) != IDOK)
        return;
    const bool wasDefault = m_list.GetItemImage(mark) == 0;
    FillEntry(dialog, entry);
    CommSiteSettings settings;
    // The new section is written first: a failed write loses nothing.
    const bool written = settings.WriteProxyEntry(dialog.m_strSection, &entry, m_commIni) != FALSE;
    if (written) {
        if (dialog.m_strSection.CompareNoCase(oldSection) != 0) {
            ::WritePrivateProfileStringA(oldSection, nullptr, nullptr, m_commIni);
            m_list.SetItemText(mark, 0, dialog.m_strSection);
        }
        SetRow(entry, dialog.m_strSection, mark, false);
        MarkRow(mark);
        m_list.SetFocus();
        if (wasDefault)
            OnSetDefault();
    }
    SecureZeroMemory(&entry, sizeof entry);
    UpdateButtons();
}

void ORNDlgProxyList::OnDelete()
{
    const int row = static_cast<int>(::SendMessageA(m_list.GetSafeHwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    if (row < 0 || ConfirmDelete() != IDYES)
        return;
    const bool wasDefault = m_list.GetItemImage(row) == 0;
    ::WritePrivateProfileStringA(m_list.GetItemText(row, 0), nullptr, nullptr, m_commIni);
    m_list.DeleteItem(row);
    const int count = m_list.GetItemCount();
    if (wasDefault && count > 0) {
        MarkRow(std::min(row, count - 1));
        OnSetDefault();
    }
    UpdateButtons();
}

void ORNDlgProxyList::UpdateButtons()
{
    if (!m_list.GetSafeHwnd())
        return;
    const int row = static_cast<int>(::SendMessageA(m_list.GetSafeHwnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    const bool isDefault = row >= 0 && m_list.GetItemImage(row) == 0;
    const bool editable = row >= 0 && !StartsWith(m_list.GetItemText(row, 0), kFixedPrefix);
    ::EnableWindow(::GetDlgItem(m_hWnd, kModify), editable);
    ::EnableWindow(::GetDlgItem(m_hWnd, kDelete), editable);
    ::EnableWindow(::GetDlgItem(m_hWnd, kSetDefault), !isDefault);
}

void ORNDlgProxyList::OnListDoubleClick(NMHDR*, LRESULT* pResult)
{
    OnSetDefault();
    *pResult = 0;
}

void ORNDlgProxyList::OnListChanged(NMHDR*, LRESULT* pResult)
{
    UpdateButtons();
    *pResult = 0;
}
