/*
 * Edits the format of report columns, either for one column or for all listed columns at once. The
 * field list is filled from a column group or from the columns handed in by a grid; each row
 * points at a record in m_rows that carries the column id. LoadField turns the dictionary entry of
 * the selected id into a ColumnFormatState and shows it, and SaveRow goes the other way and writes
 * the column's line. The controls are the only place where unsaved values live, so a row must be
 * saved before another is loaded.
 */
#include "tickdesk/settings/DlgColumnFormat.h"
#include "chartlib/settings/PublicData.h"
#include "tickdesk/grid/ColumnDictionary.h"
#include "tickdesk/grid/ColumnGroup.h"
#include "tickdesk/grid/ColumnProperty.h"
#include "tickdesk/grid/ColumnPropertyFile.h"

IMPLEMENT_DYNAMIC(CDlgColumnFormat, CVelBaseDialog)

BEGIN_MESSAGE_MAP(CDlgColumnFormat, CVelBaseDialog)
    ON_LBN_SELCHANGE(CDlgColumnFormat::kFieldList, OnFieldChange)
    ON_EN_CHANGE(CDlgColumnFormat::kTextEdit, OnTextChange)
    ON_CBN_SELCHANGE(CDlgColumnFormat::kTypeCombo, OnTypeChange)
    ON_CBN_SELCHANGE(CDlgColumnFormat::kSourceCombo, OnSourceChange)
    ON_BN_CLICKED(CDlgColumnFormat::kAllFields, OnAllFields)
END_MESSAGE_MAP()

CDlgColumnFormat::CDlgColumnFormat(CWnd* pParent) : CVelBaseDialog(kTemplate, pParent) {}

namespace {
// Message shorthand for controls that have no wrapper object here.
LRESULT Send(HWND dialog, UINT id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return ::SendDlgItemMessageA(dialog, static_cast<int>(id), message, wParam, lParam);
}

CString ItemText(HWND dialog, UINT id)
{
    // Holds at most 255 bytes plus the terminator; longer text is cut there.
    char text[256] = "";
    ::GetDlgItemTextA(dialog, static_cast<int>(id), text, sizeof text);
    return CString(text);
}

void Check(HWND dialog, UINT id, bool on) { ::CheckDlgButton(dialog, static_cast<int>(id), on ? BST_CHECKED : BST_UNCHECKED); }
bool Checked(HWND dialog, UINT id) { return ::IsDlgButtonChecked(dialog, static_cast<int>(id)) == BST_CHECKED; }
void Enable(HWND dialog, UINT id, bool on) { ::EnableWindow(::GetDlgItem(dialog, static_cast<int>(id)), on ? TRUE : FALSE); }
}  // namespace

BOOL CDlgColumnFormat::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    m_fields.SubclassDlgItem(kFieldList, this);
    // The list reports the row being left to CommitDragListRow, which stores what the controls
    // still show for it.
    m_fields.m_nKind = COwnerDrawDragListBox::kCommitOnLeave;
    m_colour.Attach(kColourCombo, this);
    FillColours();
    for (const char* name : kFormatTypeNames)
        Send(m_hWnd, kTypeCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    for (const char* name : kFormatDecorationNames)
        Send(m_hWnd, kDecorationCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    int filled;
    // With columns handed in the list is fixed and the source combo is of no use. Otherwise the
    // combo offers every group that is not internal.
    if (m_pColumns != nullptr) {
        Enable(m_hWnd, kSourceCombo, false);
        filled = FillFromColumns(m_strField);
    } else {
        Enable(m_hWnd, kSourceCombo, true);
        for (const ColumnGroupName& group : GetColumnGroupNames())
            if (group.kind != kColumnGroupInternal)
                Send(m_hWnd, kSourceCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(group.name)));
        const LRESULT at = Send(m_hWnd, kSourceCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strSource)));
        // CB_FINDSTRINGEXACT gives -1 for an unknown or missing source, and the first group is
        // taken instead.
        Send(m_hWnd, kSourceCombo, CB_SETCURSEL, at >= 0 ? static_cast<WPARAM>(at) : 0);
        filled = FillFromGroup(ItemText(m_hWnd, kSourceCombo), m_strField);
    }
    // Selecting a row by code raises no LBN_SELCHANGE, so the first load is done by hand.
    if (filled > 0)
        LoadField();
    return TRUE;
}

void CDlgColumnFormat::FillColours()
{
    // This entry must stay at index 0 with no colour item behind it: ShowState falls back to index
    // 0 and starts its search at 1, and ReadState turns the missing item into id -1.
    m_colour.AddEntry(-1, "自动", nullptr);
    ColorItemArray& colours = GetPublicData()->GetColorList();
    for (INT_PTR i = 0; i < colours.GetSize(); ++i)
        if (ColorItem* item = colours.GetAt(i))
            m_colour.AddEntry(static_cast<int32_t>(item->color), item->name, item);
}

// The rows go first, because their item data points into m_rows.
void CDlgColumnFormat::ClearFields()
{
    m_fields.ResetContent();
    m_rows.clear();
}

// The record is stored before the row is added, and the row keeps its address. Adding to a
// std::list does not move earlier elements, so those addresses stay valid while the list grows.
int CDlgColumnFormat::AddField(LPCSTR text, int id)
{
    m_rows.push_back({id, CString(text)});
    const int at = m_fields.AddString(text);
    if (at >= 0)
        m_fields.SetItemDataPtr(at, &m_rows.back());
    return at;
}

void CDlgColumnFormat::SelectField(LPCSTR name)
{
    LRESULT at = 0;
    // The search wants the whole text but ignores case. A null, empty or unknown name selects the
    // first row.
    if (name != nullptr && name[0] != '\0')
        at = ::SendMessageA(m_fields.m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    m_fields.SetCurSel(at >= 0 ? static_cast<int>(at) : 0);
}

int CDlgColumnFormat::FillFromGroup(LPCSTR name, LPCSTR select)
{
    ClearFields();
    const ColumnGroup* group = name != nullptr && name[0] != '\0' ? FindColumnGroup(name) : nullptr;
    if (group == nullptr)
        return 0;
    // Keeps the group's own order and passes over ids that the group cannot look up or that have
    // no property record, since such a row could be neither loaded nor saved.
    for (uint16_t id : group->Order())
        if (group->Lookup(id) != nullptr && GetColProperty(id) != nullptr)
            AddField(GetColumnName(id), id);
    SelectField(select);
    return m_fields.GetCount();
}

int CDlgColumnFormat::FillFromColumns(LPCSTR select)
{
    ClearFields();
    for (const GridColumnEntry& column : *m_pColumns)
        if (GetColProperty(column.id) != nullptr)
            AddField(column.name, column.id);
    // The rows carry the names the grid handed over, so the field to select has to be given in the
    // same wording.
    SelectField(select);
    return m_fields.GetCount();
}

int CDlgColumnFormat::FieldCount() const { return m_fields.GetSafeHwnd() != NULL ? m_fields.GetCount() : 0; }

int CDlgColumnFormat::FieldId(int row) const
{
    if (row < 0 || row >= FieldCount())
        return -1;
    const auto* record = static_cast<const DragListRecord*>(m_fields.GetItemDataPtr(row));
    // The list box answers LB_ERR, which is -1, when it cannot give item data; read as a pointer
    // that is not null, so it needs its own test.
    return record != nullptr && record != reinterpret_cast<void*>(-1) ? record->value : -1;
}

CString CDlgColumnFormat::FieldText(int row) const
{
    if (row < 0 || row >= FieldCount())
        return CString();
    const auto* record = static_cast<const DragListRecord*>(m_fields.GetItemDataPtr(row));
    return record != nullptr && record != reinterpret_cast<void*>(-1) ? record->text : CString();
}

bool CDlgColumnFormat::AllFieldsMode() const { return Checked(m_hWnd, kAllFields); }

// Returns the offset of the checked button from the first id, or -1 when none is checked. With
// first 10025 and 10026 checked, the result is 1.
int CDlgColumnFormat::RadioIndex(UINT first, int count) const
{
    for (int i = 0; i < count; ++i)
        if (Checked(m_hWnd, first + static_cast<UINT>(i)))
            return i;
    return -1;
}

// An index of -1 matches no button and clears the whole group.
void CDlgColumnFormat::SetRadioIndex(UINT first, int count, int index)
{
    for (int i = 0; i < count; ++i)
        Check(m_hWnd, first + static_cast<UINT>(i), i == index);
}

void CDlgColumnFormat::ShowState(const ColumnFormatState& state)
{
    // Setting the text raises EN_CHANGE at once. Without this flag OnTextChange would take the
    // loaded text for typing and rebuild the row.
    m_loading = true;
    ::SetDlgItemTextA(m_hWnd, kTextEdit, state.text);
    Send(m_hWnd, kTypeCombo, CB_SETCURSEL, static_cast<WPARAM>(state.typeIndex));
    Send(m_hWnd, kDecorationCombo, CB_SETCURSEL, static_cast<WPARAM>(state.decorationIndex));
    Check(m_hWnd, kSameColour, state.sameColour);
    Check(m_hWnd, kFixed, state.fixed);
    Check(m_hWnd, kAbsoluteSort, state.absoluteSort);
    Enable(m_hWnd, kAbsoluteSort, state.absoluteSortEnabled);
    SetRadioIndex(kWidthModeFirst, 2, state.widthMode);
    ::SetDlgItemTextA(m_hWnd, kWidthEdit, state.width);
    SetRadioIndex(kColumnLeft, 3, state.columnAlign);
    SetRadioIndex(kTextLeft, 3, state.textAlign);
    // Three outcomes: no colour chosen leaves the combo without a selection, id -1 selects the
    // automatic entry, and an id that no entry carries ends at the automatic entry too.
    if (!state.colourChosen) {
        m_colour.SetCurSel(-1);
    } else {
        int chosen = 0;
        for (int i = 1; state.colourId != -1 && i < m_colour.GetCount(); ++i) {
            const LineSampleEntry* entry = m_colour.GetEntry(i);
            if (entry != nullptr && entry->colour != nullptr && entry->colour->id == state.colourId) {
                chosen = i;
                break;
            }
        }
        m_colour.SetCurSel(chosen);
    }
    m_loading = false;
}

ColumnFormatState CDlgColumnFormat::ReadState() const
{
    ColumnFormatState state;
    state.text = ItemText(m_hWnd, kTextEdit);
    state.typeIndex = static_cast<int>(Send(m_hWnd, kTypeCombo, CB_GETCURSEL));
    state.decorationIndex = static_cast<int>(Send(m_hWnd, kDecorationCombo, CB_GETCURSEL));
    state.sameColour = Checked(m_hWnd, kSameColour);
    state.fixed = Checked(m_hWnd, kFixed);
    state.absoluteSort = Checked(m_hWnd, kAbsoluteSort);
    state.widthMode = RadioIndex(kWidthModeFirst, 2);
    state.width = ItemText(m_hWnd, kWidthEdit);
    state.columnAlign = RadioIndex(kColumnLeft, 3);
    state.textAlign = RadioIndex(kTextLeft, 3);
    const LineSampleEntry* entry = m_colour.GetEntry(m_colour.GetCurSel());
    // Keeps "nothing selected" apart from "automatic": both give colourId -1, but only the second
    // sets colourChosen.
    state.colourChosen = entry != nullptr;
    state.colourId = entry != nullptr && entry->colour != nullptr ? entry->colour->id : -1;
    return state;
}

void CDlgColumnFormat::LoadField()
{
    const bool all = AllFieldsMode();
    // The heading text belongs to a single column, so it cannot be edited for all of them
    // together.
    Enable(m_hWnd, kTextEdit, !all);
    Enable(m_hWnd, kSourceCombo, !all && m_pColumns == nullptr);
    if (all) {
        // No single column stands for all, so the controls start from an empty state.
        ColumnFormatState cleared;
        cleared.absoluteSortEnabled = true;
        ShowState(cleared);
        return;
    }
    const ColumnProperty* record = GetColProperty(FieldId(m_fields.GetCurSel()));
    if (record == nullptr)
        return;
    ColumnFormatState state = LoadColumnFormat(*record);
    ShowState(state);
}

// Stores what the controls show, whichever row is passed. The caller must therefore pass the row
// on display, or every row in all-fields mode. The dictionary record is changed in place first,
// and the line is then written from it.
void CDlgColumnFormat::SaveRow(int row)
{
    const int id = FieldId(row);
    ColumnProperty* record = id >= 0 ? GetColProperty(id) : nullptr;
    if (record == nullptr)
        return;
    StoreColumnFormat(ReadState(), *record, AllFieldsMode());
    WriteColumnLine(static_cast<uint16_t>(id), record);
}

void CDlgColumnFormat::SaveFields()
{
    if (AllFieldsMode()) {
        for (int row = 0; row < FieldCount(); ++row)
            SaveRow(row);
        return;
    }
    SaveRow(m_fields.GetCurSel());
}

void CDlgColumnFormat::CommitDragListRow(COwnerDrawDragListBox*, int nRow)
{
    // In all-fields mode the controls describe no single row; SaveFields does the storing there.
    if (!AllFieldsMode())
        SaveRow(nRow);
}

void CDlgColumnFormat::OnFieldChange() { LoadField(); }

void CDlgColumnFormat::OnTextChange()
{
    if (m_loading || AllFieldsMode())
        return;
    const int row = m_fields.GetCurSel();
    auto* record = row >= 0 ? static_cast<DragListRecord*>(m_fields.GetItemDataPtr(row)) : nullptr;
    if (record == nullptr || record == reinterpret_cast<void*>(-1))
        return;
    record->text = ItemText(m_hWnd, kTextEdit);
    // A list box cannot change the text of a row, so the row is replaced. InsertString keeps its
    // position even in a sorted list. The record belongs to m_rows and outlives the deletion, but
    // the new row starts without item data or selection, so both are set again.
    m_fields.DeleteString(static_cast<UINT>(row));
    m_fields.InsertString(row, record->text);
    m_fields.SetItemDataPtr(row, record);
    m_fields.SetCurSel(row);
}

void CDlgColumnFormat::OnTypeChange()
{
    // Follows the type while the user is choosing; ShowState sets the same control from the loaded
    // state.
    const int type = static_cast<int>(Send(m_hWnd, kTypeCombo, CB_GETCURSEL));
    Enable(m_hWnd, kAbsoluteSort, TypeAllowsAbsoluteSort(type));
}

void CDlgColumnFormat::OnSourceChange()
{
    // Must run before the list is refilled, since that drops the ids the edits belong to.
    SaveFields();
    if (FillFromGroup(ItemText(m_hWnd, kSourceCombo), nullptr) > 0)
        LoadField();
}

// The two buttons change their wording with the mode because OnOK then saves without closing.
void CDlgColumnFormat::OnAllFields()
{
    const bool all = AllFieldsMode();
    m_fields.EnableWindow(all ? FALSE : TRUE);
    ::SetDlgItemTextA(m_hWnd, IDOK, all ? "保存" : "确定");
    ::SetDlgItemTextA(m_hWnd, IDCANCEL, all ? "关闭" : "取消");
    LoadField();
}

void CDlgColumnFormat::OnOK()
{
    SaveFields();
    // Staying open lets the user store one format and go on; the dialog is then left through
    // OnCancel.
    if (AllFieldsMode())
        return;
    EndDialog(IDOK);
}

void CDlgColumnFormat::OnCancel()
{
    // In all-fields mode leaving stores the controls as well. In single mode only the row on
    // display loses its edits; rows committed earlier are already written.
    if (AllFieldsMode())
        SaveFields();
    EndDialog(IDCANCEL);
}

INT_PTR RunGridColumnFormat(CWnd* pParent, const std::vector<GridColumnEntry>& columns, LPCSTR field)
{
    CDlgColumnFormat dialog(pParent);
    // Only the address is kept, so the vector must live until DoModal returns.
    dialog.m_pColumns = &columns;
    dialog.m_strField = field != nullptr ? field : "";
    return dialog.DoModal();
}
