/*
 * Lets the user pick and order the common indicators from two lists: all indicators, where the
 * chosen ones carry a mark, and the chosen ones in order. FillLists builds both from the public
 * data, and the buttons then change only the list boxes and their CommonTechRow objects. Formula
 * flags and the common map stay untouched until OnOK, which writes the whole choice back, tells
 * the formula library of each change and asks it to save. After each change the selection handlers
 * must run, because they decide which buttons are enabled.
 */
#include "tickdesk/settings/CommonTechSetDlg.h"
#include <cstring>
#include <utility>
#include "chartlib/settings/CommonTech.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formulaui/CalcforgeApi.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/RecordSort.h"
#include "tickdesk/globals/RegisteredMessages.h"

namespace {

// The flag bit a formula carries while it is among the common indicators.
constexpr uint32_t kCommonMark = 1;
constexpr int kIndicatorKind = 1;
constexpr WPARAM kCommonMarkNotice = 4106;
constexpr int kSortTextBytes = 64;

// Sorted by text; index leads back to the indicator, as the sort moves the records about.
struct SortRecord {
    char text[kSortTextBytes];
    uint32_t index;
};
// The sort steps through the records by their size, 64 bytes of text and 4 of index, with no
// padding.
static_assert(sizeof(SortRecord) == 68);

// A call left empty here means that the real formula library is used.
CCommonTechSetDlg::LibraryCalls& Calls()
{
    static CCommonTechSetDlg::LibraryCalls calls;
    return calls;
}

// Gives null for a null object, for one that isn't a CValue, and for a value without a formula, so
// callers need a single test.
CExpression* FormulaOf(CObject* object)
{
    auto* value = dynamic_cast<CValue*>(object);
    return value != nullptr ? value->GetExpression() : nullptr;
}

// The mark goes to the library by its in-process call: the message carries an address.
void TellLibrary(CExpression* pFormula)
{
    const UINT message = GetRegisteredMessageId(kMsgCompileDragData);
    const LPARAM address = reinterpret_cast<LPARAM>(pFormula);
    if (Calls().onMessage)
        Calls().onMessage(message, kCommonMarkNotice, address);
    else
        GetFormulaEngineLibrary().VelOnMessage(message, kCommonMarkNotice, address);
}

}  // namespace

BEGIN_MESSAGE_MAP(CCommonTechSetDlg, CZqPropertyPageBase)
    ON_BN_CLICKED(CCommonTechSetDlg::kAdd, OnAdd)
    ON_BN_CLICKED(CCommonTechSetDlg::kRemove, OnRemove)
    ON_BN_CLICKED(CCommonTechSetDlg::kMoveUp, OnMoveUp)
    ON_BN_CLICKED(CCommonTechSetDlg::kMoveDown, OnMoveDown)
    ON_BN_CLICKED(CCommonTechSetDlg::kRemoveAll, OnRemoveAll)
    ON_BN_CLICKED(CCommonTechSetDlg::kAddAll, OnAddAll)
    ON_LBN_SELCHANGE(CCommonTechSetDlg::kChosenList, OnChosenListSelChange)
    ON_LBN_SELCHANGE(CCommonTechSetDlg::kAllList, OnAllListSelChange)
END_MESSAGE_MAP()

CCommonTechSetDlg::LibraryCalls CCommonTechSetDlg::SetLibraryCalls(LibraryCalls calls)
{
    // The previous calls are handed back so that the caller can restore them.
    return std::exchange(Calls(), std::move(calls));
}

CString CCommonTechSetDlg::RowTextOf(CExpression* pFormula)
{
    if (pFormula == nullptr)
        return CString();
    const CString name = pFormula->GetName();
    const CString full = pFormula->GetDescription();
    // "MA" with the description "Moving average" gives "MA-Moving average"; without one the name
    // stands alone, with no dash.
    if (full.IsEmpty())
        return name;
    CString text;
    text.Format("%s-%s", name.GetString(), full.GetString());
    return text;
}

CCommonTechSetDlg::CCommonTechSetDlg(CZqChildFrame* pFrame) : CZqPropertyPageBase(IDD, pFrame) {}

CCommonTechSetDlg::~CCommonTechSetDlg() = default;

void CCommonTechSetDlg::DoDataExchange(CDataExchange* pDX)
{
    CZqPropertyPageBase::DoDataExchange(pDX);
    // The exchange can run many times, but a control may be subclassed only once.
    if (m_allList.m_hWnd == NULL)
        m_allList.SubclassDlgItem(kAllList, this);
    if (m_chosenList.m_hWnd == NULL)
        m_chosenList.SubclassDlgItem(kChosenList, this);
}

BOOL CCommonTechSetDlg::OnInitDialog()
{
    CZqPropertyPageBase::OnInitDialog();
    m_allList.m_nKind = COwnerDrawDragListBox::kIconRows;
    m_chosenList.m_nKind = COwnerDrawDragListBox::kIconRows;
    FillLists();
    return TRUE;
}

// m_rows owns the row and the list items hold bare pointers to it. The unique_ptr keeps a row's
// address fixed while the vector grows.
CommonTechRow* CCommonTechSetDlg::NewRow(CObject* indicator, const CString& plain, bool marked)
{
    auto row = std::make_unique<CommonTechRow>();
    row->indicator = indicator;
    row->plain = plain;
    row->text = marked ? plain + kMark : plain;
    m_rows.push_back(std::move(row));
    return m_rows.back().get();
}

CommonTechRow* CCommonTechSetDlg::RowAt(CListBox& list, int index)
{
    if (index < 0 || index >= list.GetCount())
        return nullptr;
    void* data = list.GetItemDataPtr(index);
    // The list box reports a failed lookup as -1, which must not be taken for a row.
    return data == reinterpret_cast<void*>(-1) ? nullptr : static_cast<CommonTechRow*>(data);
}

void CCommonTechSetDlg::FillLists()
{
    // The lists are emptied before the rows are freed, so no item is left pointing at a dead row.
    m_allList.ResetContent();
    m_chosenList.ResetContent();
    m_rows.clear();
    CPublicData* data = GetPublicData();
    if (CExpressionMap* common = data->GetCommonTechMap()) {
        for (int i = 0; i < common->GetOrderCount(); ++i) {
            CObject* entry = common->GetOrderAt(i);
            CExpression* formula = FormulaOf(entry);
            if (formula == nullptr)
                continue;
            // Chosen rows never show the mark; it appears only in the list of all indicators.
            CommonTechRow* row = NewRow(entry, RowTextOf(formula), false);
            const int at = m_chosenList.AddString(row->text);
            m_chosenList.SetItemDataPtr(at, row);
        }
    }
    m_chosenList.SetCurSel(0);
    std::vector<CObject*> indicators;
    std::vector<SortRecord> records;
    if (CExpressionMap* all = data->m_formulaMaps[0]) {
        for (POSITION pos = all->GetStartPosition(); pos != nullptr;) {
            CString key;
            CObject* entry = nullptr;
            all->GetNextAssoc(pos, key, entry);
            CExpression* formula = FormulaOf(entry);
            if (formula == nullptr || formula->m_kind != kIndicatorKind)
                continue;
            CString text = RowTextOf(formula);
            if (formula->TestFlags(kCommonMark))
                text += kMark;
            SortRecord record = {};
            // The text is cut at 64 bytes and then has no terminating zero, which is why the sort
            // is given the length. Only the order depends on the cut text, since the row's text is
            // made afresh below.
            std::strncpy(record.text, text, sizeof record.text);
            record.index = static_cast<uint32_t>(indicators.size());
            records.push_back(record);
            indicators.push_back(entry);
        }
    }
    // The spec takes the index of the last record, so an empty vector must not get here: its size
    // minus one would wrap.
    if (records.size() > 1) {
        RecordSortSpec spec = {records.data(), static_cast<int16_t>(sizeof(SortRecord)), 0, kSortTextBytes, 0,
                               static_cast<int32_t>(records.size() - 1)};
        QuickSortRecords(&spec);
    }
    for (const SortRecord& record : records) {
        CObject* entry = indicators[record.index];
        CExpression* formula = FormulaOf(entry);
        CommonTechRow* row = NewRow(entry, RowTextOf(formula), formula->TestFlags(kCommonMark) != 0);
        const int at = m_allList.AddString(row->text);
        m_allList.SetItemDataPtr(at, row);
    }
    OnAllListSelChange();
    OnChosenListSelChange();
}

void CCommonTechSetDlg::SetRowMark(CListBox& list, int index, bool marked)
{
    CommonTechRow* row = RowAt(list, index);
    if (row == nullptr)
        return;
    // A list box can't change an item's text in place, so the item is deleted and inserted again
    // at the same index. That loses its data pointer, and the selection if it was on this item, so
    // both are put back.
    row->text = marked ? row->plain + kMark : row->plain;
    const int selection = list.GetCurSel();
    list.DeleteString(static_cast<UINT>(index));
    list.InsertString(index, row->text);
    list.SetItemDataPtr(index, row);
    if (selection >= 0)
        list.SetCurSel(selection);
}

// By the indicator itself: a text search would take "EMA" for "MA".
int CCommonTechSetDlg::FindAllRow(const CommonTechRow* chosen)
{
    if (chosen == nullptr)
        return -1;
    // The result -1 can go straight to SetRowMark, which ignores an index without a row.
    for (int i = 0; i < m_allList.GetCount(); ++i)
        if (CommonTechRow* row = RowAt(m_allList, i); row != nullptr && row->indicator == chosen->indicator)
            return i;
    return -1;
}

void CCommonTechSetDlg::MoveItem(bool bFromChosen)
{
    if (bFromChosen) {
        const int selected = m_chosenList.GetCurSel();
        CommonTechRow* row = RowAt(m_chosenList, selected);
        if (row == nullptr)
            return;
        // Only the list item goes; row stays valid because m_rows still owns it.
        m_chosenList.DeleteString(static_cast<UINT>(selected));
        const int count = m_chosenList.GetCount();
        // The selection stays at the same position, or moves to the new last row: removing row 2
        // of 0 to 2 selects row 1.
        if (count > 0)
            m_chosenList.SetCurSel(selected < count ? selected : count - 1);
        SetRowMark(m_allList, FindAllRow(row), false);
    } else {
        const int selected = m_allList.GetCurSel();
        CommonTechRow* row = RowAt(m_allList, selected);
        if (row == nullptr)
            return;
        SetRowMark(m_allList, selected, true);
        // Moving on by one lets repeated clicks on the add button walk down the list.
        if (selected + 1 < m_allList.GetCount())
            m_allList.SetCurSel(selected + 1);
        int chosen = -1;
        for (int i = 0; i < m_chosenList.GetCount() && chosen < 0; ++i)
            if (CommonTechRow* other = RowAt(m_chosenList, i); other != nullptr && other->indicator == row->indicator)
                chosen = i;
        // An indicator that is already chosen isn't added twice; its existing row is just
        // selected.
        if (chosen < 0) {
            // A row of its own is needed because the one in the other list now carries the mark in
            // its text.
            CommonTechRow* added = NewRow(row->indicator, row->plain, false);
            chosen = m_chosenList.AddString(added->text);
            m_chosenList.SetItemDataPtr(chosen, added);
        }
        m_chosenList.SetCurSel(chosen);
    }
    OnAllListSelChange();
    OnChosenListSelChange();
}

void CCommonTechSetDlg::Enable(int id, bool bEnable)
{
    if (HWND control = ::GetDlgItem(m_hWnd, id))
        ::EnableWindow(control, bEnable ? TRUE : FALSE);
}

void CCommonTechSetDlg::OnAllListSelChange()
{
    const CommonTechRow* row = RowAt(m_allList, m_allList.GetCurSel());
    // A marked row is already chosen, so it can't be added again.
    Enable(kAdd, row != nullptr && row->text.Find(kMark) < 0);
}

void CCommonTechSetDlg::OnChosenListSelChange()
{
    const int selected = m_chosenList.GetCurSel();
    const int count = m_chosenList.GetCount();
    // With three rows, row 0 can only go down, row 2 only up and row 1 both ways. Without a
    // selection, -1, all three buttons are off.
    Enable(kMoveDown, selected >= 0 && selected < count - 1);
    Enable(kMoveUp, selected > 0);
    Enable(kRemove, selected >= 0);
    m_nChosenSelection = selected;
}

void CCommonTechSetDlg::MoveChosenItem(bool bUp)
{
    const int selected = m_chosenList.GetCurSel();
    const int count = m_chosenList.GetCount();
    if (selected < 0 || (bUp && selected == 0) || (!bUp && selected >= count - 1))
        return;
    const int other = bUp ? selected - 1 : selected + 1;
    // Both pointers are fetched before anything is deleted, as deleting an item drops its data.
    CommonTechRow* moved = RowAt(m_chosenList, selected);
    CommonTechRow* neighbour = RowAt(m_chosenList, other);
    // The swap replaces one item at a time, so the count is the same after each pair of calls and
    // both indexes stay right. Moving row 2 up puts the neighbour at 2, then the moved row at 1.
    m_chosenList.DeleteString(static_cast<UINT>(selected));
    m_chosenList.InsertString(selected, neighbour->text);
    m_chosenList.SetItemDataPtr(selected, neighbour);
    m_chosenList.DeleteString(static_cast<UINT>(other));
    m_chosenList.InsertString(other, moved->text);
    m_chosenList.SetItemDataPtr(other, moved);
    m_chosenList.SetCurSel(other);
}

void CCommonTechSetDlg::OnMoveUp()
{
    MoveChosenItem(true);
    OnChosenListSelChange();
}

void CCommonTechSetDlg::OnMoveDown()
{
    MoveChosenItem(false);
    OnChosenListSelChange();
}

void CCommonTechSetDlg::OnRemoveAll()
{
    // The marks come off while the chosen list still holds its rows; after the reset nothing would
    // say which ones to clear.
    for (int i = 0; i < m_chosenList.GetCount(); ++i)
        SetRowMark(m_allList, FindAllRow(RowAt(m_chosenList, i)), false);
    m_chosenList.ResetContent();
    OnAllListSelChange();
    OnChosenListSelChange();
}

void CCommonTechSetDlg::OnAddAll()
{
    const int previous = m_allList.GetCurSel();
    for (int i = 0; i < m_allList.GetCount(); ++i) {
        // MoveItem works on the current selection, so each row is selected in turn. It leaves the
        // number of rows as it is, which keeps the loop's index valid.
        m_allList.SetCurSel(i);
        MoveItem(false);
    }
    // The user's selection comes back, and the add button is then set for that row rather than for
    // the last one added.
    m_allList.SetCurSel(previous);
    OnAllListSelChange();
}

void CCommonTechSetDlg::OnOK()
{
    CExpressionMap* common = GetPublicData()->GetCommonTechMap();
    // Without the list window there is no choice to store, so the common map is left alone.
    if (common != nullptr && m_chosenList.m_hWnd != NULL) {
        for (int i = 0; i < common->GetOrderCount(); ++i) {
            CExpression* formula = FormulaOf(common->GetOrderAt(i));
            if (formula == nullptr || formula->m_kind != kIndicatorKind)
                continue;
            // The old marks are cleared while the map still lists their owners. An indicator that
            // stays chosen gets its mark back in the second loop.
            formula->ClearFlags(kCommonMark);
            TellLibrary(formula);
        }
        // The map is emptied and filled again in list order, which is how a new order is stored.
        // The rows' indicator pointers are used after this call, so the objects must outlive it.
        CommonTechCommand(nullptr, 0, nullptr, kCommonTechClear);
        for (int i = 0; i < m_chosenList.GetCount(); ++i) {
            CommonTechRow* row = RowAt(m_chosenList, i);
            CExpression* formula = row != nullptr ? FormulaOf(row->indicator) : nullptr;
            if (formula == nullptr)
                continue;
            formula->AddFlags(kCommonMark);
            TellLibrary(formula);
            CommonTechCommand(row->indicator, 0, nullptr, kCommonTechAdd);
        }
        // One save at the end, once all flags and the map are final.
        OpenExpressRequest refresh(kRequestSaveTrees);
        if (Calls().openExpress)
            Calls().openExpress(refresh);
        else
            GetFormulaEngineLibrary().VelOpenExpress(0, &refresh);
    }
    CZqPropertyPageBase::OnOK();
}
