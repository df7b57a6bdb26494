#include <winsock2.h>
#include "commlib/PropertyPageAddress.h"

#include <cstring>
#include <map>

#include "commlib/CommOptionsSheet.h"
#include "commlib/DlgSiteInfo.h"
#include "commlib/SiteNames.h"
#include "shared/market/CommSiteSettings.h"
#include "shared/market/FixedText.h"
#include "shared/skin/ControlSkinner.h"

namespace {

constexpr int kList = 11018, kSetDefault = 11043, kAdd = 1071, kModify = 1074, kDelete = 1002;
constexpr int kAutoSelect = 11012, kMainLogin = 11013;
constexpr UINT kMarkerBitmap = 11003;
constexpr uint16_t kNewSitePort = 9988;

struct TemplateKind { UINT templateId; int kind; };
constexpr TemplateKind kTemplateKinds[] = {
    {11001, 1}, {11004, 2}, {11003, 3}, {11005, 4}, {11006, 5}, {11008, 6}, {11019, kSiteKindTrading},
};

std::map<int, CPropertyPageAddress*>& LivePages()
{
    static std::map<int, CPropertyPageAddress*> pages;
    return pages;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPropertyPageAddress, CVelPropertyPage)
    ON_BN_CLICKED(11012, OnAutoSelectSite)
    ON_BN_CLICKED(11013, OnMainLoginServer)
    ON_BN_CLICKED(11043, OnSetDefault)
    ON_BN_CLICKED(1071, OnAdd)
    ON_BN_CLICKED(1074, OnModify)
    ON_BN_CLICKED(1002, OnDelete)
    ON_NOTIFY(NM_DBLCLK, 11018, OnListDoubleClick)
    ON_NOTIFY(LVN_ITEMCHANGED, 11018, OnListChanged)
    ON_NOTIFY(NM_CLICK, 11018, OnListChanged)
END_MESSAGE_MAP()

CPropertyPageAddress::CPropertyPageAddress(UINT templateId, int flags, SiteCommonInfo& record, const char* commIni)
    : CVelPropertyPage(templateId, 0), m_templateId(templateId), m_editable((flags & kReadOnly) ? 0 : 1),
      m_record(record), m_commIni(commIni ? commIni : ""), m_settings(&LibrarySiteSettings())
{
}

CPropertyPageAddress::~CPropertyPageAddress()
{
    for (auto it = LivePages().begin(); it != LivePages().end();)
        it = it->second == this ? LivePages().erase(it) : std::next(it);
}

void CPropertyPageAddress::SetLivePage(int kind, CPropertyPageAddress* page) { LivePages()[kind] = page; }

void CPropertyPageAddress::ClearLivePages() { LivePages().clear(); }

int CPropertyPageAddress::GetSiteKind() const
{
    for (const TemplateKind& entry : kTemplateKinds)
        if (entry.templateId == m_templateId)
            return entry.kind;
    return 0;
}

bool CPropertyPageAddress::IsTrading() const { return GetSiteKind() == kSiteKindTrading; }

void CPropertyPageAddress::DoDataExchange(CDataExchange* pDX)
{
    CVelPropertyPage::DoDataExchange(pDX);
    DDX_SkinControl(pDX, kList, m_list);
}

CString CPropertyPageAddress::CurrentSiteText() const
{
    return CommSiteSettings::GetCurrentSiteName(&m_record, GetSiteKind());
}

uint8_t* CPropertyPageAddress::MainLoginField()
{
    const int kind = GetSiteKind();
    if (kind >= 1 && kind <= 6)
        return &m_record.mainLogin[kind - 1];
    return IsTrading() ? &m_record.mainLoginTrading : nullptr;
}

bool CPropertyPageAddress::ReadSite(const CString& section, ConnectInfo& site)
{
    std::memset(&site, 0, sizeof site);
    CommSiteSettings& settings = *m_settings;
    return !section.IsEmpty() && settings.ReadSiteRecord(section, &site, kSiteKindAny, m_commIni) > 0;
}

void CPropertyPageAddress::MarkRow(int row)
{
    m_list.EnsureVisible(row, FALSE);
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(row);
}

int CPropertyPageAddress::FillSiteRow(const ConnectInfo& site, int row, bool insert)
{
    if (insert) {
        const CString name = SiteDisplayName(FixedFieldText(site.siteName, sizeof site.siteName));
        row = m_list.InsertItem(row < 0 ? m_list.GetItemCount() : row, name, -1);
    }
    if (row < 0)
        return row;
    char port[16];
    wsprintfA(port, "%u", static_cast<unsigned>(site.port));
    m_list.SetItemText(row, 1, m_editable ? FixedFieldText(site.host, sizeof site.host) : CString());
    m_list.SetItemText(row, 2, m_editable ? CString(port) : CString());
    // Not a shown column; never the password.
    m_list.SetItemText(row, 3, FixedFieldText(site.userId, sizeof site.userId));
    return row;
}

BOOL CPropertyPageAddress::OnInitDialog()
{
    CVelPropertyPage::OnInitDialog();
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (m_editable) {
        m_list.InsertColumn(0, "服务器名称", LVCFMT_LEFT, 128);
        m_list.InsertColumn(1, "服务器地址", LVCFMT_LEFT, 104);
        m_list.InsertColumn(2, "端口", LVCFMT_LEFT, 36);
    } else {
        m_list.InsertColumn(0, "服务器名称", LVCFMT_LEFT, 268);
    }
    if (m_markers.Create(kMarkerBitmap, 16, 1, RGB(255, 255, 255))) {
        m_list.SetImageList(&m_markers, LVSIL_SMALL);
        m_list.SetImageList(&m_markers, LVSIL_NORMAL);
    }

    CommSiteSettings& settings = *m_settings;
    settings.ReadSiteCommonInfo(&m_record, m_commIni);
    const int kind = GetSiteKind();
    const CString current = CurrentSiteText();
    bool matched = false;
    ConnectInfo site;
    for (const CString& section : ListProfileSections(m_commIni)) {
        if (!settings.ReadSiteRecord(section, &site, kind, m_commIni))
            continue;
        // The page names a site by "kind word-row text": a section that name cannot reach (or
        // a record stored under another name) would be shown, then modified or deleted as a
        // site that is not there. The row shows the section's own name.
        if (section.GetLength() >= static_cast<int>(sizeof site.siteName) ||
            MakeSiteSectionName(kind, SiteDisplayName(section)).CompareNoCase(section) != 0)
            continue;
        lstrcpynA(site.siteName, section, sizeof site.siteName);
        const int row = FillSiteRow(site, -1, true);
        const bool isCurrent = !current.IsEmpty() && section.CompareNoCase(current) == 0;
        if (!matched && row >= 0 && (isCurrent || (IsTrading() && row == m_record.tradingRow))) {
            matched = true;
            MarkRow(row);
            OnSetDefault();
        }
    }
    SecureZeroMemory(&site, sizeof site);
    if (m_list.GetItemCount() > 0 && !matched) {
        MarkRow(0);
        OnSetDefault();
    }
    m_list.SetFocus();
    const uint8_t autoChoice = kind >= 1 && kind <= 6 ? m_record.autoSite[kind - 1]
                               : IsTrading()          ? m_record.autoSiteTrading
                                                      : 0;
    ::CheckDlgButton(m_hWnd, kAutoSelect, autoChoice ? BST_CHECKED : BST_UNCHECKED);
    const uint8_t* mainLogin = MainLoginField();
    const bool ticked = mainLogin && *mainLogin;
    ::CheckDlgButton(m_hWnd, kMainLogin, ticked ? BST_CHECKED : BST_UNCHECKED);
    if (ticked)
        ::EnableWindow(::GetDlgItem(m_hWnd, kMainLogin), FALSE);
    UpdateButtons();
    if (!m_editable)
        for (int id : {kAdd, kModify, kDelete})
            ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    return FALSE;
}

void CPropertyPageAddress::SelectSiteByName(const char* displayName)
{
    int named = -1;
    for (int row = 0; row < m_list.GetItemCount() && named < 0; ++row)
        if (m_list.GetItemText(row, 0).CompareNoCase(displayName) == 0)
            named = row;
    m_list.MarkOnlyRow(named, 0);
    CommSiteSettings& settings = *m_settings;
    SetCurrentSiteName(m_record, settings, m_commIni, GetSiteKind(), false, displayName);
}

void CPropertyPageAddress::OnSetDefault()
{
    const int mark = m_list.GetSelectionMark();
    if (mark < 0)
        return;
    m_list.MarkOnlyRow(mark, 0);
    CommSiteSettings& settings = *m_settings;
    SetCurrentSiteName(m_record, settings, m_commIni, GetSiteKind(), false, m_list.GetItemText(mark, 0));
    if (IsTrading())
        m_record.tradingRow = static_cast<uint8_t>(mark);
    UpdateButtons();
}

void CPropertyPageAddress::FillFromDialog(const CDlgSiteInfo& dialog, ConnectInfo& site) const
{
    SetFixedField(site.siteName, sizeof site.siteName, dialog.m_strName);
    SetFixedField(site.host, sizeof site.host, dialog.m_strHost);
    site.port = static_cast<uint16_t>(dialog.m_nPort);
    site.savePassword = dialog.m_nSavePassword ? 1 : 0;
    SetFixedField(site.userId, sizeof site.userId, dialog.m_strUserId);
    SetFixedField(site.password, sizeof site.password, dialog.m_strPassword);
    site.carrier = static_cast<uint8_t>(dialog.m_nCarrier);
    if (IsTrading())
        site.tradingSite = 1;
}

void CPropertyPageAddress::OnAdd()
{
    if (!m_editable)
        return;
    CDlgSiteInfo dialog(this, CDlgSiteInfo::kModeAdd, static_cast<uint8_t>(GetSiteKind()));
    dialog.m_commIni = m_commIni;
    dialog.m_nPort = kNewSitePort;
    dialog.m_strUserId = FixedFieldText(m_record.savedUser, sizeof m_record.savedUser);
    dialog.m_nSavePassword = m_record.savePassword;
    if (m_record.savePassword)
        dialog.m_strPassword = FixedFieldText(m_record.savedPassword, sizeof m_record.savedPassword);
    if (dialog.DoModal() != IDOK)
        return;
    ConnectInfo site;
    std::memset(&site, 0, sizeof site);
    FillFromDialog(dialog, site);
    CommSiteSettings& settings = *m_settings;
    if (settings.WriteSiteRecord(dialog.m_strName, &site, m_commIni)) {
        const int row = FillSiteRow(site, -1, true);
        MarkRow(row);
        OnSetDefault();
    }
    SecureZeroMemory(&site, sizeof site);
    UpdateButtons();
}

void CPropertyPageAddress::OnModify()
{
    int mark = m_list.GetSelectionMark();
    if (!m_editable || mark < 0)
        return;
    const CString display = m_list.GetItemText(mark, 0);
    const CString oldSection = MakeSiteSectionName(GetSiteKind(), display);
    ConnectInfo site;
    if (!ReadSite(oldSection, site))
        return;
    CDlgSiteInfo dialog(this, CDlgSiteInfo::kModeModify, static_cast<uint8_t>(GetSiteKind()));
    dialog.m_commIni = m_commIni;
    dialog.m_strName = display;
    dialog.m_strOpenName = display;
    dialog.m_strHost = FixedFieldText(site.host, sizeof site.host);
    dialog.m_nPort = site.port;
    dialog.m_strUserId = FixedFieldText(site.userId, sizeof site.userId);
    dialog.m_nSavePassword = site.savePassword;
    if (site.savePassword)
        dialog.m_strPassword = FixedFieldText(site.password, sizeof site.password);
    dialog.m_nCarrier = static_cast<int8_t>(site.carrier);
    if (dialog.DoModal() == IDOK) {
        FillFromDialog(dialog, site);
        CommSiteSettings& settings = *m_settings;
        const bool renamed = dialog.m_strName.CompareNoCase(oldSection) != 0;
        LVITEMA item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = mark;
        m_list.GetItem(&item);
        const bool wasCurrent = item.iImage == 0;
        // The new section is written before the old one goes: a failed write loses nothing.
        if (settings.WriteSiteRecord(dialog.m_strName, &site, m_commIni)) {
            if (renamed && settings.DeleteSection(oldSection, m_commIni)) {
                m_list.DeleteItem(mark);
                FillSiteRow(site, mark, true);
            } else if (renamed) {
                // The old section stayed in the file: its row stays, the new one comes last.
                mark = FillSiteRow(site, -1, true);
            } else {
                m_list.SetItemText(mark, 0, SiteDisplayName(dialog.m_strName));
                FillSiteRow(site, mark, false);
            }
            MarkRow(mark);
            m_list.SetFocus();
            if (renamed && wasCurrent)
                OnSetDefault();
        }
    }
    SecureZeroMemory(&site, sizeof site);
    UpdateButtons();
}

int CPropertyPageAddress::ConfirmDelete()
{
    return ::MessageBoxA(m_hWnd, "您真的确定删除选中项？", "提示：", MB_YESNO | MB_ICONQUESTION);
}

void CPropertyPageAddress::OnDelete()
{
    const int mark = m_list.GetSelectionMark();
    if (!m_editable || mark < 0 || ConfirmDelete() != IDYES)
        return;
    const CString section = MakeSiteSectionName(GetSiteKind(), m_list.GetItemText(mark, 0));
    if (!m_settings->DeleteSection(section, m_commIni))
        return;  // still in the file: the row stays
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = mark;
    m_list.GetItem(&item);
    const bool wasCurrent = item.iImage == 0;
    m_list.DeleteItem(mark);
    const int count = m_list.GetItemCount();
    if (wasCurrent && count > 0) {
        const int row = mark < count ? mark : count - 1;
        MarkRow(row);
        OnSetDefault();
    }
    UpdateButtons();
}

void CPropertyPageAddress::UpdateButtons()
{
    const int selected = m_list.GetSafeHwnd() ? m_list.GetNextItem(-1, LVNI_SELECTED) : -1;
    bool isCurrent = false;
    bool editable = selected >= 0;
    if (selected >= 0) {
        LVITEMA item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = selected;
        m_list.GetItem(&item);
        isCurrent = item.iImage == 0;
        const CString text = m_list.GetItemText(selected, 0);
        ConnectInfo site;
        if (!text.IsEmpty() && ReadSite(MakeSiteSectionName(GetSiteKind(), text), site) && IsTrading() &&
            site.tradingSite == 0)
            editable = false;
        SecureZeroMemory(&site, sizeof site);
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, kModify), editable);
    ::EnableWindow(::GetDlgItem(m_hWnd, kDelete), editable);
    ::EnableWindow(::GetDlgItem(m_hWnd, kSetDefault), selected >= 0 && !isCurrent);
}

void CPropertyPageAddress::OnListDoubleClick(NMHDR*, LRESULT* pResult)
{
    OnSetDefault();
    *pResult = 0;
}

void CPropertyPageAddress::OnListChanged(NMHDR*, LRESULT* pResult)
{
    UpdateButtons();
    *pResult = 0;
}

void CPropertyPageAddress::OnAutoSelectSite()
{
    const int kind = GetSiteKind();
    const uint8_t ticked = ::IsDlgButtonChecked(m_hWnd, kAutoSelect) == BST_CHECKED ? 1 : 0;
    if (kind >= 1 && kind <= 6)
        m_record.autoSite[kind - 1] = ticked;
    else if (IsTrading())
        m_record.autoSiteTrading = ticked;
}

void CPropertyPageAddress::OnMainLoginServer()
{
    const int kind = GetSiteKind();
    const bool ticked = ::IsDlgButtonChecked(m_hWnd, kMainLogin) == BST_CHECKED;
    if (kind >= 1 && kind <= 6)
        SetMainLoginKind(m_record, &m_record.mainLogin[kind - 1], ticked ? static_cast<uint8_t>(kind) : 0);
    for (const auto& [otherKind, page] : LivePages()) {
        if (page == this || !page || !page->GetSafeHwnd())
            continue;
        ::CheckDlgButton(page->m_hWnd, kMainLogin, BST_UNCHECKED);
        ::EnableWindow(::GetDlgItem(page->m_hWnd, kMainLogin), TRUE);
    }
}
