/*
 * Edits the market model of a back-test: the securities, the holding and buying limits, the money
 * and the fee rate. Securities come in one by one through OnStockPicked or as groups through
 * SetGroups, and both paths meet in ValidateAndStore, which merges them into m_copyPart and
 * applies it. The list control mirrors m_stocks row for row, so each change of the vector is
 * followed by FillRows, and m_current serves as row and vector index alike. StockEntry objects are
 * referred to by address and not deleted here, whereas the RangeItem objects in m_groups belong to
 * the page.
 */
#include "formulaui/backtest/PageExchModel.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <commctrl.h>
#include "formula/engine/CalcRequest.h"
#include "formula/engine/DragStockInfo.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/WizardKeyRecord.h"
#include "formulaui/backtest/ExchCalcMain.h"
#include "formulaui/backtest/ExchRunWide.h"
#include "formulaui/backtest/PageExchBuy.h"
#include "formulaui/backtest/SheetExchMain.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/StockEntry.h"

namespace {
// The code decides what lParam has to be: a StockKey address for kServiceStockOfKey, a
// WizardKeyRecord address for kServiceKeyboardWizard, a CalcRequest address for
// kServiceGroupStocks, and the window handle itself for kServiceChooseRange.
constexpr WPARAM kServiceChooseRange = 2;
constexpr WPARAM kServiceStockOfKey = 19;
constexpr WPARAM kServiceKeyboardWizard = 23;
constexpr WPARAM kServiceGroupStocks = 67;

CString Number(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}
}  // namespace

CPageExchModel::CPageExchModel(CSheetExchMain* sheet)
    : CPageExchBase(CSheetExchMain::kModelPage, sheet, &m_copyPart, "市场模型设置") {}

CPageExchModel::~CPageExchModel() { ClearGroups(); }

int CPageExchModel::LoadFromEngine(const ExchSettingPart* part) {
    // A part of another kind must not reach the cast below; it is refused with 0 and the copy
    // stays unchanged.
    if (part == nullptr || part->m_kind != kExchModelPart) return 0;
    m_copyPart.CopyFrom(*static_cast<const ExchModelSetting*>(part));
    return 1;
}

HWND CPageExchModel::WizardWindow() const { return m_sheet != nullptr ? m_sheet->GetSafeHwnd() : NULL; }

BOOL CPageExchModel::OnInitPage() {
    m_stocks.clear();
    // Null entries are dropped here because FillRows and AddStock dereference each element without
    // a check.
    for (StockEntry* entry : m_copyPart.m_stocks)
        if (entry != nullptr) m_stocks.push_back(entry);
    // With nothing stored, the list starts with one default security. The answer counts only if
    // its key equals the one asked for; otherwise the list stays empty.
    if (m_stocks.empty()) {
        StockKey key{};
        key.type = 0x1201;
        key.SetCode("000001");
        if (auto* entry = reinterpret_cast<StockEntry*>(SendCompileData(kServiceStockOfKey, reinterpret_cast<LPARAM>(&key))))
            if (entry->key == key) m_stocks.push_back(entry);
    }
    m_list.SubclassDlgItem(kList, this);
    m_list.DeleteAllItems();
    // Deleting column 0 moves the others down, so repeating it removes them one after another
    // until the call fails. Without this, a second initialisation would add the two columns again.
    // The bound of 64 ends the loop in any case.
    for (int i = 0; i < 64 && m_list.DeleteColumn(0); ++i) {
    }
    m_list.InsertColumn(0, "股票代码", LVCFMT_CENTER, 70);
    m_list.InsertColumn(1, "股票名称", LVCFMT_CENTER, 70);

    const ExchModelSetting& m = m_copyPart;
    ::CheckRadioButton(m_hWnd, kSingle, kWhole, m.m_singleStock != 0 ? kSingle : kWhole);
    ::CheckRadioButton(m_hWnd, kBuyAll, kBuyLimited, m.m_buyAll != 0 ? kBuyAll : kBuyLimited);
    SetChecked(kRandom, m.m_randomBuy != 0);
    SetChecked(kByIndicator, m.m_randomBuy == 0);
    SetChecked(kDescending, m.m_sortDescending != 0);
    SetChecked(kAscending, m.m_sortDescending == 0);
    SetItemText(kMaxHold, Number("%.f", m.m_maxHold));
    SetItemText(kMaxBuy, Number("%.f", m.m_maxBuyPerBar));
    SetItemText(kMoney, Number("%.f", m.m_capitalPerStock));
    ShowGroupNames();
    const CString indicator = m.m_sortIndicator.m_formulaName;
    // The indicator is shown only when buying is not random and a name is set: a formula named
    // MACD gives 按指标MACD[日线].
    SetItemText(kIndicatorText, m.m_randomBuy == 0 && !indicator.IsEmpty() ? CString("按指标") + indicator + "[日线]" : CString());
    // The fee rate is not part of m_copyPart; it is read from the run-wide settings and written
    // back there by ValidateAndStore.
    SetItemText(kFeeRate, Number("%.4f", GetExchRunWide().feeRate));
    FillRows();
    // ShowModel reads the state of the kWhole button, so the radio buttons above have to be set
    // before it runs.
    ShowModel();
    EnableItem(kAdd, true);
    EnableItem(kRemove, false);
    return TRUE;
}

void CPageExchModel::OnBeforeShow() { SetWizardCaption(); }

void CPageExchModel::FillRows() {
    if (m_list.GetSafeHwnd() == NULL) return;
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_stocks.size(); ++i) {
        const StockEntry* entry = m_stocks[i];
        const int row = m_list.InsertItem(static_cast<int>(i), entry->key.GetCode());
        // The name field is copied as 8 bytes that may all be in use. The ninth byte of the zeroed
        // buffer guarantees the terminator.
        char name[9] = {};
        std::memcpy(name, entry->name, 8);
        m_list.SetItemText(row, 1, name);
        m_list.SetItemData(row, i);
    }
}

void CPageExchModel::ShowModel() {
    const bool whole = IsChecked(kWhole);
    // The limits on holding and buying apply to the whole-market model only, so their controls are
    // hidden for a single stock. Their values stay in the edits and are still read by
    // ValidateAndStore.
    for (UINT id : {kMaxHold, kHoldLabel, kHoldUnit, kBuyGroup, kBuyAll, kBuyLimited, kBuyUnit, kMaxBuy}) ShowItem(id, whole);
    SetItemText(kMoneyLabel, whole ? "全部股票共投入资金:" : "每只股票投入资金:");
}

void CPageExchModel::UpdateRemoveButton() {
    const HWND add = ::GetDlgItem(m_hWnd, kAdd);
    // Removing needs a selected row and also an enabled kAdd button, so disabling kAdd blocks both
    // actions.
    const bool selected = m_list.GetSafeHwnd() != NULL && ListView_GetSelectedCount(m_list.GetSafeHwnd()) > 0;
    EnableItem(kRemove, selected && add != NULL && ::IsWindowEnabled(add));
}

void CPageExchModel::SelectRow(int row) {
    if (m_list.GetSafeHwnd() == NULL || m_list.GetItemCount() == 0) return;
    // Set before the focus moves, since focusing the list can send NM_SETFOCUS back into OnNotify
    // while this method is still running.
    m_current = row;
    m_list.SetFocus();
    m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(row);
    m_list.EnsureVisible(row, FALSE);
}

void CPageExchModel::AddStock(StockEntry* entry) {
    if (entry == nullptr) return;
    // The whole key: Shanghai's 000001 and Shenzhen's 000001 are two securities to test.
    for (const StockEntry* listed : m_stocks) {
        if (listed->key == entry->key) {
            Say(CString("已包含股票") + entry->key.GetCode() + ".", "提示...");
            return;
        }
    }
    // The new entry goes to the end, which makes its row size - 1 after the refill.
    m_stocks.push_back(entry);
    FillRows();
    SelectRow(static_cast<int>(m_stocks.size()) - 1);
    // FillRows has cleared the selection, and a focus notification may have come before the new
    // row was selected. The button is therefore worked out again now.
    UpdateRemoveButton();
}

void CPageExchModel::RemoveCurrent() {
    if (m_current < 0 || m_current >= static_cast<int>(m_stocks.size())) return;
    m_stocks.erase(m_stocks.begin() + m_current);
    FillRows();
    // The selection stays at the same position, or moves to the new last row. With three rows,
    // removing row 2 leaves two and selects min(2, 1) = 1; removing row 0 selects the new row 0.
    if (!m_stocks.empty()) SelectRow(std::min(m_current, static_cast<int>(m_stocks.size()) - 1));
    else m_current = -1;
    // Disabled although a row is selected again: the next click in the list, or the list regaining
    // the focus, enables it through UpdateRemoveButton.
    EnableItem(kRemove, false);
}

LRESULT CPageExchModel::OnStockPicked(LPARAM record) {
    const auto* info = reinterpret_cast<const DragStockInfo*>(record);
    if (info == nullptr) return -1;
    StockKey key = info->key;
    auto* entry = reinterpret_cast<StockEntry*>(SendCompileData(kServiceStockOfKey, reinterpret_cast<LPARAM>(&key)));
    // A security the service does not know gives -1. A duplicate still gives 0, because AddStock
    // itself tells the user about it.
    if (entry == nullptr) return -1;
    AddStock(entry);
    return 0;
}

void CPageExchModel::ClearGroups() {
    // CPtrArray frees only its own pointer storage, so the items have to be deleted before
    // RemoveAll forgets them.
    for (INT_PTR i = 0; i < m_groups.GetSize(); ++i) delete static_cast<RangeItem*>(m_groups.GetAt(i));
    m_groups.RemoveAll();
}

void CPageExchModel::SetGroups(const CPtrArray* groups) {
    // The old items are released first and the new ones copied, so the sender keeps ownership of
    // its array and items. Null as the argument simply empties the groups.
    ClearGroups();
    if (groups != nullptr)
        for (INT_PTR i = 0; i < groups->GetSize(); ++i)
            if (const auto* item = static_cast<const RangeItem*>(groups->GetAt(i))) m_groups.Add(new RangeItem(*item));
    ShowGroupNames();
}

void CPageExchModel::ShowGroupNames() {
    CString names;
    for (INT_PTR i = 0; i < m_groups.GetSize(); ++i) {
        if (!names.IsEmpty()) names += ",";
        names += static_cast<const RangeItem*>(m_groups.GetAt(i))->name;
    }
    SetItemText(kGroupNames, names);
}

BOOL CPageExchModel::OnKillActive(int direction) {
    if (direction != 1) return TRUE;
    return ValidateAndStore() != 0;
}

int CPageExchModel::ValidateAndStore() {
    if (m_hWnd == NULL) return 0;
    ExchModelSetting& m = m_copyPart;
    // Starting again from m_stocks keeps group members of an earlier call from piling up. Members
    // found below go into the copy only, not into the visible list.
    m.m_stocks = m_stocks;
    m.m_singleStock = IsChecked(kSingle) ? 1 : 0;
    m.m_buyAll = IsChecked(kBuyAll) ? 1 : 0;
    m.m_randomBuy = IsChecked(kRandom) ? 1 : 0;
    m.m_sortDescending = IsChecked(kDescending) ? 1 : 0;
    // Text that does not start with a number, including an empty edit, is parsed as 0 by strtol,
    // strtoll and atof alike.
    m.m_maxHold = CPageExchBuy::ClampShort(std::strtol(ItemText(kMaxHold), nullptr, 10));
    m.m_maxBuyPerBar = CPageExchBuy::ClampShort(std::strtol(ItemText(kMaxBuy), nullptr, 10));
    m.m_capitalPerStock = static_cast<double>(std::strtoll(ItemText(kMoney), nullptr, 10));
    GetExchRunWide().feeRate = std::atof(ItemText(kFeeRate));
    if (m_groups.GetSize() > 0) {
        CalcRequest request;
        request.range = &m_groups;
        if (auto* found = reinterpret_cast<const CPtrArray*>(SendCompileData(kServiceGroupStocks, reinterpret_cast<LPARAM>(&request))))
            for (INT_PTR i = 0; i < found->GetSize(); ++i) {
                auto* entry = static_cast<StockEntry*>(found->GetAt(i));
                // Duplicates are recognised by address here, not by key as in AddStock. With A and
                // B listed and a group of B and C, the copy becomes A, B, C.
                if (entry != nullptr && std::find(m.m_stocks.begin(), m.m_stocks.end(), entry) == m.m_stocks.end())
                    m.m_stocks.push_back(entry);
            }
    }
    // Checked after the merge, so a group alone is enough. On failure the copy and the fee rate
    // already hold the new values, but ApplyToEngine is not reached.
    if (m.m_stocks.empty()) {
        Say("股票不能为空");
        return 0;
    }
    return ApplyToEngine(nullptr);
}

BOOL CPageExchModel::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR) {
        // VK_RETURN and the carriage return character are both 13, so this catches the key message
        // and the typed character. Returning TRUE keeps them from being dispatched.
        if (pMsg->wParam == VK_RETURN) {
            SendEnterToWizard();
            return TRUE;
        }
        // The number edits take their digits; the fee rate is one of them, or it could not be typed.
        const int target = ::GetDlgCtrlID(pMsg->hwnd);
        // Only edits that are direct children of this page count. The test below also leaves out
        // the space and control characters such as backspace (8) and escape (27), which continue
        // to the base class.
        const bool ownEdit = ::GetParent(pMsg->hwnd) == m_hWnd && (target == kMoney || target == kMaxBuy || target == kMaxHold || target == kFeeRate);
        // Only typed characters open the keyboard wizard; a key's own message waits for its character.
        if (!ownEdit && pMsg->message == WM_CHAR && pMsg->wParam > ' ' && HasFormulaMainWindow()) {
            WizardKeyRecord record{WizardWindow(), static_cast<int32_t>(pMsg->wParam)};
            // A nonzero answer means the character was taken; with 0 it is handled as usual.
            if (SendCompileData(kServiceKeyboardWizard, reinterpret_cast<LPARAM>(&record)) != 0) return TRUE;
        }
    }
    return CPageExchBase::PreTranslateMessage(pMsg);
}

BOOL CPageExchModel::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kSingle:
        case kWhole: ShowModel(); return TRUE;
        // These buttons need no action when clicked, because ValidateAndStore reads their state
        // later.
        case kBuyAll:
        case kBuyLimited:
        case kRandom:
        case kByIndicator: return TRUE;
        case kAdd: {
            EnableItem(kRemove, false);
            // Key 0 opens the wizard without a first character, unlike the typed one in
            // PreTranslateMessage. The window handed over is the sheet's, not the page's.
            WizardKeyRecord record{WizardWindow(), 0};
            SendCompileData(kServiceKeyboardWizard, reinterpret_cast<LPARAM>(&record));
            return TRUE;
        }
        case kRemove: RemoveCurrent(); return TRUE;
        case kGroupButton: SendCompileData(kServiceChooseRange, reinterpret_cast<LPARAM>(WizardWindow())); return TRUE;
        default: break;
        }
    }
    return CPageExchBase::OnCommand(wParam, lParam);
}

BOOL CPageExchModel::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kList) {
        if (header->code == NM_CLICK) {
            // A click beside the rows has iItem -1. The last current row is then kept, while the
            // button follows the actual selection.
            const int row = reinterpret_cast<const NMITEMACTIVATE*>(lParam)->iItem;
            if (row >= 0) m_current = row;
            UpdateRemoveButton();
            return TRUE;
        }
        if (header->code == NM_SETFOCUS) {
            UpdateRemoveButton();
            return TRUE;
        }
    }
    return CPageExchBase::OnNotify(wParam, lParam, pResult);
}

LRESULT CPageExchModel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == g_msgCompileDragData) {
        // The record is an address: only from a sender of this process.
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return -1;
        return OnStockPicked(lParam);
    }
    if (message == g_msgCompileData) {
        if (!AfxCameFromThisProcess(m_hWnd, message, wParam, lParam)) return 0;
        if (wParam == kSetGroups) {
            SetGroups(reinterpret_cast<const CPtrArray*>(lParam));
            return 0;
        }
        // This hands out the page's own array, not a copy. The items stay owned here and are
        // deleted by the next kSetGroups, so the receiver must not free or keep them.
        if (wParam == kGetGroups) return reinterpret_cast<LRESULT>(&m_groups);
        return 0;
    }
    return CPageExchBase::WindowProc(message, wParam, lParam);
}
