#include "tickdesk/settings/DlgAddExpPro.h"
#include <algorithm>
#include <utility>
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/FileDialog.h"
#include "shared/market/ProfileWriteAside.h"
#include "tickdesk/frame/FrameTextFiles.h"
#include "tickdesk/frame/OutsideProgramEntries.h"
#include "tickdesk/settings/ApplicationProfile.h"
#include "tickdesk/settings/TradingClient.h"

namespace {

constexpr const char kUntitled[] = "[无标题]";
constexpr const char kNone[] = "无";
constexpr const char kFilter[] =
    "Execute Files (*.exe *.bat *.com *.cmd)|*.exe;*.bat;*.com;*.cmd|ZQ Interface DLL Files (*.dll)| *.dll|All Files (*.*)|*.*||";
constexpr int kEditIds[] = {CDlgAddExpPro::kTitle, CDlgAddExpPro::kCommandLine, CDlgAddExpPro::kStartFolder,
                            CDlgAddExpPro::kParameters, CDlgAddExpPro::kIdentifier};
constexpr int kButtonIds[] = {CDlgAddExpPro::kBrowse, CDlgAddExpPro::kDelete, CDlgAddExpPro::kMoveUp,
                              CDlgAddExpPro::kMoveDown};

CDlgAddExpPro::PathChooser& Chooser()
{
    static CDlgAddExpPro::PathChooser chooser;
    return chooser;
}

bool ChooseProgramFile(CWnd* pParent, CString& path)
{
    if (Chooser())
        return Chooser()(pParent, path);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kFilter, pParent);
    if (dialog.DoModal() != IDOK)
        return false;
    path = dialog.GetPathName();
    return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAddExpPro, CZqPropertyPageBase)
    ON_WM_DESTROY()
    ON_BN_CLICKED(CDlgAddExpPro::kAdd, OnAddClicked)
    ON_BN_CLICKED(CDlgAddExpPro::kDelete, OnDeleteClicked)
    ON_BN_CLICKED(CDlgAddExpPro::kMoveUp, OnMoveUp)
    ON_BN_CLICKED(CDlgAddExpPro::kMoveDown, OnMoveDown)
    ON_BN_CLICKED(CDlgAddExpPro::kBrowse, OnBrowseClicked)
    ON_LBN_SELCHANGE(CDlgAddExpPro::kList, OnListSelChange)
    ON_EN_CHANGE(CDlgAddExpPro::kTitle, OnTextChange)
    ON_EN_CHANGE(CDlgAddExpPro::kCommandLine, OnTextChange)
    ON_EN_CHANGE(CDlgAddExpPro::kParameters, OnTextChange)
    ON_EN_CHANGE(CDlgAddExpPro::kStartFolder, OnTextChange)
END_MESSAGE_MAP()

CDlgAddExpPro::PathChooser CDlgAddExpPro::SetPathChooser(PathChooser chooser)
{
    return std::exchange(Chooser(), std::move(chooser));
}

CDlgAddExpPro::CDlgAddExpPro(CZqChildFrame* pFrame) : CZqPropertyPageBase(IDD, pFrame) {}

CDlgAddExpPro::~CDlgAddExpPro() = default;

void CDlgAddExpPro::DoDataExchange(CDataExchange* pDX)
{
    CZqPropertyPageBase::DoDataExchange(pDX);
    if (m_list.m_hWnd == NULL)
        m_list.SubclassDlgItem(kList, this);
    DDX_Text(pDX, kTitle, m_title);
    DDX_Text(pDX, kCommandLine, m_commandLine);
    DDX_Text(pDX, kParameters, m_parameters);
    DDX_Text(pDX, kStartFolder, m_startFolder);
    DDX_Text(pDX, kIdentifier, m_identifier);
}

BOOL CDlgAddExpPro::PreTranslateMessage(MSG* pMsg) { return CPropertyPage::PreTranslateMessage(pMsg); }

void CDlgAddExpPro::OnDestroy()
{
    FreeEntries();
    CZqPropertyPageBase::OnDestroy();
}

void CDlgAddExpPro::FreeEntries()
{
    if (m_list.m_hWnd != NULL)
        m_list.ResetContent();
    m_entries.clear();
}

BOOL CDlgAddExpPro::OnInitDialog()
{
    CZqPropertyPageBase::OnInitDialog();
    for (const CString& key : ReadAppProfileKeys(kOutsideProgramSection)) {
        if (static_cast<int>(m_entries.size()) >= kMaxOutsideProgramEntries)
            break;
        auto entry = std::make_unique<ExternalProgramEntry>();
        entry->option = kOutsideProgramExecutable;
        entry->Normalize();
        if (!ParseOutsideProgramEntry(key, *entry).IsEmpty())
            AddRow(std::move(entry));
    }
    OnListSelChange();
    return TRUE;
}

BOOL CDlgAddExpPro::OnSetActive()
{
    if (m_bShownOnce)
        ShowMembers();
    m_bShownOnce = true;
    return CZqPropertyPageBase::OnSetActive();
}

int CDlgAddExpPro::GetRowCount() const { return m_list.m_hWnd != NULL ? m_list.GetCount() : 0; }

ExternalProgramEntry* CDlgAddExpPro::GetRowEntry(int nRow) const
{
    if (nRow < 0 || nRow >= GetRowCount())
        return nullptr;
    void* data = m_list.GetItemDataPtr(nRow);
    return data == reinterpret_cast<void*>(-1) ? nullptr : static_cast<ExternalProgramEntry*>(data);
}

int CDlgAddExpPro::AddRow(std::unique_ptr<ExternalProgramEntry> entry)
{
    const int row = m_list.AddString(entry->name);
    if (row < 0)
        return row;
    m_list.SetItemDataPtr(row, entry.get());
    m_entries.push_back(std::move(entry));
    return row;
}

void CDlgAddExpPro::SetRowText(int nRow, const CString& text)
{
    ExternalProgramEntry* entry = GetRowEntry(nRow);
    const int selection = m_list.GetCurSel();
    m_list.DeleteString(static_cast<UINT>(nRow));
    m_list.InsertString(nRow, text);
    m_list.SetItemDataPtr(nRow, entry);
    m_list.SetCurSel(selection);
}

void CDlgAddExpPro::EntryToMembers(const ExternalProgramEntry& entry)
{
    m_title = entry.name;
    m_commandLine = entry.programPath;
    m_parameters = entry.parameters;
    m_startFolder = entry.workingFolder;
    m_identifier = entry.pluginNumber;
}

void CDlgAddExpPro::MembersToEntry(ExternalProgramEntry& entry) const
{
    entry.name = m_title;
    entry.programPath = m_commandLine;
    entry.parameters = m_parameters;
    entry.workingFolder = m_startFolder;
    entry.pluginNumber = m_identifier;
}

void CDlgAddExpPro::ShowMembers()
{
    m_bShowing = true;
    UpdateData(FALSE);
    m_bShowing = false;
}

void CDlgAddExpPro::StoreEdits()
{
    UpdateData(TRUE);
    if (ExternalProgramEntry* entry = GetRowEntry(m_list.GetCurSel()))
        MembersToEntry(*entry);
}

void CDlgAddExpPro::OnListSelChange()
{
    if (const ExternalProgramEntry* entry = GetRowEntry(m_list.GetCurSel())) {
        EntryToMembers(*entry);
        m_list.SetFocus();
        ShowMembers();
    }
    for (int id : kEditIds)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), TRUE);
    for (int id : kButtonIds)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), TRUE);
}

void CDlgAddExpPro::OnEditChange()
{
    if (m_bShowing)
        return;
    UpdateData(TRUE);
    const int row = m_list.GetCurSel();
    ExternalProgramEntry* entry = GetRowEntry(row);
    if (entry == nullptr)
        return;
    HWND focus = ::GetFocus();
    MembersToEntry(*entry);
    CString shown;
    m_list.GetText(row, shown);
    if (!m_title.IsEmpty() && m_title != shown)
        SetRowText(row, m_title);
    if (entry->IsDll())
        entry->option &= ~kOutsideProgramExecutable;
    else
        entry->option |= kOutsideProgramExecutable;
    OnListSelChange();
    ShowMembers();
    if (focus != NULL && ::IsWindow(focus))
        ::SetFocus(focus);
}

int CDlgAddExpPro::Ask(const CString& text, UINT type) { return MessageBox(text, "提示", type); }

void CDlgAddExpPro::OnAdd()
{
    StoreEdits();
    if (GetRowCount() >= kMaxOutsideProgramEntries) {
        CString text;
        text.Format("最多只可以定义%d条！\t\n（建议您删除目前不常使用的快捷设置）", kMaxOutsideProgramEntries);
        Ask(text, MB_OK | MB_ICONINFORMATION);
        return;
    }
    auto entry = std::make_unique<ExternalProgramEntry>();
    entry->option = kOutsideProgramExecutable;
    entry->Normalize();
    const int row = AddRow(std::move(entry));
    if (row < 0)
        return;
    m_list.SetCurSel(row);
    OnListSelChange();
    if (HWND title = ::GetDlgItem(m_hWnd, kTitle)) {
        ::SetFocus(title);
        ::SendMessageA(title, EM_SETSEL, 0, -1);
    }
}

void CDlgAddExpPro::OnDelete()
{
    StoreEdits();
    const int row = m_list.GetCurSel();
    ExternalProgramEntry* entry = GetRowEntry(row);
    if (entry == nullptr || IsLockedRow(row))
        return;
    if (entry->IsValid()) {
        CString text;
        text.Format("您确定要删除条目“%s”吗？", entry->name.GetString());
        if (Ask(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    m_list.DeleteString(static_cast<UINT>(row));
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [&](const auto& one) { return one.get() == entry; }),
                    m_entries.end());
    const int count = GetRowCount();
    if (count > 0)
        m_list.SetCurSel(row < count ? row : count - 1);
    OnListSelChange();
}

void CDlgAddExpPro::MoveEntry(bool bUp)
{
    StoreEdits();
    const int row = m_list.GetCurSel();
    const int other = bUp ? row - 1 : row + 1;
    if (row < 0 || IsLockedRow(row) || IsLockedRow(other) || other < 0 || other >= GetRowCount())
        return;
    ExternalProgramEntry* moved = GetRowEntry(row);
    ExternalProgramEntry* neighbour = GetRowEntry(other);
    CString movedText, neighbourText;
    m_list.GetText(row, movedText);
    m_list.GetText(other, neighbourText);
    m_list.DeleteString(static_cast<UINT>(row));
    m_list.InsertString(row, neighbourText);
    m_list.SetItemDataPtr(row, neighbour);
    m_list.DeleteString(static_cast<UINT>(other));
    m_list.InsertString(other, movedText);
    m_list.SetItemDataPtr(other, moved);
    m_list.SetCurSel(other);
    OnListSelChange();
    ShowMembers();
}

void CDlgAddExpPro::OnBrowse()
{
    UpdateData(TRUE);
    const int row = m_list.GetCurSel();
    if (m_bLockFirst && row == 0) {
        ExternalProgramEntry* first = GetRowEntry(0);
        if (first != nullptr && LocateTradingClient(*first, this) != 0) {
            EntryToMembers(*first);
            ShowMembers();
            CString text;
            text.Format("系统已经自动定位%s，您还要自己查找吗？", first->name.GetString());
            if (Ask(text, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return;
        }
    }
    CString path;
    if (!ChooseProgramFile(this, path))
        return;
    path.Replace("/", "\\");
    m_commandLine = path;
    const int slash = path.ReverseFind('\\');
    if (slash >= 0) {
        if (m_title.IsEmpty() || m_title == kUntitled || m_title == kNone) {
            m_title = path.Mid(slash + 1);
            if (HWND title = ::GetDlgItem(m_hWnd, kTitle)) {
                ::SetFocus(title);
                ::SendMessageA(title, EM_SETSEL, 0, -1);
            }
        }
        if (m_startFolder.IsEmpty() || m_startFolder == kNone)
            m_startFolder = path.Left(slash);
    }
    ShowMembers();
    if (ExternalProgramEntry* entry = GetRowEntry(row)) {
        MembersToEntry(*entry);
        OnEditChange();
    }
}

bool CDlgAddExpPro::SaveEntries()
{
    ProfileWriteAside profile(ApplicationProfileFile());
    profile.RemoveSection(kOutsideProgramSection);
    profile.RemoveSection(kTradingClientSection);
    UINT command = kFirstOutsideProgramCommand;
    for (int row = 0; row < GetRowCount() && command <= kLastOutsideProgramCommand; ++row) {
        ExternalProgramEntry* entry = GetRowEntry(row);
        if (entry == nullptr)
            continue;
        entry->Normalize();
        if (!entry->IsValid())
            continue;
        CString key, value, trading;
        key.Format("%u", command++);
        value.Format("%s;%s;%s;%s;%s;%d", entry->name.GetString(), entry->programPath.GetString(),
                     entry->parameters.GetString(), entry->pluginNumber.GetString(), entry->workingFolder.GetString(),
                     entry->option);
        trading.Format("%s;xiadan;%s;%s;%s;%s;%d", entry->name.GetString(), entry->programPath.GetString(),
                       entry->parameters.GetString(), entry->pluginNumber.GetString(), entry->workingFolder.GetString(),
                       entry->option);
        profile.WriteString(kOutsideProgramSection, key, value);
        profile.WriteString(kTradingClientSection, key, trading);
    }
    return profile.Commit();
}

void CDlgAddExpPro::OnOK()
{
    StoreEdits();
    if (!SaveEntries())
        Ask("外部程序未能保存，原来的设置保持不变。", MB_OK | MB_ICONWARNING);
    CZqPropertyPageBase::OnOK();
}
