/*
 * Runs the dialog that creates or edits one alert. It works on its own copies of the condition and
 * the stock list, and OnOK writes them into the alert. The condition is m_single or m_combination,
 * as m_kind says, and is replaced when the tree reports a choice through WindowProc. The stocks
 * are either picked one by one or loaded from a named block, and m_blockMode separates the two
 * ways. Block names, block contents and stock lookups are asked of the formula main window through
 * Service, and UpdateOk and UpdateRemove must follow changes to the name, the stocks or the
 * selection.
 */
#include "formulaui/screening/DlgAlarmSet.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/Value.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/WizardKeyRecord.h"
#include "formulaui/manager/DlgFormulaMan.h"
#include "formulaui/manager/FormulaTree.h"
#include "formulaui/manager/ManagerDialogs.h"
#include "formulaui/manager/ManagerImages.h"
#include "formulaui/screening/AlarmCondition.h"
#include "formulaui/screening/AlarmFiles.h"
#include "formulaui/screening/DlgAlarmMan.h"
#include "formulaui/screening/DlgAlarmParamSet.h"
#include "formulaui/screening/UnionFile.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"

namespace {

constexpr char kCaption[] = "提示...";
constexpr char kNameTaken[] = "预警名重复,请从新输入!";
constexpr char kNoBlock[] = "由于未知的原因,不能得到此板块股票信息,请另选!^_^";
// Request codes that Service sends with g_msgCompileData to the formula main window.
// kRequestNameTaken travels under the same message, but OnOK sends it to the manager window.
constexpr WPARAM kServiceWizard = 23;
constexpr WPARAM kServiceBlockNames = 24;
constexpr WPARAM kServiceBlockStocks = 30;
constexpr WPARAM kServiceBlockCount = 31;
constexpr WPARAM kServiceStockOfKey = 19;
constexpr WPARAM kRequestNameTaken = 4;
// These two are both the tree types asked of the formula manager and formula kinds: less one, they
// index kKindNames in ConditionText, so 2 finds "条件选股" and 4 finds "交易系统".
constexpr int kConditionKind = 2;
constexpr int kTradingKind = 4;
constexpr int16_t kDailyPeriod = 6;

// The record behind kServiceBlockStocks. The array belongs to the caller, and capacity is its
// number of slots, not of bytes.
struct BlockStocks {
    const char* name;
    StockEntry** stocks;
    int32_t capacity;
};

}  // namespace

// Takes a private copy of the alert's condition, so that choosing another one and then cancelling
// leaves the alert's own condition as it was. With no alert the kind is single and there is no
// condition until a formula is chosen.
CDlgAlarmSet::CDlgAlarmSet(CDlgAlarmMan* manager, AlarmCondition* alert, StockEntry* initialStock, HWND managerWindow)
    : CVelBaseDialog(kAlarmSetTemplate, manager),
      m_manager(manager),
      m_managerWindow(managerWindow),
      m_initialStock(initialStock),
      m_alert(alert),
      m_kind(alert != nullptr ? alert->kind : kAlarmSingle) {
    if (alert == nullptr) return;
    if (m_kind == kAlarmCombination) {
        m_combination = std::make_unique<UnionCondition>();
        m_combination->CopyFrom(alert->combination);
    } else {
        m_single = std::make_unique<UnionItem>();
        m_single->CopyFrom(alert->single);
    }
}

CDlgAlarmSet::~CDlgAlarmSet() = default;

// Gives 0 when there is no main window, so callers read 0 as "no answer". Many callers pass the
// address of a local variable, which works because the answer is back before this returns.
LRESULT CDlgAlarmSet::Service(WPARAM code, LPARAM value) const {
    const HWND main = GetFormulaMainWindow();
    return main != NULL && ::IsWindow(main) ? AfxSendInProcess(main, g_msgCompileData, code, value) : 0;
}

BOOL CDlgAlarmSet::OnInitDialog() {
    CVelBaseDialog::OnInitDialog();
    m_list.SubclassDlgItem(kStocks, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_FLATSB);
    if (m_images.Create(kAlarmImages, 16, 1, RGB(255, 255, 255))) m_list.SetImageList(&m_images, LVSIL_SMALL);
    // The pane must exist before a formula is chosen below, because ChooseFormula skips the layout
    // while the pane has no window.
    MakePane();
    m_tab.SetManager(m_formulaManager);
    m_tab.SubclassDlgItem(kTab, this);
    if (CFormulaTree* tree = m_tab.GetTree()) {
        tree->ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
        if (HIMAGELIST images = GetFormulaTreeImages()) tree->SetImageList(images, TVSIL_NORMAL);
        tree->SetOwnerWindow(m_formulaManager);
        // Without a formula manager neither kind is copied, and the tree has only what
        // InsertUnionRoot and LoadUnionFile give it.
        if (m_formulaManager != nullptr) {
            if (CFormulaTree* conditions = m_formulaManager->GetTreeByType(kConditionKind)) tree->CopyFrom(conditions, 0x20000, 0);
            if (CFormulaTree* trading = m_formulaManager->GetTreeByType(kTradingKind)) tree->CopyFrom(trading, 0x10000, 0);
        }
        m_tab.InsertUnionRoot();
        LoadUnionFile(tree);
        // Shows the formula of an existing single alert. It is looked up by name together with the
        // low byte of its kind; if the map has no such entry, m_single stays as the constructor
        // copied it.
        if (m_kind == kAlarmSingle && m_single != nullptr && !m_single->m_formulaName.IsEmpty()) {
            CObject* entry = nullptr;
            if (LookupFormula(GetSharedFormulaMap(), m_single->m_formulaName, m_single->m_formulaKind & 0xFF, entry) &&
                entry != nullptr)
                if (CExpression* formula = static_cast<CValue*>(entry)->GetExpression()) {
                    tree->SelectExpression(formula);
                    ChooseFormula(formula);
                }
        }
    }
    m_list.InsertColumn(0, "股票代码", LVCFMT_CENTER, 70);
    m_list.InsertColumn(1, "股票名称", LVCFMT_CENTER, 70);
    if (m_alert != nullptr) {
        ::CheckDlgButton(m_hWnd, kBlockMode, (m_alert->flags & kAlarmBlock) != 0 ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(m_hWnd, kSound, (m_alert->flags & kAlarmSound) != 0 ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(m_hWnd, kPopup, (m_alert->flags & kAlarmPopup) != 0 ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(m_hWnd, kKeep, (m_alert->flags & kAlarmKeep) != 0 ? BST_CHECKED : BST_UNCHECKED);
        // A stored block name is enough to start in block mode, even when the flag is clear.
        m_blockMode = (m_alert->flags & kAlarmBlock) != 0 || !m_alert->blockName.IsEmpty();
        m_blockName = m_alert->blockName;
        m_stocks.Append(m_alert->stocks);
    }
    ::EnableWindow(::GetDlgItem(m_hWnd, kBlocks), m_blockMode ? TRUE : FALSE);
    ::EnableWindow(::GetDlgItem(m_hWnd, kAdd), m_blockMode ? FALSE : TRUE);
    // The list of block names is not requested here, so the stored name is first added to the box
    // for CB_SELECTSTRING to find.
    if (!m_blockName.IsEmpty()) {
        ::SendDlgItemMessageA(m_hWnd, kBlocks, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_blockName.GetString()));
        ::SendDlgItemMessageA(m_hWnd, kBlocks, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(m_blockName.GetString()));
    }
    // AddStock appends, so on 0 the new stock is the last row: with three stored stocks the size
    // becomes 4 and the mark 3. A stock already in the list gives 1 and no row is marked.
    int mark = -1;
    if (m_initialStock != nullptr && AddStock(m_initialStock) == 0) mark = static_cast<int>(m_stocks.GetSize()) - 1;
    FillStocks(mark);
    // Must come after the formula is chosen, because ChooseFormula puts its own proposal into the
    // name box and the alert's name has to replace it.
    if (m_alert != nullptr && (m_mode == ModeEdit || !m_alert->name.IsEmpty())) SetDlgItemText(kName, m_alert->name);
    SetDlgItemText(kDailyBars, m_dailyBars);
    UpdateOk();
    // Needed after FillStocks: AddStock may have enabled the remove button for a selected row, and
    // the rebuilt list has no selection.
    UpdateRemove();
    return TRUE;
}

// Creates the parameter pane at a token size and then moves it over the placeholder control, which
// is hidden. The dialog template thus decides where the pane appears.
void CDlgAlarmSet::MakePane() {
    m_pane.CreateEx(WS_EX_CLIENTEDGE, nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 10, 10), this, kPane);
    CFont dialogFont;  // borrowed: the dialog keeps its font
    if (HFONT handle = GetFontHandle()) {
        dialogFont.Attach(handle);
        m_pane.SetFont(&dialogFont, FALSE);
        // Without Detach the CFont destructor would delete the font that the dialog still uses.
        dialogFont.Detach();
    }
    if (const HWND place = ::GetDlgItem(m_hWnd, kPanePlace)) {
        RECT area;
        ::GetWindowRect(place, &area);
        ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
        ::ShowWindow(place, SW_HIDE);
        m_pane.MoveToRect(area);
    }
}

// Rebuilds the whole list from m_stocks, so any selection is lost and the caller must restore it
// or call UpdateRemove. The row number is the index in m_stocks, which RemoveStock relies on.
void CDlgAlarmSet::FillStocks(int markRow) {
    if (m_list.GetSafeHwnd() == NULL) return;
    m_list.DeleteAllItems();
    for (INT_PTR i = 0; i < m_stocks.GetSize(); ++i) {
        const auto* stock = static_cast<const StockEntry*>(m_stocks.GetAt(i));
        if (stock == nullptr) continue;
        const int row = static_cast<int>(i);
        // The marked row gets image 3 and the others image 2; a negative markRow marks none.
        m_list.InsertItem(row, stock->GetCode(), markRow >= 0 ? (row == markRow ? 3 : 2) : 2);
        m_list.SetItemText(row, 1, stock->GetName());
    }
}

void CDlgAlarmSet::UpdateOk() {
    char name[256] = {};
    ::GetDlgItemTextA(m_hWnd, kName, name, sizeof name);
    // An alert needs a name and something to watch: at least one stock, or a block name even while
    // the stock list is empty.
    const bool ok = name[0] != '\0' && (m_stocks.GetSize() > 0 || !m_blockName.IsEmpty());
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), ok ? TRUE : FALSE);
}

void CDlgAlarmSet::UpdateRemove() {
    // Removing is for hand-picked lists only; in block mode the button stays disabled even with a
    // row selected.
    const bool selected = m_list.GetSafeHwnd() != NULL && m_list.GetNextItem(-1, LVNI_SELECTED) >= 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, kRemove), selected && !m_blockMode ? TRUE : FALSE);
}

// Starts a fresh single condition from the formula, lays out its parameters in the pane and
// proposes a name. An earlier combination may remain in m_combination, but m_kind now keeps it out
// of use, and OnOK or OnCancel frees it.
void CDlgAlarmSet::ChooseFormula(CExpression* formula) {
    if (formula == nullptr) return;
    auto item = std::make_unique<UnionItem>();
    item->m_formulaKind = formula->m_kind;
    item->m_formulaName = formula->GetName();
    item->m_comparison = static_cast<uint8_t>(formula->m_kind == kTradingKind ? 9 : 8);
    item->m_period = kDailyPeriod;
    m_single = std::move(item);
    m_kind = kAlarmSingle;
    if (m_pane.GetSafeHwnd() != NULL) {
        // The wizard text has precedence. Only a formula without one is laid out from its prompt
        // lines, and one line or none counts as no prompts, so the pane then gets the empty array.
        const CString wizard = formula->GetWizardText();
        if (!wizard.IsEmpty()) {
            m_pane.LayoutFromText(wizard, formula->GetParamMap(), FALSE);
        } else {
            CStringArray& prompts = formula->GetParamPromptLines();
            CStringArray none;
            m_pane.LayoutFromPrompts(prompts.GetSize() > 1 ? &prompts : &none, formula->GetParamMap(), FALSE);
        }
    }
    // Replaces whatever the name box holds: a formula named MACD proposes "MACD系统".
    SetDlgItemText(kName, formula->GetName() + "系统");
    UpdateOk();
}

void CDlgAlarmSet::ChooseCombination(const UnionCondition* condition) {
    if (condition == nullptr) return;
    // Copied because OnOK hands m_combination over to the alert, while the condition passed in
    // still belongs to the sender.
    auto copy = std::make_unique<UnionCondition>();
    copy->CopyFrom(condition);
    m_combination = std::move(copy);
    m_kind = kAlarmCombination;
    if (m_pane.GetSafeHwnd() != NULL) m_pane.LayoutFromText(CombinationText(m_combination.get()), nullptr, FALSE);
    SetDlgItemText(kName, condition->m_name + "系统");
    UpdateOk();
}

// Returns 0 when the stock was appended, 1 when it was already listed and the user has been told,
// and -1 for null.
int CDlgAlarmSet::AddStock(StockEntry* stock) {
    if (stock == nullptr) return -1;
    for (INT_PTR i = 0; i < m_stocks.GetSize(); ++i) {
        const auto* listed = static_cast<const StockEntry*>(m_stocks.GetAt(i));
        // The whole key: Shanghai's 000001 and Shenzhen's 000001 are two stocks.
        if (listed != nullptr && listed->key == stock->key) {
            CString text;
            text.Format("已包含股票%s.", stock->GetCode().GetString());
            ::MessageBoxA(m_hWnd, text, kCaption, MB_OK | MB_ICONINFORMATION);
            return 1;
        }
    }
    m_stocks.Add(stock);
    // The array is filled even before the list control has a window; the display steps need one.
    if (m_list.GetSafeHwnd() != NULL) {
        FillStocks();
        const int last = static_cast<int>(m_stocks.GetSize()) - 1;
        m_list.SetItemState(last, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ::EnableWindow(::GetDlgItem(m_hWnd, kRemove), TRUE);
        UpdateOk();
    }
    return 0;
}

void CDlgAlarmSet::RemoveStock() {
    // m_currentStock is -1 after a click beside the rows, and may be stale after the list has
    // changed, so it is checked against the present size.
    if (m_currentStock < 0 || m_currentStock >= m_stocks.GetSize()) return;
    // Drops only the pointer; the stock entry itself is not deleted.
    m_stocks.RemoveAt(m_currentStock);
    FillStocks();
    const int count = static_cast<int>(m_stocks.GetSize());
    if (count > 0) {
        // Selects the stock that moved up into the gap, or the new last one. Removing row 0 of 3
        // selects row 0 again; removing row 2 of 3 leaves a count of 2, so row 1 is selected.
        const int row = m_currentStock < count ? m_currentStock : count - 1;
        m_list.SetFocus();
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_currentStock = row;
    } else {
        m_currentStock = -1;
    }
    UpdateRemove();
    UpdateOk();
}

CString CDlgAlarmSet::ConditionText() const {
    static const char* const kKindNames[] = {"技术指标", "条件选股", nullptr, "交易系统", nullptr, nullptr, nullptr, "五彩Ｋ线"};
    if (m_kind == kAlarmCombination) return CombinationText(m_combination.get());
    CString text;
    if (m_single == nullptr) return text;
    const int kind = m_single->m_formulaKind & 0xFF;
    // Kinds run from 1 and the table from 0. A kind outside 1 to 8, or one with a null name,
    // leaves the text empty.
    if (kind >= 1 && kind <= 8 && kKindNames[kind - 1] != nullptr) m_single->Describe(text, kKindNames[kind - 1]);
    return text;
}

void CDlgAlarmSet::ShowNotes() {
    // The note window is the formula manager's, so without a manager there is nothing to show. It
    // is given the name as typed now, not the one stored in the alert.
    FormulaNoteWindow* notes = m_formulaManager != nullptr ? m_formulaManager->GetUsageNoteDialog() : nullptr;
    if (notes == nullptr) return;
    char name[256] = {};
    ::GetDlgItemTextA(m_hWnd, kName, name, sizeof name);
    notes->SetMode(kUsageNoteMode);
    notes->ShowUsage(ConditionText(), name);
    notes->Show(1);
}

CString CDlgAlarmSet::ChosenBlock() const {
    const HWND box = ::GetDlgItem(m_hWnd, kBlocks);
    const LRESULT index = ::SendMessageA(box, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return CString();
    char text[256] = {};
    // The length excludes the terminator, so the 256-byte buffer takes at most 255 bytes. A longer
    // entry counts as nothing chosen, since CB_GETLBTEXT has no size argument to stop it at the
    // buffer's end.
    if (::SendMessageA(box, CB_GETLBTEXTLEN, index, 0) >= static_cast<LRESULT>(sizeof text)) return CString();
    ::SendMessageA(box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

// Switches between a block and hand-picked stocks. Turning block mode on empties the list and
// loads the chosen block; turning it off forgets the block name but keeps its stocks as a start
// for picking by hand.
void CDlgAlarmSet::SetBlockMode(bool on) {
    m_blockMode = on;
    const HWND box = ::GetDlgItem(m_hWnd, kBlocks);
    if (on) {
        m_stocks.RemoveAll();
        m_blockName = ChosenBlock();
        ::EnableWindow(::GetDlgItem(m_hWnd, kAdd), FALSE);
        ::EnableWindow(box, TRUE);
        // The names are requested only while the box is empty. They come in through WindowProc as
        // g_msgCompileData with wParam 0.
        if (::SendMessageA(box, CB_GETCOUNT, 0, 0) <= 0) Service(kServiceBlockNames, reinterpret_cast<LPARAM>(m_hWnd));
        if (!m_blockName.IsEmpty())
            ::SendMessageA(box, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(m_blockName.GetString()));
        ::SetFocus(box);
        // Tested again because m_blockName may be newly set: giving the box the focus raises
        // CBN_SETFOCUS, and OnCommand then picks the first entry with a text and loads it.
        if (!m_blockName.IsEmpty()) LoadBlock(m_blockName);
    } else {
        m_blockName.Empty();
        ::EnableWindow(::GetDlgItem(m_hWnd, kAdd), TRUE);
        ::EnableWindow(box, FALSE);
    }
    FillStocks();
    UpdateRemove();
    UpdateOk();
}

// Asks for the number of stocks first, sizes the array by it and then has the array filled. If
// either request fails, the user is told and the former stocks and block name stay.
bool CDlgAlarmSet::LoadBlock(const CString& name) {
    const char* text = name.GetString();
    const LRESULT count = Service(kServiceBlockCount, reinterpret_cast<LPARAM>(&text));
    // A count of 0 or less, or of 100000 and more, becomes an empty array and ends as a failure
    // below; 120 gives 120 null slots.
    std::vector<StockEntry*> stocks(static_cast<size_t>(count > 0 && count < 100000 ? count : 0));
    BlockStocks request{text, stocks.data(), static_cast<int32_t>(stocks.size())};
    if (stocks.empty() || Service(kServiceBlockStocks, reinterpret_cast<LPARAM>(&request)) == 0) {
        ::MessageBoxA(m_hWnd, kNoBlock, kCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    // The old list is dropped only now that both requests have succeeded. Slots that were not
    // filled are still null from the vector and are skipped.
    m_stocks.RemoveAll();
    for (StockEntry* stock : stocks)
        if (stock != nullptr) m_stocks.Add(stock);
    m_blockName = name;
    FillStocks();
    UpdateOk();
    return true;
}

void CDlgAlarmSet::OnOK() {
    char name[256] = {};
    ::GetDlgItemTextA(m_hWnd, kName, name, sizeof name);
    // Only a new alert is checked; an edited one would meet its own name in the manager. The
    // request carries the address of a pointer to the name, and the answer 1 means taken: the
    // dialog then stays open with the name selected for retyping.
    if (m_mode == ModeNew && m_managerWindow != NULL && ::IsWindow(m_managerWindow)) {
        const char* record = name;
        if (AfxSendInProcess(m_managerWindow, g_msgCompileData, kRequestNameTaken, reinterpret_cast<LPARAM>(&record)) == 1) {
            ::MessageBoxA(m_hWnd, kNameTaken, kCaption, MB_OK | MB_ICONINFORMATION);
            ::SendDlgItemMessageA(m_hWnd, kName, EM_SETSEL, 0, -1);
            ::SetFocus(::GetDlgItem(m_hWnd, kName));
            return;
        }
    }
    char bars[32] = {};
    ::GetDlgItemTextA(m_hWnd, kDailyBars, bars, sizeof bars);
    m_dailyBars = bars;
    if (m_alert != nullptr) {
        m_alert->name = name;
        // Clears just the four bits that have check boxes here, so other bits in flags survive the
        // edit.
        uint16_t flags = static_cast<uint16_t>(m_alert->flags & ~(kAlarmBlock | kAlarmSound | kAlarmPopup | kAlarmKeep));
        if (::IsDlgButtonChecked(m_hWnd, kBlockMode) == BST_CHECKED) flags |= kAlarmBlock;
        if (::IsDlgButtonChecked(m_hWnd, kSound) == BST_CHECKED) flags |= kAlarmSound;
        if (::IsDlgButtonChecked(m_hWnd, kPopup) == BST_CHECKED) flags |= kAlarmPopup;
        if (::IsDlgButtonChecked(m_hWnd, kKeep) == BST_CHECKED) flags |= kAlarmKeep;
        m_alert->flags = flags;
        m_alert->kind = m_kind;
        // An alert holds only the condition of its kind.
        if (m_kind == kAlarmCombination) {
            // release hands the copy to the alert, which leaves the member null. Passing null for
            // the other kind removes a condition left from before the kind was changed.
            m_alert->SetCombination(m_combination.release());
            m_alert->SetSingle(nullptr);
        } else {
            m_alert->SetSingle(m_single.release());
            m_alert->SetCombination(nullptr);
        }
        m_alert->blockName = m_blockName;
        m_alert->CopyStocks(m_stocks);
    }
    // Frees the copy of the kind not used, and both copies when there is no alert to take them.
    m_combination.reset();
    m_single.reset();
    CVelBaseDialog::OnOK();
}

void CDlgAlarmSet::OnCancel() {
    m_combination.reset();
    m_single.reset();
    CVelBaseDialog::OnCancel();
}

BOOL CDlgAlarmSet::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    switch (id) {
    // The key 0 says that the wizard was opened by the button and not by a typed character.
    case kAdd: {
        WizardKeyRecord record{m_hWnd, 0};
        Service(kServiceWizard, reinterpret_cast<LPARAM>(&record));
        return TRUE;
    }
    case kRemove:
        RemoveStock();
        return TRUE;
    case kBlockMode:
        SetBlockMode(::IsDlgButtonChecked(m_hWnd, kBlockMode) == BST_CHECKED);
        return TRUE;
    case kBlocks:
        if (code == CBN_SETFOCUS && ChosenBlock().IsEmpty()) {
            // Nothing chosen yet: the first entry with a text.
            const HWND box = ::GetDlgItem(m_hWnd, kBlocks);
            const int count = static_cast<int>(::SendMessageA(box, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i)
                if (::SendMessageA(box, CB_GETLBTEXTLEN, i, 0) > 0) {
                    ::SendMessageA(box, CB_SETCURSEL, i, 0);
                    break;
                }
        }
        // CB_SETCURSEL sends no CBN_SELCHANGE, so an entry picked on focus has to be loaded here
        // as well. The comparison with m_blockName avoids loading the same block each time the box
        // gets the focus.
        if (code == CBN_SELCHANGE || code == CBN_SETFOCUS) {
            const CString block = ChosenBlock();
            if (!block.IsEmpty() && block != m_blockName) LoadBlock(block);
        }
        return TRUE;
    case kName:
        if (code == EN_CHANGE) UpdateOk();
        return TRUE;
    case kNotes:
        ShowNotes();
        return TRUE;
    case kAdvanced: {
        // A null list with index -1 makes m_alert the alert edited alone. That dialog's OK writes
        // the sound file and the period at once, so they stay even if this dialog is cancelled
        // afterwards.
        CDlgAlarmParamSet dialog(nullptr, m_alert, -1, 0, this);
        dialog.DoModal();
        return TRUE;
    }
    default:
        return CVelBaseDialog::OnCommand(wParam, lParam);
    }
}

BOOL CDlgAlarmSet::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kStocks && (header->code == NM_CLICK || header->code == NM_SETFOCUS)) {
        // Only NM_CLICK carries an NMITEMACTIVATE; NM_SETFOCUS brings a plain header with no iItem
        // to read. A click beside the rows gives -1, which RemoveStock ignores.
        if (header->code == NM_CLICK) m_currentStock = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
        UpdateRemove();
        *pResult = 0;
        return TRUE;
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

// Decides whether a character is meant for picking a stock. Codes up to the space are left alone,
// so Tab (9), Enter (13) and the space (32) keep their usual work, while "6" (54) passes this
// test.
bool CDlgAlarmSet::TypingGoesToWizard(const MSG& msg) const {
    if (msg.message != WM_CHAR || msg.wParam <= ' ' || m_blockMode || !::IsChild(m_hWnd, msg.hwnd)) return false;
    const HWND focus = ::GetFocus();
    if (focus == ::GetDlgItem(m_hWnd, kName) || focus == ::GetDlgItem(m_hWnd, kDailyBars)) return false;
    // Typing into the parameter pane stays there.
    RECT place{}, at{};
    if (focus != NULL && m_pane.GetSafeHwnd() != NULL && ::GetWindowRect(m_pane.m_hWnd, &place) &&
        ::GetWindowRect(focus, &at)) {
        // The top-left corner of the focused window stands for the whole window. PtInRect counts
        // the left and top edges as inside, so the pane itself matches as well as the fields
        // within it.
        const POINT corner{at.left, at.top};
        if (::PtInRect(&place, corner)) return false;
    }
    return true;
}

BOOL CDlgAlarmSet::PreTranslateMessage(MSG* pMsg) {
    // Typing elsewhere, in list mode, goes to the main program's keyboard wizard.
    if (TypingGoesToWizard(*pMsg)) {
        WizardKeyRecord record{m_hWnd, static_cast<int32_t>(pMsg->wParam)};
        // The character is swallowed only if the wizard took it. On 0, as when there is no main
        // window, it goes on to the focused control.
        if (Service(kServiceWizard, reinterpret_cast<LPARAM>(&record)) != 0) return TRUE;
    }
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

// Receives tree choices, block names and dropped stocks. Each message carries a pointer in lParam,
// which has a meaning only inside this process, so the origin is checked before any cast.
LRESULT CDlgAlarmSet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kTreeChoice) {
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        if (wParam == kChoiceFormula)
            ChooseFormula(reinterpret_cast<CExpression*>(lParam));
        else if (wParam == kChoiceCombination)
            ChooseCombination(reinterpret_cast<const UnionCondition*>(lParam));
        return 0;
    }
    if (message == g_msgCompileData) {
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        if (wParam == 0 && lParam != 0) {
            const auto* names = reinterpret_cast<const CStringArray*>(lParam);
            const HWND box = ::GetDlgItem(m_hWnd, kBlocks);
            ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
            // The box was emptied just before, so a repeated answer does not list the names twice.
            for (INT_PTR i = 0; i < names->GetSize(); ++i)
                ::SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names->GetAt(i).GetString()));
        }
        return 0;
    }
    if (message == g_msgCompileDragData) {
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        const auto* info = reinterpret_cast<const DragStockInfo*>(lParam);
        if (info == nullptr) return -1;
        StockKey key = info->key;
        auto* stock = reinterpret_cast<StockEntry*>(Service(kServiceStockOfKey, reinterpret_cast<LPARAM>(&key)));
        // The entry returned must carry the very key that was asked for, otherwise the drop is
        // refused with -1. A stock already listed still answers 0, after the message from
        // AddStock.
        if (stock == nullptr || stock->key != key) return -1;
        AddStock(stock);
        return 0;
    }
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}
