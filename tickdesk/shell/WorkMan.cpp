#include "tickdesk/shell/WorkMan.h"
#include "platform/classlib/StringArray.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/PublicInputDialog.h"
#include "tickdesk/shell/TabManagerWnd.h"

namespace {
constexpr UINT kWorkspaceList = 1184;
constexpr UINT kPageList = 1145;
constexpr int kWorkspaceImage = 0;
constexpr int kPageImage = 1;
}  // namespace

BEGIN_MESSAGE_MAP(CWorkMan, CVelBaseDialog)
    ON_BN_CLICKED(10071, OnAddWorkspace)
    ON_BN_CLICKED(10065, OnDeleteWorkspace)
    ON_BN_CLICKED(10066, OnRenameWorkspaceButton)
    ON_BN_CLICKED(10070, OnAddPage)
    ON_BN_CLICKED(10064, OnRemovePage)
    ON_BN_CLICKED(10067, OnRenamePageButton)
    ON_BN_CLICKED(IDOK, OnOpen)
    ON_BN_CLICKED(1001, OnStartupCheck)
    ON_NOTIFY(LVN_ITEMCHANGED, kWorkspaceList, OnWorkspaceChanged)
    ON_NOTIFY(LVN_BEGINLABELEDITA, kWorkspaceList, OnBeginLabelEdit)
    ON_NOTIFY(LVN_BEGINLABELEDITA, kPageList, OnBeginLabelEdit)
    ON_NOTIFY(LVN_ENDLABELEDITA, kWorkspaceList, OnWorkspaceLabelEdited)
    ON_NOTIFY(LVN_ENDLABELEDITA, kPageList, OnPageLabelEdited)
END_MESSAGE_MAP()

CWorkMan::CWorkMan(CWnd* pParent, LPCSTR windowTabPath, LPCSTR pageSettingsPath)
    : CVelBaseDialog(kWorkManDialogId, pParent),
      m_pageSettings(pageSettingsPath),
      m_store(windowTabPath != nullptr && windowTabPath[0] != '\0' ? CString(windowTabPath) : GetWindowTabIniPath(),
              m_pageSettings)
{
    askWorkspaceName = [this](const CStringArray& used) {
        return ShowPublicInputDialog(this, "请输入名称...", "工作区名称：", "", &used);
    };
    confirm = [this](const CString& question) {
        return ::MessageBoxA(m_hWnd, question, "设置/打开工作区...", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    };
    trackMenu = [this](HMENU menu) {
        POINT cursor = {};
        ::GetCursorPos(&cursor);
        return TrackVelMenuPopup(this, menu, cursor.x, cursor.y, TPM_RETURNCMD | TPM_LEFTALIGN);
    };
}

BOOL CWorkMan::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_workspaces.Attach(::GetDlgItem(m_hWnd, kWorkspaceList));
    m_pages.Attach(::GetDlgItem(m_hWnd, kPageList));
    if (m_images.GetSafeHandle() == nullptr)
        m_images.Create(kWorkManImagesId, 16, 1, RGB(192, 192, 192));
    for (CListCtrl* list : {&m_workspaces, &m_pages}) {
        list->SetImageList(&m_images, LVSIL_SMALL);
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        CRect client;
        list->GetClientRect(&client);
        list->InsertColumn(0, "标题列表", LVCFMT_LEFT, client.Width());
    }
    const CString current = GetCurrentTabGroup();
    int selected = -1;
    for (const CString& name : m_store.Workspaces()) {
        const int item = m_workspaces.InsertItem(m_workspaces.GetItemCount(), name, kWorkspaceImage);
        if (selected < 0 && !current.IsEmpty() && name.CompareNoCase(current) == 0)
            selected = item;
    }
    if (selected >= 0)
        SelectItem(m_workspaces, selected);
    else if (current.IsEmpty() && m_workspaces.GetItemCount() > 0)
        ShowPages(m_workspaces.GetItemText(0, 0));
    return TRUE;
}

int CWorkMan::Selected(const CListCtrl& list)
{
    return static_cast<int>(::SendMessageA(list.m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void CWorkMan::SelectItem(CListCtrl& list, int item)
{
    if (item < 0)
        return;
    list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.SetSelectionMark(item);
    ::SendMessageA(list.m_hWnd, LVM_ENSUREVISIBLE, item, FALSE);
}

void CWorkMan::EditSelectedLabel(CListCtrl& list)
{
    const int item = Selected(list);
    if (item >= 0) {
        list.SetFocus();
        ::SendMessageA(list.m_hWnd, LVM_EDITLABELA, item, 0);
    }
}

CString CWorkMan::SelectedWorkspace() const
{
    const int item = Selected(m_workspaces);
    return item >= 0 ? m_workspaces.GetItemText(item, 0) : CString();
}

void CWorkMan::ShowPages(LPCSTR workspace)
{
    m_pages.DeleteAllItems();
    if (workspace == nullptr || workspace[0] == '\0')
        return;
    int selected = -1;
    for (const WorkspacePage& page : m_store.Pages(workspace, &selected))
        m_pages.InsertItem(m_pages.GetItemCount(), page.title, kPageImage);
    SelectItem(m_pages, selected);
}

void CWorkMan::OnWorkspaceChanged(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(pNotify);
    if ((change->uChanged & LVIF_STATE) != 0 && (change->uNewState & LVIS_SELECTED) != 0 &&
        (change->uOldState & LVIS_SELECTED) == 0)
        ShowPages(m_workspaces.GetItemText(change->iItem, 0));
    *pResult = 0;
}

void CWorkMan::OnBeginLabelEdit(NMHDR*, LRESULT* pResult) { *pResult = 0; }

void CWorkMan::OnWorkspaceLabelEdited(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* edit = reinterpret_cast<const NMLVDISPINFOA*>(pNotify);
    if (edit->item.pszText != nullptr)
        RenameWorkspace(edit->item.iItem, edit->item.pszText);
    *pResult = 0;
}

void CWorkMan::OnPageLabelEdited(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* edit = reinterpret_cast<const NMLVDISPINFOA*>(pNotify);
    if (edit->item.pszText != nullptr)
        RenamePageItem(edit->item.iItem, edit->item.pszText);
    *pResult = 0;
}

void CWorkMan::OnAddWorkspace()
{
    CStringArray used;
    for (const CString& name : m_store.Workspaces())
        used.Add(name);
    const CString name = askWorkspaceName(used);
    // The input dialog refuses empty and used names; names that cannot be sections too.
    if (name.IsEmpty() || !m_store.IsNewWorkspaceName(name) || !m_store.AddWorkspace(name))
        return;
    SelectItem(m_workspaces, m_workspaces.InsertItem(m_workspaces.GetItemCount(), name, kWorkspaceImage));
}

void CWorkMan::OnDeleteWorkspace()
{
    const int item = Selected(m_workspaces);
    if (item < 0)
        return;
    const CString name = m_workspaces.GetItemText(item, 0);
    CString question;
    question.Format("确定删除工作区 [%s] 吗？", static_cast<LPCSTR>(name));
    if (!confirm(question))
        return;
    if (m_store.DeleteWorkspace(name))
        m_workspaces.DeleteItem(item);
}

void CWorkMan::OnRenameWorkspaceButton() { EditSelectedLabel(m_workspaces); }

bool CWorkMan::RenameWorkspace(int item, LPCSTR newName)
{
    if (item < 0 || item >= m_workspaces.GetItemCount() || newName == nullptr)
        return false;
    const CString old = m_workspaces.GetItemText(item, 0);
    if (old.CompareNoCase(newName) == 0)
        return false;
    if (!m_store.IsNewWorkspaceName(newName) || !m_store.RenameWorkspace(old, newName))
        return false;
    m_workspaces.SetItemText(item, 0, newName);
    return true;
}

void CWorkMan::OnAddPage()
{
    const CString workspace = SelectedWorkspace();
    if (workspace.IsEmpty())
        return;
    const std::vector<WorkspaceMenuItem> items = m_store.AddPageMenu();
    if (items.empty())
        return;
    HMENU menu = ::CreatePopupMenu();
    for (const WorkspaceMenuItem& entry : items)
        ::AppendMenuA(menu, MF_STRING | (entry.newColumn ? MF_MENUBARBREAK : 0), entry.command, entry.text);
    const int chosen = trackMenu(menu);
    ::DestroyMenu(menu);
    for (const WorkspaceMenuItem& entry : items) {
        if (entry.command != chosen)
            continue;
        if (!m_store.AddPage(workspace, entry.page))
            return;
        int at = m_pages.GetSelectionMark();
        if (at < 0 || at > m_pages.GetItemCount())
            at = m_pages.GetItemCount();
        SelectItem(m_pages, m_pages.InsertItem(at, entry.page, kPageImage));
        return;
    }
}

void CWorkMan::OnRemovePage()
{
    const CString workspace = SelectedWorkspace();
    const int item = Selected(m_pages);
    if (workspace.IsEmpty() || item < 0)
        return;
    const CString title = m_pages.GetItemText(item, 0);
    CString question;
    question.Format("确定从工作区里删除页面 [%s] 吗？", static_cast<LPCSTR>(title));
    if (!confirm(question))
        return;
    m_pages.DeleteItem(item);
    m_store.RemovePage(workspace, title);
}

void CWorkMan::OnRenamePageButton() { EditSelectedLabel(m_pages); }

bool CWorkMan::RenamePageItem(int item, LPCSTR newName)
{
    const CString workspace = SelectedWorkspace();
    if (workspace.IsEmpty() || item < 0 || item >= m_pages.GetItemCount() || newName == nullptr)
        return false;
    const CString old = m_pages.GetItemText(item, 0);
    if (old.CompareNoCase(newName) == 0 || !m_store.RenamePage(workspace, old, newName))
        return false;
    m_pages.SetItemText(item, 0, newName);
    return true;
}

void CWorkMan::OnOpen()
{
    const CString workspace = SelectedWorkspace();
    if (CTabManagerWnd* tabs = GetTabManagerWnd(); tabs != nullptr && !workspace.IsEmpty())
        tabs->LoadGroup(workspace, TRUE);
    EndDialog(IDOK);
}
