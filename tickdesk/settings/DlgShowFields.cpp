#include "tickdesk/settings/DlgShowFields.h"
#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>
#include "chartlib/settings/TemplateSettings.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/pages/ZqSplitViewBase.h"
#include "tickdesk/pageviews/PageSettings.h"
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
    ON_LBN_SELCHANGE(CDlgShowFields::kChosen, OnChosenChange)
    ON_BN_CLICKED(CDlgShowFields::kAxisX, OnAxisSwitch)
    ON_BN_CLICKED(CDlgShowFields::kAxisY, OnAxisSwitch)
END_MESSAGE_MAP()

namespace {
constexpr char kQuoteFields[] = "股票行情字段";
// The star chart offers these sources only, and none of the columns below.
constexpr const char* kAxisSources[] = {"股票行情字段", "股票扩展行情", "股本数据", "财务数据"};
constexpr int kNoAxisColumns[] = {10047, 10058, 10068, 10073, 10074, 10075, 10125};
constexpr int kNameLimit = 31;

bool IsAxisSource(const CString& name)
{
    for (const char* source : kAxisSources)
        if (name == source)
            return true;
    return false;
}

bool IsNoAxisColumn(int id) { return std::find(std::begin(kNoAxisColumns), std::end(kNoAxisColumns), id) != std::end(kNoAxisColumns); }

const char* ProfileFile()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_pszProfileName : nullptr;
}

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
DWORD_PTR ListData(const CListBox& list, int row) { return list.GetItemData(row); }

int Append(CListBox& list, LPCSTR text, DWORD_PTR data)
{
    const int at = list.AddString(text);
    if (at >= 0)
        list.SetItemData(at, data);
    return at;
}

void Replace(CListBox& list, int row, LPCSTR text, DWORD_PTR data)
{
    list.DeleteString(static_cast<UINT>(row));
    list.InsertString(row, text);
    list.SetItemData(row, data);
}

CString ItemText(HWND dialog, UINT id)
{
    char text[64] = "";
    ::GetDlgItemTextA(dialog, static_cast<int>(id), text, sizeof text);
    return CString(text);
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

CZqSplitViewBase* CDlgShowFields::OwnerUnit() const
{
    HWND owner = m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : NULL;
    CWnd* pWnd = owner != NULL && ::IsWindow(owner) ? CWnd::FromHandlePermanent(owner) : nullptr;
    return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CZqSplitViewBase)) ? static_cast<CZqSplitViewBase*>(pWnd) : nullptr;
}

void CDlgShowFields::FillSources()
{
    for (const ColumnGroupName& group : GetColumnGroupNames()) {
        if (group.kind == kColumnGroupInternal || group.name.CompareNoCase("明细表") == 0)
            continue;
        if (m_nTemplate == kAxesTemplate && !IsAxisSource(group.name))
            continue;
        ::SendDlgItemMessageA(m_hWnd, kSourceCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(group.name)));
    }
    ::SendDlgItemMessageA(m_hWnd, kSourceCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(kQuoteFields));
}

BOOL CDlgShowFields::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_available.SubclassDlgItem(kAvailable, this);
    m_chosen.SubclassDlgItem(kChosen, this);
    if (m_nTemplate == kLinkTemplate) {
        if (CZqSplitViewBase* pUnit = OwnerUnit()) {
            CString caption = m_strCaption;
            if (caption.IsEmpty()) {
                char format[128] = "";
                ::GetWindowTextA(m_hWnd, format, sizeof format);
                caption.Format(format, pUnit->GetUnitTitle().GetString());
            }
            ::SetWindowTextA(m_hWnd, caption);
            FillLinkedPages(pUnit);
        }
        return TRUE;
    }
    FillSources();
    if (m_nTemplate == kFieldsTemplate) {
        CStringArray names;
        LoadTemplateNames(names, kTemplateColumnGroup);
        for (INT_PTR i = 0; i < names.GetSize(); ++i)
            ::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(names[i])));
    }
    ::SendDlgItemMessageA(m_hWnd, kDescendingName, EM_LIMITTEXT, kNameLimit, 0);
    ::SendDlgItemMessageA(m_hWnd, kAscendingName, EM_LIMITTEXT, kNameLimit, 0);
    FillColumnGroup(kQuoteFields);
    if (m_nTemplate == kRankTemplate) {
        FillRankItems();
        FillColumnGroup(kQuoteFields);  // the chosen items marked
    } else if (m_nTemplate == kFieldsTemplate && !m_strCurrentGroup.IsEmpty()) {
        const LRESULT at = ::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strCurrentGroup)));
        if (at >= 0)
            ::SendDlgItemMessageA(m_hWnd, kGroupCombo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    }
    OnGroupChange();
    OnChosenChange();
    if (m_nTemplate == kAxesTemplate)
        OnAxisSwitch();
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
        if (group->Lookup(id) == nullptr || (m_nTemplate == kAxesTemplate && IsNoAxisColumn(id)))
            continue;
        CString text = GetColumnName(id);
        if (FindPrefix(m_chosen, text) >= 0)
            text += kMarker;
        Append(m_available, text, id);
    }
    m_available.SetCurSel(0);
    return m_available.GetCount();
}

int CDlgShowFields::FillRankItems()
{
    m_chosen.ResetContent();
    for (const RankItemRecord& item : ReadRankItems(ProfileFile(), &m_rankItems))
        Append(m_chosen, GetColumnName(item.columnId), static_cast<DWORD_PTR>(item.columnId));
    m_chosen.SetCurSel(0);
    return m_chosen.GetCount();
}

int CDlgShowFields::FillLinkedPages(CZqSplitViewBase* pUnit)
{
    m_available.ResetContent();
    m_chosen.ResetContent();
    CString key;
    key.Format("%i", pUnit->GetUnitNumber());
    CStringArray values;
    CPageSettings().GetLinkedViews(key, values);
    // Stored numbers are unit numbers: 16 bits, positive; others name no unit.
    std::set<int> linked;
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        char* end = nullptr;
        const long number = std::strtol(values[i], &end, 10);
        if (end != nullptr && *end == '\0' && number > 0 && number <= 0x7FFF)
            linked.insert(static_cast<int>(number));
    }
    int running = 0;
    for (CZqSplitViewBase* pOther : pUnit->GetOtherUnits()) {
        const CString name = pOther->GetUnitTitle();
        if (name.IsEmpty())
            continue;
        CString text;
        text.Format("%i、%s", ++running, name.GetString());
        const auto data = reinterpret_cast<DWORD_PTR>(pOther);
        Append(m_available, text, data);
        if (linked.count(pOther->GetUnitNumber()) != 0)
            Append(m_chosen, text, data);
    }
    return m_available.GetCount();
}

int CDlgShowFields::FillAxis(const StarAxisIds& ids)
{
    m_chosen.ResetContent();
    for (int id : ids)
        if (id != 0 && GetColProperty(id) != nullptr)
            Append(m_chosen, GetColumnName(id), static_cast<DWORD_PTR>(id));
    m_chosen.SetCurSel(0);
    return m_chosen.GetCount();
}

std::vector<int> CDlgShowFields::ChosenIds() const
{
    std::vector<int> ids;
    for (int row = 0; row < m_chosen.GetCount(); ++row)
        ids.push_back(ListId(m_chosen, row));
    return ids;
}

bool CDlgShowFields::AddSelected()
{
    const int row = m_available.GetCurSel();
    if (row < 0)
        return false;
    if (m_nTemplate == kAxesTemplate && m_chosen.GetCount() >= kMaxAxisFields) {
        ::MessageBoxA(m_hWnd, "已超过可设置选项的最大数目，建议您删除一些不常用的选项", "提示", MB_OK | MB_ICONWARNING);
        return false;
    }
    const DWORD_PTR id = ListData(m_available, row);
    const CString text = WithoutMarker(ListText(m_available, row));
    Replace(m_available, row, text + kMarker, id);
    m_available.SetCurSel(row + 1 < m_available.GetCount() ? row + 1 : row);
    int at = FindPrefix(m_chosen, text);
    if (at < 0)
        at = Append(m_chosen, text, id);
    m_chosen.SetCurSel(at);
    OnChosenChange();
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
    const DWORD_PTR id = ListData(m_chosen, row);
    m_chosen.DeleteString(static_cast<UINT>(row));
    // The entry after the old successor, else the one before.
    m_chosen.SetCurSel(row + 1 < m_chosen.GetCount() ? row + 1 : row - 1);
    const int at = FindPrefix(m_available, text);
    if (at >= 0) {
        Replace(m_available, at, text, id);
        m_available.SetCurSel(at);
    }
    OnChosenChange();
}

void CDlgShowFields::OnRemoveAll()
{
    if (m_chosen.GetCount() == 0)
        return;
    m_chosen.ResetContent();
    if (m_nTemplate == kLinkTemplate) {
        for (int row = 0; row < m_available.GetCount(); ++row)
            Replace(m_available, row, WithoutMarker(ListText(m_available, row)), ListData(m_available, row));
    } else {
        FillColumnGroup(SourceName());
    }
    OnChosenChange();
    if (m_nTemplate != kFieldsTemplate)
        return;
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
    const DWORD_PTR id = ListData(m_chosen, row), otherId = ListData(m_chosen, other);
    Replace(m_chosen, row, otherText, otherId);
    Replace(m_chosen, other, text, id);
    m_chosen.SetCurSel(other);
    OnChosenChange();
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

void CDlgShowFields::StoreShownNames()
{
    if (m_nTemplate != kRankTemplate || m_nShownColumn == 0)
        return;
    // The names belong to the column shown, wherever its entry has moved since.
    RankItemRecord& record = m_rankItems[m_nShownColumn];
    record.columnId = m_nShownColumn;
    RankingMenu::SetCaption(record.descendingCaption, ItemText(m_hWnd, kDescendingName));
    RankingMenu::SetCaption(record.ascendingCaption, ItemText(m_hWnd, kAscendingName));
}

void CDlgShowFields::OnChosenChange()
{
    if (m_nTemplate != kRankTemplate)
        return;
    StoreShownNames();
    ::SetDlgItemTextA(m_hWnd, kDescendingName, "");
    ::SetDlgItemTextA(m_hWnd, kAscendingName, "");
    const int row = m_chosen.GetCurSel();
    m_nShownColumn = row >= 0 ? ListId(m_chosen, row) : 0;
    const auto found = m_rankItems.find(m_nShownColumn);
    if (found == m_rankItems.end())
        return;
    if (found->second.descendingCaption[0] != '\0')
        ::SetDlgItemTextA(m_hWnd, kDescendingName, found->second.descendingCaption);
    if (found->second.ascendingCaption[0] != '\0')
        ::SetDlgItemTextA(m_hWnd, kAscendingName, found->second.ascendingCaption);
}

void CDlgShowFields::StoreShownAxis()
{
    StarAxisIds& ids = m_nAxis == 1 ? m_axes.y : m_axes.x;
    ids.fill(0);
    const std::vector<int> chosen = ChosenIds();
    for (size_t i = 0; i < chosen.size() && i < ids.size(); ++i)
        ids[i] = chosen[i];
}

void CDlgShowFields::OnAxisSwitch()
{
    if (m_nTemplate != kAxesTemplate)
        return;
    const bool x = ::IsDlgButtonChecked(m_hWnd, kAxisX) == BST_CHECKED;
    const bool y = ::IsDlgButtonChecked(m_hWnd, kAxisY) == BST_CHECKED;
    int axis = y ? 1 : 0;
    if (m_nAxis == -1 || (!x && !y)) {
        ::CheckRadioButton(m_hWnd, kAxisX, kAxisY, kAxisX);
        axis = 0;
    }
    if (m_nAxis == -1)
        m_axes = ReadStarAxes(ProfileFile());
    else
        StoreShownAxis();
    m_nAxis = axis;
    FillAxis(axis == 1 ? m_axes.y : m_axes.x);
    FillColumnGroup(SourceName());  // the marks of the side shown
}

bool CDlgShowFields::SaveRankItems()
{
    StoreShownNames();
    for (int row = m_chosen.GetCount() - 1; row >= 0; --row)
        if (IsRankExcludedColumn(ListId(m_chosen, row)))
            m_chosen.DeleteString(static_cast<UINT>(row));
    if (m_chosen.GetCount() > kMaxRankItems) {
        CString message;
        message.Format("自定义排名项目超过最大数(%i项),超过的将自动删除", kMaxRankItems);
        ::MessageBoxA(m_hWnd, message, "提示", MB_OK | MB_ICONWARNING);
    }
    if (!WriteRankRecords(ProfileFile(), BuildRankRecords(ChosenIds(), m_rankItems))) {
        ::MessageBoxA(m_hWnd, "排名菜单项目未能保存，原有设置未改变。", "错误", MB_OK | MB_ICONWARNING);
        return false;
    }
    m_rankItems.clear();
    m_nShownColumn = 0;
    return true;
}

bool CDlgShowFields::SaveLinkedPages()
{
    CZqSplitViewBase* pUnit = OwnerUnit();
    if (pUnit == nullptr)
        return false;
    // Entries hold units: only one that is still a unit of the frame is followed.
    const std::vector<CZqSplitViewBase*> units = pUnit->GetOtherUnits();
    CString value;
    for (int row = 0; row < m_chosen.GetCount(); ++row) {
        auto* pLinked = reinterpret_cast<CZqSplitViewBase*>(ListData(m_chosen, row));
        if (std::find(units.begin(), units.end(), pLinked) == units.end())
            continue;
        CString number;
        number.Format("%i,", pLinked->GetUnitNumber());
        value += number;
    }
    CString key;
    key.Format("%i", pUnit->GetUnitNumber());
    return CPageSettings().SetLinkedViews(key, value) != FALSE;
}

void CDlgShowFields::OnOK()
{
    switch (m_nTemplate) {
    case kFieldsTemplate:
        if (IsSystemGroup(GroupName()) && m_chosen.GetCount() == 0) {
            ::MessageBoxA(m_hWnd, "系统字段分组不允许为空！", "错误", MB_OK | MB_ICONWARNING);
            return;
        }
        SaveGroup();
        break;
    case kAxesTemplate:
        StoreShownAxis();
        if (!WriteStarAxes(ProfileFile(), m_axes)) {
            ::MessageBoxA(m_hWnd, "星空图选项未能保存，原有设置未改变。", "错误", MB_OK | MB_ICONWARNING);
            return;
        }
        break;
    case kRankTemplate:
        if (!SaveRankItems())
            return;
        break;
    case kLinkTemplate:
        // Without a unit there is nothing to link: only Cancel closes.
        if (OwnerUnit() == nullptr)
            return;
        if (!SaveLinkedPages()) {
            ::MessageBoxA(m_hWnd, "关联页面未能保存。", "错误", MB_OK | MB_ICONWARNING);
            return;
        }
        break;
    default:
        break;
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

INT_PTR RunFrameFieldsDialog(CWnd* pFrame, UINT nTemplate)
{
    if (nTemplate != CDlgShowFields::kAxesTemplate && nTemplate != CDlgShowFields::kRankTemplate)
        return IDCANCEL;
    CDlgShowFields dialog(pFrame, nTemplate);
    return dialog.DoModal();
}

int RunLinkSettingsDialog(CZqSplitViewBase* pUnit, const CString& caption)
{
    CDlgShowFields dialog(pUnit, CDlgShowFields::kLinkTemplate);
    dialog.m_strCaption = caption;
    return static_cast<int>(dialog.DoModal());
}
