/*
 * Collects a date span, a sort type and a range of markets or blocks, and sends them to the active
 * frame as one ranking request. The range is a single process-wide list of owned RangeItem
 * objects, edited through the helpers below and released by the dialog's destructor. OnInitDialog
 * fills in defaults, the frame can read or replace the range through the registered "Compile Data"
 * message, and OnOK sends the request before emptying the list.
 */
#include "tickdesk/tools/DlgStageSort.h"
#include <commctrl.h>
#include <iterator>
#include <memory>
#include "chartlib/settings/BlockMarket.h"
#include "formula/engine/Expression.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/Dates.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/IntervalSettingsRecord.h"
#include "formula/engine/RangeItem.h"
#include "tickdesk/tools/ToolFrameServices.h"

namespace {

constexpr WPARAM kChooseRangeService = 2;
constexpr WPARAM kRangeOfRequester = 3;
constexpr WPARAM kRangeChosen = 1;
constexpr WPARAM kStageRankingService = 70;
constexpr uint16_t kPickUserFormula = 0x801;
constexpr int kDefaultDays = 30;
constexpr int kRadioIds[] = {1336, 1877, 1878, 1370, 1163, 1164};
constexpr int kSortCommands[] = {30123, 30126, 30124, 30125, 30123, 30127};

// The array holds plain pointers and deletes none of its items, so EmptyRange has to run before
// the array is reset or cleared.
std::unique_ptr<CPtrArray> g_range;

UINT CompileDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("Compile Data");
    return message;
}

CPtrArray& EnsureRange()
{
    if (!g_range)
        g_range = std::make_unique<CPtrArray>();
    return *g_range;
}

void EmptyRange()
{
    if (!g_range)
        return;
    for (INT_PTR i = 0; i < g_range->GetSize(); ++i)
        delete static_cast<RangeItem*>(g_range->GetAt(i));
    g_range->RemoveAll();
}

void DeleteRange()
{
    EmptyRange();
    g_range.reset();
}

void AddRangeItem(const CString& name, int32_t code)
{
    auto item = std::make_unique<RangeItem>();
    item->name = name;
    item->code = code;
    EnsureRange().Add(item.release());
}

SYSTEMTIME PickerTime(int year, int month, int day)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    return time;
}

// Splits a yyyymmdd number: 20240315 gives 2024, 3 and 15. Day numbers can be subtracted across
// months, which the packed form cannot.
int64_t DaysOfDate(int date) { return DaysFromCivil(date / 10000, date / 100 % 100, date % 100); }

}  // namespace

CPtrArray* GetStageSortRange() { return g_range.get(); }

CDlgStageSort::CDlgStageSort(CWnd* pParent) : CVelBaseDialog(kStageSortDialog, pParent)
{
    // The template's pickers need their class before the dialog is made.
    INITCOMMONCONTROLSEX init{sizeof init, ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&init);
}

CDlgStageSort::~CDlgStageSort() { DeleteRange(); }

void CDlgStageSort::SetTimes(time_t start, time_t end)
{
    m_start = start;
    m_end = end;
}

// The sort type is an index into kSortCommands, so 3 gives 30125; a value outside the table falls
// back to 30123.
int CDlgStageSort::CommandOfSortType(int sortType)
{
    return sortType >= 0 && sortType < static_cast<int>(std::size(kSortCommands)) ? kSortCommands[sortType] : 30123;
}

// The first match wins: 30123 stands at positions 0 and 4 and selects type 0. An unknown command
// leaves the current type unchanged.
void CDlgStageSort::SetSortCommand(int command)
{
    // The formula kind is left out: it would open the formula picker as the dialog opens.
    for (int type = 0; type < kStageSortUserFormula; ++type)
        if (kSortCommands[type] == command) {
            m_sortType = type;
            return;
        }
}

void CDlgStageSort::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kStageSortFormulaText, m_formulaText);
    DDX_Control(pDX, kStageSortRangeText, m_rangeText);
    DDX_Radio(pDX, kStageSortFirstRadio, m_sortType);
}

BOOL CDlgStageSort::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    EnsureRange();
    OnSortType();
    const SYSTEMTIME limits[2] = {PickerTime(1978, 1, 1), PickerTime(2038, 1, 1)};
    for (int id : {kStageSortStartPicker, kStageSortEndPicker}) {
        const HWND picker = ::GetDlgItem(m_hWnd, id);
        ::SendMessageA(picker, DTM_SETRANGE, GDTR_MIN | GDTR_MAX, reinterpret_cast<LPARAM>(limits));
        ::SendMessageA(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>("yyyy年MM月dd日"));
    }
    // Without times from the opener: today's trading date and 30 days before it.
    time_t end = m_end, start = m_start;
    if (end <= 0)
        end = StepBackTradingDays(0, GetTodayDate());
    // Counts back from the end date just settled, so the end has to be worked out first: 30 days
    // of 86400 seconds are 2592000 seconds.
    if (start <= 0)
        start = end - static_cast<time_t>(kDefaultDays) * 86400;
    SetPicker(kStageSortStartPicker, start);
    SetPicker(kStageSortEndPicker, end);
    CWnd* frame = GetToolFrameServices().GetActiveFrame();
    if (frame == nullptr)
        return FALSE;
    // Only an empty range gets a default: the category of the stock on the active page, or two
    // fixed category words if there is none.
    if (g_range->GetSize() == 0) {
        if (const StockEntry* stock = GetToolFrameServices().GetActivePageStock()) {
            AddRangeItem(CString(), static_cast<int32_t>(stock->key.type));
        } else {
            AddRangeItem(CString(), 0x1101);
            AddRangeItem(CString(), 0x1201);
        }
    }
    ::CheckDlgButton(m_hWnd, kStageSortExactExRights, BST_CHECKED);
    // Has to come before SetRange: the default items were added without names, and this call
    // derives the names that SetRange joins into the displayed text.
    RefreshRangeText();
    SetRange(g_range.get(), false);
    return TRUE;
}

void CDlgStageSort::SetPicker(int id, time_t time)
{
    // The pickers hold 1978 to 2038: a time outside is brought to the nearer end.
    tm local{};
    const time_t low = 252460800, high = 2145916800;  // 1978-01-01, 2038-01-01 (UTC)
    time = time < low ? low : (time > high ? high : time);
    if (localtime_s(&local, &time) != 0)
        return;
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become 2024 and 3.
    SYSTEMTIME value = PickerTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    ::SendMessageA(::GetDlgItem(m_hWnd, id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
}

// Returns the date as yyyymmdd, 15 March 2024 as 20240315, or 0 if the picker holds no date. Such
// numbers compare in date order, as OnOK needs.
int CDlgStageSort::ReadPicker(int id) const
{
    SYSTEMTIME time{};
    if (::SendMessageA(::GetDlgItem(m_hWnd, id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID)
        return 0;
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

BOOL CDlgStageSort::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        for (int radio : kRadioIds)
            if (id == radio) {
                OnSortType();
                return TRUE;
            }
        if (id == kStageSortChooseRange) {
            OnChooseRange();
            return TRUE;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgStageSort::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A registered message gets its number at run time, so it is compared here. lParam may be an
    // address, which means something only inside the process that sent it; other senders get 0.
    if (message == CompileDataMessage())
        return AfxCameFromThisProcess(m_hWnd, message, wParam, lParam) ? OnCompileData(wParam, lParam) : 0;
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

void CDlgStageSort::OnSortType()
{
    // Saved before UpdateData overwrites m_sortType with the clicked radio, so ChooseUserFormula
    // can go back to it.
    m_previousSortType = m_sortType;
    if (!UpdateData(TRUE))
        return;
    ::EnableWindow(::GetDlgItem(m_hWnd, kStageSortFormulaText), m_sortType == kStageSortUserFormula);
    if (m_sortType == kStageSortUserFormula)
        ChooseUserFormula();
}

void CDlgStageSort::ChooseUserFormula()
{
    m_request = OpenExpressRequest(kPickUserFormula);
    GetFormulaEngineLibrary().VelOpenExpress(0, &m_request);
    // The picker's answer comes back in the request's argument. Null means no formula was chosen:
    // the earlier sort type returns, the radios are set from it and the text field's state
    // follows.
    if (auto* formula = static_cast<CExpression*>(m_request.argument)) {
        m_pFormula = formula;
        m_formulaText.SetWindowText(formula->GetName() + "-" + formula->GetDescription());
    } else {
        m_sortType = m_previousSortType;
        UpdateData(FALSE);
        ::EnableWindow(::GetDlgItem(m_hWnd, kStageSortFormulaText), m_sortType == kStageSortUserFormula);
    }
    ::SetFocus(m_hWnd);
}

void CDlgStageSort::OnChooseRange()
{
    // Passes this window's handle along with the service, so the frame knows which window to
    // address with the codes that OnCompileData handles.
    if (const HWND frame = GetToolActiveFrame())
        AfxSendInProcess(frame, CompileDataMessage(), kChooseRangeService, reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CDlgStageSort::OnCompileData(WPARAM wParam, LPARAM lParam)
{
    if (wParam == kRangeOfRequester)
        return reinterpret_cast<LRESULT>(g_range.get());
    if (wParam == kRangeChosen) {
        // The old items go first, so the copies made by SetRange replace the range and do not
        // extend it.
        EmptyRange();
        if (lParam != 0)
            SetRange(reinterpret_cast<const CPtrArray*>(lParam), true);
    }
    return 0;
}

// Shows the item names joined by commas and, with bCopy, adds a copy of each item to the shared
// range. The given list stays the caller's. A null list changes nothing, and null items are
// skipped.
void CDlgStageSort::SetRange(const CPtrArray* pList, bool bCopy)
{
    if (pList == nullptr)
        return;
    EnsureRange();
    CString text;
    const INT_PTR count = pList->GetSize();  // the shared list may be the one walked
    for (INT_PTR i = 0; i < count; ++i) {
        const auto* item = static_cast<const RangeItem*>(pList->GetAt(i));
        if (item == nullptr)
            continue;
        if (!text.IsEmpty())
            text += ",";
        text += item->name;
        if (bCopy)
            AddRangeItem(item->name, item->code);
    }
    if (text.IsEmpty())
        text = "目前空，请选择";
    if (m_rangeText.GetSafeHwnd() != NULL && ::IsWindow(m_rangeText.GetSafeHwnd())) {
        m_rangeText.SetWindowText(text);
        UpdateData(TRUE);
    }
}

void CDlgStageSort::RefreshRangeText()
{
    CString text;
    for (INT_PTR i = 0; g_range && i < g_range->GetSize(); ++i) {
        auto* item = static_cast<RangeItem*>(g_range->GetAt(i));
        // Block items keep the name they came with; only market categories have one that can be
        // worked out from the code.
        if (item == nullptr || item->code == kRangeItemBlock)
            continue;
        // The code holds the market in its upper bits and the category in the low four: 0x1101
        // splits into 0x1100 and 1.
        item->name = GetMarketCategoryName(static_cast<MarketType>(item->code & 0xFFF0), item->code & 0x000F);
        if (!text.IsEmpty())
            text += ";";
        text += item->name;
    }
    if (!text.IsEmpty())
        m_rangeText.SetWindowText(text);
}

void CDlgStageSort::OnOK()
{
    const HWND frame = GetToolActiveFrame();
    if (frame == NULL)
        return;
    const int start = ReadPicker(kStageSortStartPicker);
    const int end = ReadPicker(kStageSortEndPicker);
    if (start > end) {
        ::MessageBoxA(m_hWnd, "起始时间设置错误", "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    UpdateData(TRUE);
    IntervalSettingsRecord request{};
    request.endDate = end;
    // The start date travels only as a distance from the end: 20240301 to 20240315 gives 14, and
    // equal dates give 0.
    request.dayCount = static_cast<int32_t>(DaysOfDate(end) - DaysOfDate(start));
    request.kind = CommandOfSortType(m_sortType);
    request.exactExRights = ::IsDlgButtonChecked(m_hWnd, kStageSortExactExRights) == BST_CHECKED ? 1 : 0;
    request.range = &EnsureRange();
    request.formula = m_pFormula;
    AfxSendInProcess(frame, CompileDataMessage(), kStageRankingService, reinterpret_cast<LPARAM>(&request));
    // Comes after the send, because the request points at this list and not at a copy.
    EmptyRange();
    CVelBaseDialog::OnOK();
}

void CDlgStageSort::OnCancel()
{
    // Cancelling drops the chosen range as well, so the next opening begins with the defaults.
    DeleteRange();
    CVelBaseDialog::OnCancel();
}
