#include "tickdesk/settings/DlgShowFields.h"
#include <cstdlib>
#include <vector>
#include "chartlib/settings/TemplateSettings.h"
#include "platform/classlib/StringArray.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnGroup.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/settings/DlgColumnFormat.h"
#include "tickdesk/settings/LeadingFieldColumns.h"
#include "tickdesk/settings/NewTabDlg.h"
#include "tickdesk/settings/TemplateListSave.h"
#include "tickdesk/tools/PublicInputDialog.h"

IMPLEMENT_DYNAMIC(CDlgShowFields, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgShowFields, CVelBaseDialog)
    ON_BN_CLICKED(CDlgShowFields::kAdd, OnAdd)
    ON_BN_CLICKED(CDlgShowFields::kAddAll, OnAddAll)
    ON_BN_CLICKED(CDlgShowFields::kRemove, OnRemove)
    ON_BN_CLICKED(CDlgShowFields::kRemoveAll, OnRemoveAll)
    ON_BN_CLICKED(CDlgShowFields::kUp, OnUp)
    ON_BN_CLICKED(CDlgShowFields::kDown, OnDown)
    ON_BN_CLICKED(CDlgShowFields::kSave, OnSave)
    ON_BN_CLICKED(CDlgShowFields::kSaveAs, OnSaveAs)
    ON_BN_CLICKED(CDlgShowFields::kDelete, OnDelete)
    ON_BN_CLICKED(CDlgShowFields::kColumnProperties, OnColumnProperties)
    ON_CBN_SELCHANGE(CDlgShowFields::kSourceCombo, OnSourceChange)
    ON_CBN_SELCHANGE(CDlgShowFields::kGroupCombo, OnGroupChange)
END_MESSAGE_MAP()

namespace {
constexpr char kQuoteFields[] = "股票行情字段";

CString ListText(const CListBox& list, int row)
{
    const LRESULT length = ::SendMessageA(list.m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length <= 0 || length >= 256)
        return CString();
    char text[256] = "";
    ::SendMessageA(list.m_hWnd, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return CString(text);
}

int ListId(const CListBox& list, int row) { return static_cast<int>(list.GetItemData(row)); }

int Append(CListBox& list, LPCSTR text, int id)
{
    const int at = list.AddString(text);
    if (at >= 0)
        list.SetItemData(at, static_cast<DWORD_PTR>(id));
    return at;
}

void Replace(CListBox& list, int row, LPCSTR text, int id)
{
    list.DeleteString(static_cast<UINT>(row));
    list.InsertString(row, text);
    list.SetItemData(row, static_cast<DWORD_PTR>(id));
}

CString WithoutMarker(CString text)
{
    if (!text.IsEmpty() && text[text.GetLength() - 1] == CDlgShowFields::kMarker)
        text = text.Left(text.GetLength() - 1);
    return text;
}

// The entry beginning with text, as LB_FINDSTRING finds it; -1 when none.
int FindPrefix(const CListBox& list, LPCSTR text)
{
    const LRESULT at = ::SendMessageA(list.m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    return at == LB_ERR ? -1 : static_cast<int>(at);
}

CString ComboText(HWND dialog, UINT id)
{
    const LRESULT at = ::SendDlgItemMessageA(dialog, static_cast<int>(id), CB_GETCURSEL, 0, 0);
    if (at < 0)
        return CString();
    char text[256] = "";
    if (::SendDlgItemMessageA(dialog, static_cast<int>(id), CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0) >= 255)
        return CString();
    ::SendDlgItemMessageA(dialog, static_cast<int>(id), CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return CString(text);
}
}  // namespace

CDlgShowFields::CDlgShowFields(CWnd* pOwner, UINT nTemplate)
    : CVelBaseDialog(nTemplate, pOwner), m_pOwner(pOwner), m_nTemplate(nTemplate)
{
}

bool CDlgShowFields::IsSystemGroup(const CString& name) { return name == "股票" || name == "期货" || name == "财务"; }

bool CDlgShowFields::IsGroupName(const CString& name)
{
    return !name.IsEmpty() && CNewTabDlg::IsSectionName(name) && name.Find('=') < 0;
}

CString CDlgShowFields::SourceName() const { return ComboText(m_hWnd, kSourceCombo); }
CString CDlgShowFields::GroupName() const { return ComboText(m_hWnd, kGroupCombo); }

BOOL CDlgShowFields::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_available.SubclassDlgItem(kAvailable, this);
    m_chosen.SubclassDlgItem(kChosen, this);
    for (const ColumnGroupName& group : GetColumnGroupNames())
        if (group.kind != kColumnGroupInternal && group.name.CompareNoCase("明细表") != 0)
            ::SendDlgItemMessageA(m_hWnd, kSourceCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(group.name)));
    ::SendDlgItemMessageA(m_hWnd, kSourceCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kQuoteFields));
    CStringArray names;
    LoadTemplateNames(names, kTemplateColumnGroup);
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        ::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(names[i])));
    FillColumnGroup(kQuoteFields);
    if (!m_strCurrentGroup.IsEmpty()) {
        const LRESULT at = ::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strCurrentGroup)));
        if (at >= 0)
            ::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    OnGroupChange();
    return TRUE;
}

int CDlgShowFields::FillFieldGroup(LPCSTR name)
{
    m_chosen.ResetContent();
    CPtrArray lines;
    LoadTemplateByName(name, kTemplateColumnGroup, &lines);
    for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
        const auto* fields = static_cast<const CStringArray*>(lines[i]);
        if (fields == nullptr || fields->GetSize() < 1)
            continue;
        const long id = std::strtol((*fields)[0], nullptr, 10);
        if (id > 0 && id <= 0xFFFF && GetColProperty(static_cast<int>(id)) != nullptr)
            Append(m_chosen, GetColumnName(static_cast<int>(id)), static_cast<int>(id));
    }
    FreeTemplateLines(lines);
    m_chosen.SetCurSel(0);
    return m_chosen.GetCount();
}

int CDlgShowFields::FillColumnGroup(LPCSTR name)
{
    m_available.ResetContent();
    const ColumnGroup* group = name != nullptr && name[0] != '\0' ? FindColumnGroup(name) : nullptr;
    if (group == nullptr)
        return 0;
    for (uint16_t id : group->Order()) {
        if (group->Lookup(id) == nullptr)
            continue;
        CString text = GetColumnName(id);
        if (FindPrefix(m_chosen, text) >= 0)
            text += kMarker;
        Append(m_available, text, id);
    }
    m_available.SetCurSel(0);
    return m_available.GetCount();
}

bool CDlgShowFields::AddSelected()
{
    const int row = m_available.GetCurSel();
    if (row < 0)
        return false;
    const int id = ListId(m_available, row);
    const CString text = WithoutMarker(ListText(m_available, row));
    Replace(m_available, row, text + kMarker, id);
    m_available.SetCurSel(row + 1 < m_available.GetCount() ? row + 1 : row);
    int at = FindPrefix(m_chosen, text);
    if (at < 0)
        at = Append(m_chosen, text, id);
    m_chosen.SetCurSel(at);
    return true;
}

void CDlgShowFields::OnAdd() { AddSelected(); }

void CDlgShowFields::OnAddAll()
{
    const int previous = m_available.GetCurSel();
    for (int row = 0; row < m_available.GetCount(); ++row) {
        m_available.SetCurSel(row);
        if (!AddSelected())
            break;
    }
    m_available.SetCurSel(previous >= 0 ? previous : 0);
}

void CDlgShowFields::OnRemove()
{
    const int row = m_chosen.GetCurSel();
    if (row < 0)
        return;
    const CString text = ListText(m_chosen, row);
    const int id = ListId(m_chosen, row);
    m_chosen.DeleteString(static_cast<UINT>(row));
    // The entry after the old successor, else the one before.
    m_chosen.SetCurSel(row + 1 < m_chosen.GetCount() ? row + 1 : row - 1);
    const int at = FindPrefix(m_available, text);
    if (at >= 0) {
        Replace(m_available, at, text, id);
        m_available.SetCurSel(at);
    }
}

void CDlgShowFields::OnRemoveAll()
{
    if (m_chosen.GetCount() == 0)
        return;
    m_chosen.ResetContent();
    FillColumnGroup(SourceName());
    const CString group = GroupName();
    if (!group.IsEmpty() && !(m_nTemplate == kFieldsTemplate && IsSystemGroup(group)))
        SaveTemplateFromList(group, nullptr, kTemplateColumnGroup);
}

void CDlgShowFields::Move(int step)
{
    const int row = m_chosen.GetCurSel();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= m_chosen.GetCount())
        return;
    const CString text = ListText(m_chosen, row), otherText = ListText(m_chosen, other);
    const int id = ListId(m_chosen, row), otherId = ListId(m_chosen, other);
    Replace(m_chosen, row, otherText, otherId);
    Replace(m_chosen, other, text, id);
    m_chosen.SetCurSel(other);
}

void CDlgShowFields::OnUp() { Move(-1); }
void CDlgShowFields::OnDown() { Move(1); }

void CDlgShowFields::OnDragListDblClk(COwnerDrawDragListBox* pList, const char*)
{
    if (pList == &m_available)
        OnAdd();
    else if (pList == &m_chosen)
        OnRemove();
}

void CDlgShowFields::OnSourceChange() { FillColumnGroup(SourceName()); }

void CDlgShowFields::OnGroupChange()
{
    if (m_nTemplate != kFieldsTemplate)
        return;
    const CString group = GroupName();
    if (!group.IsEmpty()) {
        FillFieldGroup(group);
        FillColumnGroup(SourceName());
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, kDelete), !group.IsEmpty() && !IsSystemGroup(group));
    ::EnableWindow(::GetDlgItem(m_hWnd, kSave), !group.IsEmpty());
}

void CDlgShowFields::OnSave() { SaveGroup(); }

bool CDlgShowFields::SaveGroup()
{
    char text[256] = "";
    ::GetDlgItemTextA(m_hWnd, kGroupCombo, text, sizeof text);
    const CString group(text);
    if (!IsGroupName(group))
        return false;
    if (m_nTemplate == kFieldsTemplate && IsSystemGroup(group) && m_chosen.GetCount() == 0)
        return false;
    SaveTemplateFromList(group, &m_chosen, kTemplateColumnGroup);
    m_strSavedGroup = group;
    return true;
}

bool CDlgShowFields::OrderChosenLeadingColumns()
{
    std::vector<FieldEntry> entries;
    for (int row = 0; row < m_chosen.GetCount(); ++row)
        entries.push_back({ListText(m_chosen, row), ListId(m_chosen, row)});
    if (!OrderLeadingColumns(entries, FindColumnGroup(kQuoteFields)))
        return false;
    m_chosen.ResetContent();
    for (const FieldEntry& entry : entries)
        Append(m_chosen, entry.text, entry.id);
    m_chosen.SetCurSel(0);
    return true;
}

void CDlgShowFields::OnSaveAs()
{
    if (!OrderChosenLeadingColumns())
        return;
    CString name = ShowPublicInputDialog(this, "字段分组另存为...", "输入字段分组名称:", "", nullptr, 0, [](const CString& typed) {
        return IsGroupName(typed) ? CString() : CString("字段分组名称不能含有 [ ] = 或换行");
    });
    if (!IsGroupName(name))
        return;
    // An existing group of that name in any case is overwritten under its own spelling.
    LRESULT at = CB_ERR;
    const LRESULT count = ::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count && at == CB_ERR; ++i) {
        char entry[256] = "";
        if (::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= 255)
            continue;
        ::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
        if (name.CompareNoCase(entry) == 0) {
            at = i;
            name = entry;
        }
    }
    if (at == CB_ERR)
        at = ::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
    ::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SaveTemplateFromList(name, &m_chosen, kTemplateColumnGroup);
    m_strSavedGroup = name;
    OnGroupChange();
}

void CDlgShowFields::OnDelete()
{
    const LRESULT at = ::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_GETCURSEL, 0, 0);
    const CString group = GroupName();
    if (at < 0 || group.IsEmpty() || IsSystemGroup(group))
        return;
    CString question;
    question.Format("您确定删除命名为:\"%s\"的字段分组吗？", static_cast<LPCSTR>(group));
    if (::MessageBoxA(m_hWnd, question, "提示", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    ::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_DELETESTRING, static_cast<WPARAM>(at), 0);
    ::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_SETCURSEL, static_cast<WPARAM>(at > 0 ? at - 1 : 0), 0);
    // Saved empty: the group's section goes from TableColGroup.cfg.
    SaveTemplateFromList(group, nullptr, kTemplateColumnGroup);
    if (m_strSavedGroup.CompareNoCase(group) == 0)
        m_strSavedGroup.Empty();
    OnGroupChange();
}

void CDlgShowFields::OnColumnProperties()
{
    const int row = m_available.GetCurSel();
    if (row < 0)
        return;
    CDlgColumnFormat format(this);
    format.m_strSource = SourceName();
    format.m_strField = WithoutMarker(ListText(m_available, row));
    if (format.DoModal() != IDOK)
        return;
    OnSourceChange();
    OnGroupChange();
}

void CDlgShowFields::OnOK()
{
    if (m_nTemplate == kFieldsTemplate) {
        if (IsSystemGroup(GroupName()) && m_chosen.GetCount() == 0) {
            ::MessageBoxA(m_hWnd, "系统字段分组不允许为空！", "错误", MB_OK | MB_ICONWARNING);
            return;
        }
        SaveGroup();
    }
    EndDialog(IDOK);
}

INT_PTR RunGridFieldsDialog(CWnd* pFrame, CString& group)
{
    CDlgShowFields dialog(pFrame, CDlgShowFields::kFieldsTemplate);
    dialog.m_strCurrentGroup = group;
    const INT_PTR result = dialog.DoModal();
    group = result == IDOK ? dialog.m_strSavedGroup : CString();
    return result;
}
