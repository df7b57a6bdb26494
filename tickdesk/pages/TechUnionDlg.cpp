/*
 * Keeps a list box of indicator lines in step with the combination named in the combo box. Loading
 * turns stored names into lines, each owning a heap item that points at a shared formula, and
 * saving turns the lines back into names in list order. Moves and removals change only the list
 * box until a save, OK or the adding of an indicator writes it out. m_bDefault follows the last
 * loaded or selected name, not what is being typed, and governs which buttons work. List and combo
 * calls that change the selection raise no notification, so handlers refresh the buttons or reload
 * themselves.
 */
#include "tickdesk/pages/TechUnionDlg.h"
#include <utility>
#include "chartlib/settings/SharedFormulaBuild.h"
#include "formula/engine/Expression.h"
#include "formulaui/CalcforgeApi.h"
#include "platform/classlib/TreeCtrl.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "tickdesk/frame/FrameDialogs.h"
#include "tickdesk/globals/SharedTexts.h"
#include "tickdesk/pageviews/FavouriteGroups.h"
#include "tickdesk/pageviews/IndicatorTabStrip.h"
#include "tickdesk/tools/PublicInputDialog.h"
#include "tickdesk/tools/ToolMessageBox.h"

namespace {

constexpr const char kDefaultName[] = "缺省";
constexpr const char kDefaultValue[] = "VOL;MACD";
constexpr const char kFavouriteRoot[] = "我的收藏夹";
constexpr const char kNamePrompt[] = "指标组合名称：";
constexpr const char kSaveAsTitle[] = "指标组合另存为...";
constexpr uint16_t kChooseIndicator = 0x801;
constexpr int kTechnicalIndicator = 1;
constexpr int kFavouriteImage = 5;
constexpr int kMaxNameBytes = 64;

// One chooser shared by every instance of the page, empty until SetIndicatorChooser fills it; an
// empty one sends AddIndicator to the formula library.
CTechUnionDlg::IndicatorChooser& Chooser()
{
    static CTechUnionDlg::IndicatorChooser chooser;
    return chooser;
}

bool IsDefaultName(const CString& name) { return name.CompareNoCase(kDefaultName) == 0; }

CString LineText(CExpression* pExpression)
{
    const CString name = pExpression->GetName();
    const CString full = pExpression->GetDescription();
    // A formula without a description shows its bare name; name "MACD" with description "X" gives
    // "MACD-X". This text is for display only, since saving takes the name from the expression.
    if (full.IsEmpty())
        return name;
    CString text;
    text.Format("%s-%s", name.GetString(), full.GetString());
    return text;
}

HTREEITEM InsertTreeItem(CTreeCtrl& tree, const char* text, int image, HTREEITEM hParent)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    // Both image fields are set to the same index, so an item keeps its icon while selected. The
    // control only reads the text on insertion, which is why the const can be cast away.
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    return tree.InsertItem(&insert);
}

// "我的收藏夹" at the root of the formula tree (made when missing) and the name under it, once.
void FileUnderFavourites(const CString& name)
{
    // The cast yields null both for a missing panel and for one that is not a tree. Filing is then
    // skipped silently, and the save that led here still counts as done.
    auto* pTree = dynamic_cast<CTreeCtrl*>(GetFunctionPanelById(kFormulaTreePanel));
    if (pTree == nullptr || pTree->GetSafeHwnd() == NULL)
        return;
    HTREEITEM hRoot = pTree->GetRootItem();
    while (hRoot != nullptr && pTree->GetItemText(hRoot) != kFavouriteRoot)
        hRoot = pTree->GetNextSiblingItem(hRoot);
    if (hRoot == nullptr)
        hRoot = InsertTreeItem(*pTree, kFavouriteRoot, 0, TVI_ROOT);
    if (hRoot == nullptr)
        return;
    // Names are compared without regard to case, so saving a combination again does not add a
    // second item.
    for (HTREEITEM hChild = pTree->GetChildItem(hRoot); hChild != nullptr; hChild = pTree->GetNextSiblingItem(hChild))
        if (pTree->GetItemText(hChild).CompareNoCase(name) == 0)
            return;
    InsertTreeItem(*pTree, name, kFavouriteImage, hRoot);
}

}  // namespace

IMPLEMENT_DYNCREATE(CTechUnionDlg, CZqPropertyPageBase)

BEGIN_MESSAGE_MAP(CTechUnionDlg, CZqPropertyPageBase)
    ON_CBN_SELCHANGE(10219, OnNameSelected)
    ON_LBN_SELCHANGE(10211, OnListSelected)
    ON_BN_CLICKED(10208, OnMoveUp)
    ON_BN_CLICKED(10209, OnMoveDown)
    ON_BN_CLICKED(10212, OnRemove)
    ON_BN_CLICKED(10210, OnRemoveAll)
    ON_BN_CLICKED(10207, AddIndicator)
    ON_BN_CLICKED(10060, SaveCombination)
    ON_BN_CLICKED(10213, SaveAs)
    ON_BN_CLICKED(10057, DeleteCombination)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTechUnionDlg::CTechUnionDlg() : CZqPropertyPageBase(IDD, static_cast<CZqChildFrame*>(nullptr)) {}

CTechUnionDlg::CTechUnionDlg(CZqChildFrame* pFrame) : CZqPropertyPageBase(IDD, pFrame) {}

CTechUnionDlg::~CTechUnionDlg() = default;

CTechUnionDlg::IndicatorChooser CTechUnionDlg::SetIndicatorChooser(IndicatorChooser chooser)
{
    // Handing back the replaced chooser lets a caller put it back afterwards.
    return std::exchange(Chooser(), std::move(chooser));
}

// Used as the check inside the name prompts and again by OnOK and SaveCombination for typed names.
// The length is in bytes: 64 pass and 65 are refused, and a two-byte character counts as two.
CString CTechUnionDlg::RefusalOfName(const CString& name)
{
    // The name becomes a key of the favourites section: nothing may split the line or section.
    if (name.GetLength() > kMaxNameBytes || name.FindOneOf("=[]\r\n") >= 0)
        return "指标组合名称不能含有“=”、“[”、“]”或换行，且不能超过64个字节";
    return CString();
}

BOOL CTechUnionDlg::OnInitDialog()
{
    CZqPropertyPageBase::OnInitDialog();
    // Both controls must be attached before anything below fills or reads them; until then
    // CurrentName and UpdateListButtons fall back on their null-window checks.
    m_names.SubclassDlgItem(kNameCombo, this);
    m_list.SubclassDlgItem(kIndicatorList, this);
    UpdateListButtons();
    const std::vector<CString> names = LoadFavouriteNames();
    bool hasDefault = false;
    for (const CString& name : names)
        hasDefault = hasDefault || name == kDefaultName;
    if (!hasDefault)
        WriteFavouriteEntry(kDefaultName, kDefaultValue);
    FillFavouriteCombo(&m_names);
    m_names.SetCurSel(0);
    // SetCurSel does not send the selection-change message, so the first combination is loaded by
    // hand.
    LoadCombination();
    return TRUE;
}

void CTechUnionDlg::OnOK()
{
    // An empty name is passed over as well, because SaveCombination would answer it with a name
    // prompt in the middle of closing.
    const CString name = CurrentName();
    // The default combination is not edited here, and a name that cannot be a key is not kept.
    if (!name.IsEmpty() && !IsDefaultName(name) && RefusalOfName(name).IsEmpty())
        SaveCombination();
    CZqPropertyPageBase::OnOK();
}

void CTechUnionDlg::OnDestroy()
{
    // The list box does not own the heap items behind its lines. They are freed here, while the
    // child window still exists and can return their pointers.
    RemoveAllLines();
    CZqPropertyPageBase::OnDestroy();
}

CString CTechUnionDlg::CurrentName() const
{
    CString name;
    if (m_names.GetSafeHwnd() != NULL)
        m_names.GetWindowText(name);
    return name;
}

void CTechUnionDlg::ListedNames(CStringArray& names) const
{
    for (int i = 0; i < m_names.GetCount(); ++i) {
        CString name;
        m_names.GetLBText(i, name);
        names.Add(name);
    }
}

void CTechUnionDlg::AddAndSelect(const CString& name)
{
    // The search covers the whole list and ignores case, so a name differing only in case selects
    // the existing entry instead of adding another.
    int at = m_names.FindStringExact(-1, name);
    if (at == CB_ERR)
        at = m_names.AddString(name);
    m_names.SetCurSel(at);
    // Kept in step here because SaveCombination, which callers run next, tests it.
    m_bDefault = IsDefaultName(name);
}

void CTechUnionDlg::Enable(int nId, bool bEnable)
{
    // An id with no control in the dialog is ignored.
    if (CWnd* pItem = GetDlgItem(nId))
        pItem->EnableWindow(bEnable);
}

int CTechUnionDlg::Ask(const CString& text, UINT type) { return ToolMessageBox(m_hWnd, text, "提示", type); }

// The line owns the new item but not the expression it points to. The item is allocated only once
// the line exists, so a failed AddString leaves nothing to free.
void CTechUnionDlg::AppendLine(CExpression* pExpression)
{
    const int line = m_list.AddString(LineText(pExpression));
    if (line < 0)
        return;
    auto* pItem = new IndicatorComboItem;
    pItem->expression = pExpression;
    m_list.SetItemDataPtr(line, pItem);
}

void CTechUnionDlg::RemoveLine(int nLine)
{
    // The item must be fetched and freed first, as its pointer can't be reached once the line is
    // gone. nLine has to be an existing line: for a bad index the list box returns an error value,
    // not null.
    delete static_cast<IndicatorComboItem*>(m_list.GetItemDataPtr(nLine));
    m_list.DeleteString(static_cast<UINT>(nLine));
}

void CTechUnionDlg::RemoveAllLines()
{
    if (m_list.GetSafeHwnd() == NULL)
        return;
    // Counting down keeps the remaining indexes valid, since deleting a line shifts those below
    // it.
    for (int line = m_list.GetCount() - 1; line >= 0; --line)
        RemoveLine(line);
}

void CTechUnionDlg::LoadCombination()
{
    RemoveAllLines();
    CString name;
    // While a selection change is being handled, the edit field of the combo box may still hold
    // the old text, so the name is taken from the selected entry. Only without a selection does
    // the typed text count.
    const int at = m_names.GetCurSel();
    if (at >= 0)
        m_names.GetLBText(at, name);
    else
        name = CurrentName();
    m_bDefault = IsDefaultName(name);
    for (int id : {kSave, kDelete, kAdd})
        Enable(id, !m_bDefault);
    // The refilled list has no selected line, so there is nothing to move or remove until the user
    // picks one.
    for (int id : {kMoveUp, kMoveDown, kRemove})
        Enable(id, false);
    // Saving writes only the lines on show, so an entry dropped below for want of its formula also
    // leaves the stored combination at the next save.
    std::vector<NamedStringList> lists;
    ReadFavouriteGroups(name, lists);
    // Indicators whose formula is gone are dropped.
    for (const NamedStringList& entry : lists)
        if (CExpression* pExpression = FindExpressionByName(entry.name, kTechnicalIndicator))
            AppendLine(pExpression);
}

void CTechUnionDlg::UpdateListButtons()
{
    const int s = m_list.GetSafeHwnd() != NULL ? m_list.GetCurSel() : LB_ERR;
    const int n = m_list.GetSafeHwnd() != NULL ? m_list.GetCount() : 0;
    // No selection is reported as -1 and fails this test. With three lines and the first selected
    // (s = 0, n = 3), moving down and removing are enabled and moving up is not.
    const bool valid = s >= 0 && s < n;
    Enable(kMoveDown, valid && s < n - 1 && !m_bDefault);
    Enable(kMoveUp, valid && s > 0 && !m_bDefault);
    Enable(kRemove, valid && !m_bDefault);
    Enable(kRemoveAll, n > 0 && !m_bDefault);
}

void CTechUnionDlg::MoveItem(bool bUp)
{
    const int s = m_list.GetCurSel();
    const int n = m_list.GetCount();
    // Covers no selection and both ends of the list, so the neighbour index computed next always
    // exists.
    if (s < 0 || (bUp && s == 0) || (!bUp && s >= n - 1))
        return;
    const int other = bUp ? s - 1 : s + 1;
    // Exchange by taking the moved line out and putting it back beside its neighbour.
    CString text;
    // LB_GETTEXTLEN leaves out the terminator, hence the extra byte in the buffer.
    const int length = static_cast<int>(::SendMessageA(m_list.m_hWnd, LB_GETTEXTLEN, s, 0));
    ::SendMessageA(m_list.m_hWnd, LB_GETTEXT, s, reinterpret_cast<LPARAM>(text.GetBuffer(length + 1)));
    text.ReleaseBuffer(length);
    // The pointer must be saved before the line is deleted and is handed to the new line, so the
    // item is neither freed nor copied. Calling RemoveLine here would destroy it.
    void* pData = m_list.GetItemDataPtr(s);
    m_list.DeleteString(static_cast<UINT>(s));
    const int at = m_list.InsertString(other, text);
    m_list.SetItemDataPtr(at, pData);
    m_list.SetCurSel(at);
}

void CTechUnionDlg::OnNameSelected() { LoadCombination(); }

void CTechUnionDlg::OnListSelected() { UpdateListButtons(); }

void CTechUnionDlg::OnMoveUp()
{
    MoveItem(true);
    UpdateListButtons();
}

void CTechUnionDlg::OnMoveDown()
{
    MoveItem(false);
    UpdateListButtons();
}

void CTechUnionDlg::OnRemove()
{
    const int s = m_list.GetCurSel();
    if (s >= 0) {
        RemoveLine(s);
        // Selects the line above the removed one, or the new first line if the first was removed.
        // In an emptied list the call fails and nothing is selected, which UpdateListButtons then
        // sees.
        m_list.SetCurSel(s > 0 ? s - 1 : 0);
    }
    UpdateListButtons();
}

void CTechUnionDlg::OnRemoveAll()
{
    RemoveAllLines();
    UpdateListButtons();
}

void CTechUnionDlg::AddIndicator()
{
    CString name = CurrentName();
    // Trimmed only to recognise a blank name; SaveCombination reads the name from the combo box
    // again.
    name.Trim();
    if (name.IsEmpty()) {
        const CString answer =
            ShowPublicInputDialog(this, "请输入指标组名称...", kNamePrompt, nullptr, nullptr, 0, &RefusalOfName);
        if (IsDefaultName(answer)) {
            Ask("不能使用:" + answer + " 作为指标组合名！", MB_OK | MB_ICONINFORMATION);
            return;
        }
        if (answer.IsEmpty())
            return;
        // The new name must be in the combo box before saving, because SaveCombination takes the
        // name from there. Whatever lines are on show are stored under it before the chooser
        // opens.
        AddAndSelect(answer);
        SaveCombination();
    }
    OpenExpressRequest request(kChooseIndicator);
    request.text = IndicatorChooserTitle;
    if (Chooser())
        Chooser()(request);
    else
        GetFormulaEngineLibrary().VelOpenExpress(0, &request);
    // The answer is a formula of the shared tables: only the one found again by its name is kept.
    if (const auto* pChosen = static_cast<const CExpression*>(request.argument)) {
        // The lookup by name yields a pointer into the shared tables, which the line may keep; the
        // chooser's own object is used only for its name.
        if (CExpression* pExpression = FindExpressionByName(pChosen->GetName(), kTechnicalIndicator))
            AppendLine(pExpression);
    }
    SaveCombination();
    m_list.SetFocus();
    // The last line is selected, which is the new one if the list keeps order of insertion. For an
    // empty list the index is -1, which clears the selection.
    m_list.SetCurSel(m_list.GetCount() - 1);
    UpdateListButtons();
}

bool CTechUnionDlg::WriteCombination(const CString& name)
{
    std::vector<NamedStringList> lists;
    // The order of the lines becomes the order of the stored names. Lines without an expression
    // are left out, and an empty list box hands over an empty list.
    for (int line = 0; line < m_list.GetCount(); ++line) {
        const auto* pItem = static_cast<const IndicatorComboItem*>(m_list.GetItemDataPtr(line));
        if (pItem == nullptr || pItem->expression == nullptr)
            continue;
        NamedStringList entry;
        entry.name = pItem->expression->GetName();
        lists.push_back(std::move(entry));
    }
    if (!SaveFavouriteGroups(name, lists))
        return false;
    // Reached only after a successful write, so a failed save adds nothing to the tree.
    FileUnderFavourites(name);
    return true;
}

void CTechUnionDlg::SaveCombination()
{
    CString name = CurrentName();
    if (name.IsEmpty()) {
        CStringArray taken;
        ListedNames(taken);
        name = ShowPublicInputDialog(this, kSaveAsTitle, kNamePrompt, nullptr, &taken, 0, &RefusalOfName);
        if (name.IsEmpty())
            return;
        AddAndSelect(name);
    }
    // A typed name did not pass the prompt: it is checked here.
    if (const CString refusal = RefusalOfName(name); !refusal.IsEmpty()) {
        Ask(refusal, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // m_bDefault does not follow typing. Typing the default name over another loaded combination
    // leaves it false, and the save is refused, which keeps that combination's lines from
    // replacing the default.
    if (IsDefaultName(name) && !m_bDefault) {
        Ask("不能使用:" + name + " 作为指标组合名！", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!WriteCombination(name))
        Ask("指标组合“" + name + "”未能保存。", MB_OK | MB_ICONWARNING);
}

void CTechUnionDlg::SaveAs()
{
    CStringArray taken;
    ListedNames(taken);
    CString name;
    for (;;) {
        name = ShowPublicInputDialog(this, kSaveAsTitle, kNamePrompt, nullptr, &taken, 0, &RefusalOfName);
        // An empty answer is not the default name, so it leaves the loop and ends the method at
        // the check below.
        if (!IsDefaultName(name))
            break;
        if (Ask("不能使用:" + name + " 作为指标组合名!\n要重新输入吗？", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    if (name.IsEmpty())
        return;
    AddAndSelect(name);
    // The list box still holds the lines of the combination shown before, and these are what gets
    // stored under the new name. Loading first would replace them.
    SaveCombination();
    LoadCombination();
    UpdateListButtons();
}

void CTechUnionDlg::DeleteCombination()
{
    // Both a selected entry and a name are required, so a name that was merely typed, with no
    // entry selected, has nothing to delete.
    const int at = m_names.GetCurSel();
    const CString name = CurrentName();
    if (at < 0 || name.IsEmpty())
        return;
    if (IsDefaultName(name)) {
        Ask("“缺省”组合图不能删除!", MB_OK | MB_ICONINFORMATION);
        return;
    }
    CString question;
    question.Format("你确定要删除命名为：“%s”的指标组合图？", name.GetString());
    if (ToolMessageBox(m_hWnd, question, "提示：", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    WriteFavouriteEntry(name, nullptr);
    m_names.DeleteString(static_cast<UINT>(at));
    // Moves to the entry above, or to the new first one: deleting entry 2 selects 1, deleting 0
    // selects 0. The reload must follow, or the deleted combination's lines would stay on show.
    m_names.SetCurSel(at > 0 ? at - 1 : 0);
    LoadCombination();
}
