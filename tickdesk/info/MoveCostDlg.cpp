/*
 * Lets the user edit two lists of day counts and a spread mode, working directly in the block that
 * GetMoveCostSettings returns. Two free functions keep the slots of a list in order. The dialog
 * finds the list of the selected tab through SelectedSlots, changes it, refills the rows from it,
 * then recalculates the active chart and saves. Each row carries its slot number, so a deletion
 * goes from row to slot without reading the row's text.
 */
#include "tickdesk/info/MoveCostDlg.h"
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include "chartlib/indicators/ColourSteps.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/WinApp.h"
#include "platform/classlib/WinThread.h"
#include "tickdesk/frame/ZqChildFrameServices.h"
#include "tickdesk/info/RecalcActiveTechAnalysis.h"
#include "tickdesk/tools/PublicInputDialog.h"

IMPLEMENT_DYNAMIC(CMoveCostDlg, CVelBaseDialog)

namespace {

constexpr int16_t kFlameColour = 81;     // 火焰山
constexpr int16_t kActivityColour = 82;  // 活跃度
constexpr int kFlameImage = 58;
constexpr int kActivityImage = 59;
constexpr DWORD kDigitsOnly = 0x2000;

// Ascending, the used values first and -1 behind.
void CompactDayCounts(int32_t (&days)[kMoveCostDayCount])
{
    // Sorting puts the free slots in front, so the used values are rotated forward and the tail is
    // refilled. {20, -1, 5} followed by seven -1 sorts to eight -1, 5, 20; the rotation by eight
    // puts 5, 20 first and the last eight become -1. With no used value the rotation changes
    // nothing and all ten are filled.
    std::sort(std::begin(days), std::end(days));
    auto firstUsed = std::find_if(std::begin(days), std::end(days), [](int32_t v) { return v >= 0; });
    std::rotate(std::begin(days), firstUsed, std::end(days));
    std::fill(std::end(days) - (firstUsed - std::begin(days)), std::end(days), -1);
}

COLORREF NamedColour(int16_t id, COLORREF fallback)
{
    const ColorItem* item = GetPublicData()->FindColorItem(id);
    return item != nullptr ? item->color : fallback;
}

uint32_t DisplayStyle() { return GetPublicData()->m_displayFlags[0]; }

// The row keeps its slot in the high word; the low word names no colour item.
uint32_t RowValue(int slot) { return (static_cast<uint32_t>(slot) << 16) | 0xFFFF; }
// Slot 3 is stored as 0x0003FFFF, and the shift by 16 gives 3 back.
int SlotOfRow(uint32_t value) { return static_cast<int>(value >> 16); }

}  // namespace

// A full list is reported before duplicates are looked for, so a value already present gives kFull
// once count is ten. Zero and negative numbers are ignored, since a negative value marks a free
// slot.
DayCountAdd AddDayCount(int32_t (&days)[kMoveCostDayCount], int32_t& count, int n)
{
    if (n <= 0)
        return DayCountAdd::kIgnored;
    count = std::clamp(count, 0, kMoveCostDayCount);
    if (count >= kMoveCostDayCount)
        return DayCountAdd::kFull;
    if (std::find(std::begin(days), std::end(days), n) != std::end(days))
        return DayCountAdd::kIgnored;
    // The slots are asked as well, because count may be below ten while no slot is free.
    auto free = std::find_if(std::begin(days), std::end(days), [](int32_t v) { return v < 0; });
    if (free == std::end(days))
        return DayCountAdd::kFull;
    *free = n;
    CompactDayCounts(days);
    ++count;
    return DayCountAdd::kAdded;
}

void RemoveDayCount(int32_t (&days)[kMoveCostDayCount], int32_t& count, int i)
{
    if (i < 0 || i >= kMoveCostDayCount)
        return;
    // Freeing a used slot leaves count within 0 to 9, whatever it held before; an already free
    // slot leaves it alone.
    if (days[i] >= 0)
        count = std::max(0, std::min(count, kMoveCostDayCount) - 1);
    days[i] = -1;
    CompactDayCounts(days);
}

// The dialog edits the shared block itself and not a copy, so closing it undoes nothing.
CMoveCostDlg::CMoveCostDlg(CWnd* pParent) : CVelBaseDialog(kMoveCostDialog, pParent), m_pSettings(GetMoveCostSettings())
{
}

void CMoveCostDlg::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kMoveCostList, m_list);
    DDX_Control(pDX, kMoveCostTab, m_tab);
    DDX_Control(pDX, 1935, m_fine);
}

BOOL CMoveCostDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // The counts come from the profile: within the ten slots before any list is walked.
    m_pSettings->countB = m_pSettings->CountB();
    m_pSettings->countC = m_pSettings->CountC();
    // The insert positions matter: SelectedSlots reads index 0 as daysB and index 1 as daysC.
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<LPSTR>("火焰山");
    item.iImage = kFlameImage;
    ::SendMessageA(m_tab.GetSafeHwnd(), TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    item.pszText = const_cast<LPSTR>("活跃度");
    item.iImage = kActivityImage;
    ::SendMessageA(m_tab.GetSafeHwnd(), TCM_INSERTITEMA, 1, reinterpret_cast<LPARAM>(&item));
    RecalcActiveTechAnalysis();
    const bool flame = (DisplayStyle() & (kCostOlderLayers | kCostFiveLayers)) != 0;
    ::SendMessageA(m_tab.GetSafeHwnd(), TCM_SETCURSEL, flame ? 0 : 1, 0);
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so the first fill has to be called here.
    ListSelectedTab();
    ::CheckRadioButton(m_hWnd, kMoveCostAverage, kMoveCostTriangle,
                       m_pSettings->mode == 1 ? kMoveCostTriangle : kMoveCostAverage);
    return TRUE;
}

bool CMoveCostDlg::SelectedSlots(int32_t*& days, int32_t*& count, const char*& label)
{
    switch (::SendMessageA(m_tab.GetSafeHwnd(), TCM_GETCURSEL, 0, 0)) {
    case 0:
        // The pointers lead into the settings block, so what the callers write through them
        // changes the settings at once.
        days = m_pSettings->daysB;
        count = &m_pSettings->countB;
        label = "前";
        return true;
    case 1:
        days = m_pSettings->daysC;
        count = &m_pSettings->countC;
        label = "内";
        return true;
    default:
        return false;
    }
}

void CMoveCostDlg::ListSelectedTab()
{
    int32_t* days = nullptr;
    int32_t* count = nullptr;
    const char* label = nullptr;
    if (!SelectedSlots(days, count, label))
        return;
    const bool flame = days == m_pSettings->daysB;
    FillList(flame ? NamedColour(kFlameColour, 0x0000FF) : NamedColour(kActivityColour, 0xFF0000), days, *count,
             label);
}

void CMoveCostDlg::FillList(COLORREF base, const int32_t* days, int count, const char* label)
{
    m_list.ResetContent();
    m_list.DeleteAllItemData();
    const uint32_t style = DisplayStyle();
    (void)count;  // the slots say which are used: -1 is free
    for (int i = 0; i < kMoveCostDayCount; ++i) {
        if (days[i] < 0)
            continue;
        ColourStep step;
        // With kCostOlderLayers set the colour steps start at 1 instead of 0, so slot 0 does not
        // get step 0.
        step.index = static_cast<uint8_t>((style & kCostOlderLayers) != 0 ? i + 1 : i);
        step.colour = base;
        step.Update(base, style, base);
        CString text;
        text.Format("%i天%s成本分布", days[i], label);
        // Free slots are skipped, so a row's position need not equal its slot; the slot travels in
        // the row value for OnDelete.
        const SettingItem row = SettingItem::Of(SettingItem::kInert, 0, RowValue(i), step.colour, text);
        m_list.InsertItem(-1, &row);
    }
}

BOOL CMoveCostDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kMoveCostAdd:
            OnAdd();
            return TRUE;
        case kMoveCostDelete:
            OnDelete();
            return TRUE;
        case kMoveCostAverage:
            SetSpread(2);
            return TRUE;
        case kMoveCostTriangle:
            SetSpread(1);
            return TRUE;
        default:
            break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CMoveCostDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == kMoveCostTab && header->code == TCN_SELCHANGE) {
        ListSelectedTab();
        return TRUE;
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

void CMoveCostDlg::SetSpread(int mode)
{
    // Applied at once; saved with the next change of the lists.
    m_pSettings->mode = mode;
    RecalcActiveTechAnalysis();
}

void CMoveCostDlg::OnAdd()
{
    const CString answer = ShowPublicInputDialog(this, "添加成本分布", "输入数值N，表示N天前（后）成本分布：", "",
                                                 nullptr, kDigitsOnly);
    if (answer.IsEmpty())
        return;
    const long n = std::atol(answer);
    if (n <= 0)
        return;
    int32_t* days = nullptr;
    int32_t* count = nullptr;
    const char* label = nullptr;
    if (!SelectedSlots(days, count, label))
        return;
    // SelectedSlots hands out a pointer to the first element; the cast restores the ten-element
    // array type that AddDayCount takes by reference.
    auto& slots = *reinterpret_cast<int32_t(*)[kMoveCostDayCount]>(days);
    const DayCountAdd result = AddDayCount(slots, *count, static_cast<int>(n));
    if (result == DayCountAdd::kFull) {
        AfxMessageBox("现在最多只能设置10组数据");
        return;
    }
    if (result != DayCountAdd::kAdded)
        return;
    ListSelectedTab();
    RecalcActiveTechAnalysis();
    SaveMoveCostSettings();
}

void CMoveCostDlg::OnDelete()
{
    const int selected = m_list.GetCurSel();
    if (selected < 0)
        return;
    // The slot is read before DeleteItem, while the row and its data still exist.
    const SettingItem* row = static_cast<const SettingItem*>(m_list.GetItemDataPtr(selected));
    const int slot = row != nullptr ? SlotOfRow(row->valueA) : -1;
    m_list.DeleteItem(selected);
    int32_t* days = nullptr;
    int32_t* count = nullptr;
    const char* label = nullptr;
    if (SelectedSlots(days, count, label) && slot >= 0 && slot < kMoveCostDayCount) {
        RemoveDayCount(*reinterpret_cast<int32_t(*)[kMoveCostDayCount]>(days), *count, slot);
        // Compacting moves the later values down one slot, so the remaining rows hold outdated
        // slot numbers until the list is refilled.
        ListSelectedTab();
    }
    // The refill drops the selection; the row above the deleted one is chosen, or row 0 after
    // deleting the first.
    m_list.SetCurSel(std::max(0, selected - 1));
    RecalcActiveTechAnalysis();
    SaveMoveCostSettings();
}

void InstallMoveCostDialog()
{
    // The main window is looked up at each run, not when the hook is installed.
    GetServiceCommandHooks().runMoveCostDialog = [] {
        CMoveCostDlg dialog(AfxGetMainWnd());
        dialog.DoModal();
    };
}
