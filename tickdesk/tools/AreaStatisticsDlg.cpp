#include "tickdesk/tools/AreaStatisticsDlg.h"
#include <commctrl.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "chartlib/objects/FigurePorts.h"
#include "chartlib/settings/PublicData.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/WinApp.h"
#include "shared/market/CommNotify.h"
#include "shared/market/Dates.h"
#include "shared/market/RequestSequence.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/tools/AreaQuantityFormat.h"
#include "tickdesk/tools/AreaTickExchange.h"
#include "tickdesk/tools/DlgStageSort.h"
#include "tickdesk/tools/PieLayout.h"
#include "tickdesk/tools/ToolFrameServices.h"

const COLORREF kAreaPieColours[6] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFFFF00, 0xFF00FF};

namespace {

constexpr int kKLineValueCount = 10;
constexpr int kTickValueCount = 18;
constexpr int kClassCount = 5;
constexpr int kDefaultThreshold = 500;
constexpr int kQuoteServer = 1;
constexpr int kHongKongServer = 5;
constexpr const char* kClassNames[kClassCount] = {"主买大单", "主买小单", "主卖大单", "主卖小单", "不明成交"};
constexpr const char* kColumns[] = {"方向", "成交价", "成交量", "日期", "时间"};

UINT CommDataMessage()
{
    static const UINT message = ::RegisterWindowMessageA("VEL Comm Data");
    return message;
}

// Each dialog's owner tag, echoed by the server: unique among the dialogs of the process.
uint32_t NextOwnerId()
{
    static std::atomic<uint32_t> next{0x41530001u};
    return next.fetch_add(1);
}

int ThresholdOption()
{
    CPublicData* data = GetPublicData();
    const OptionItem* option = data != nullptr ? data->FindOptionByKey(kBigOrderThresholdOption) : nullptr;
    return option != nullptr ? static_cast<int>(std::atol(option->value)) : kDefaultThreshold;
}

void LocalMonthDay(int* month, int* day)
{
    const time_t now = std::time(nullptr);
    tm local{};
    localtime_s(&local, &now);
    *month = local.tm_mon + 1;
    *day = local.tm_mday;
}

void MeasureText(HDC dc, const char* text, int* width, int* height)
{
    SIZE size{};
    ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    *width = size.cx;
    *height = size.cy;
}

// The dialog has no WS_CLIPCHILDREN: erasing it alone would wipe its controls, so they are
// redrawn with it.
void RedrawWithControls(HWND dialog, bool now)
{
    ::RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | (now ? RDW_UPDATENOW : 0));
}

}  // namespace

BEGIN_MESSAGE_MAP(CAreaStatisticsDlg, CVelBaseDialog)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CAreaStatisticsDlg::CAreaStatisticsDlg(const StockEntry* pStock, const FigureDataSet* pBars, int dateMode, CWnd* pParent)
    : CVelBaseDialog(kAreaStatisticsKLineDialog, pParent), m_template(kAreaStatisticsKLineDialog), m_pBars(pBars),
      m_dateMode(dateMode == 2 ? 2 : 1), m_ownerId(NextOwnerId())
{
    INITCOMMONCONTROLSEX init{sizeof init, ICC_DATE_CLASSES};
    ::InitCommonControlsEx(&init);
    if (pStock != nullptr) {
        m_stock = std::make_unique<StockEntry>();
        m_stock->CopyFrom(pStock);
    }
}

CAreaStatisticsDlg::CAreaStatisticsDlg(const StockEntry* pStock, CWnd* pParent)
    : CVelBaseDialog(kAreaStatisticsTickDialog, pParent), m_template(kAreaStatisticsTickDialog), m_dateMode(0),
      m_threshold(ThresholdOption()), m_ownerId(NextOwnerId())
{
    INITCOMMONCONTROLSEX init{sizeof init, ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&init);
    if (pStock != nullptr) {
        m_stock = std::make_unique<StockEntry>();
        m_stock->CopyFrom(pStock);
    }
}

CAreaStatisticsDlg::~CAreaStatisticsDlg() { GetToolFrameServices().RemoveNotifyWindow(this); }

void CAreaStatisticsDlg::SetInterval(ChartIntervalInfo interval)
{
    m_interval = interval;
    if (IsTickVariant()) {
        m_windowStart = interval.windowStart;
        m_windowEnd = interval.windowEnd;
    } else {
        m_start = interval.start;
        m_end = interval.end;
    }
}

void CAreaStatisticsDlg::DoDataExchange(CDataExchange* pDX)
{
    CVelBaseDialog::DoDataExchange(pDX);
    if (!IsTickVariant())
        return;
    DDX_Control(pDX, kAreaTabs, m_tabs);
    DDX_Control(pDX, kAreaThresholdEdit, m_thresholdEdit);
    DDX_Control(pDX, kAreaBigOrderList, m_list);
    DDX_Text(pDX, kAreaThresholdEdit, m_threshold);
}

BOOL CAreaStatisticsDlg::OnInitDialog()
{
    CVelBaseDialog::OnInitDialog();
    // The broadcast list keeps the window's handle: registered once there is one.
    GetToolFrameServices().AddNotifyWindow(this);
    const CString name = m_stock != nullptr ? m_stock->GetName() : CString();
    SetWindowText(name + " 区间统计");
    m_pickersSet = false;
    if (!IsTickVariant()) {
        ::ShowWindow(::GetDlgItem(m_hWnd, 10357), SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, 10358), SW_HIDE);
        return TRUE;
    }
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    RECT client{};
    m_list.GetClientRect(&client);
    const int w = (client.right - client.left) / 5;
    const int widths[] = {w, w, w + 10, w - 5, w - 5};
    for (int i = 0; i < 5; ++i)
        m_list.InsertColumn(i, kColumns[i], LVCFMT_LEFT, widths[i]);
    m_list.ShowWindow(SW_HIDE);
    m_tabs.InsertItem(0, "统计信息");
    m_tabs.InsertItem(1, "大单成交");
    m_tabs.SetCurSel(0);
    RequestTicks();
    return TRUE;
}

BOOL CAreaStatisticsDlg::PreTranslateMessage(MSG* pMsg)
{
    // Neither key closes the dialog: 关闭 and the close box are the ways out.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        return TRUE;
    return CVelBaseDialog::PreTranslateMessage(pMsg);
}

BOOL CAreaStatisticsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case kAreaStageRanking:
            OnStageRanking();
            return TRUE;
        case kAreaModifyThreshold:
            OnModifyThreshold();
            return TRUE;
        default:
            break;
        }
    }
    return CVelBaseDialog::OnCommand(wParam, lParam);
}

BOOL CAreaStatisticsDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->hwndFrom != NULL && ::GetParent(header->hwndFrom) == m_hWnd) {
        const int id = static_cast<int>(header->idFrom);
        if (header->code == DTN_DATETIMECHANGE && (id == kAreaStartPicker || id == kAreaEndPicker)) {
            // The pickers' own change notices of SetPicker are no user's change.
            if (!m_settingPicker)
                KeepPickersInsideBars(id);
            return TRUE;
        }
        if (header->code == TCN_SELCHANGING && id == kAreaTabs && IsTickVariant()) {
            // The tab being left decides: leaving the statistics shows the list.
            m_list.ShowWindow(m_tabs.GetCurSel() == 0 ? SW_SHOW : SW_HIDE);
            RedrawWithControls(m_hWnd, true);
            if (pResult != nullptr)
                *pResult = FALSE;
            return TRUE;
        }
    }
    return CVelBaseDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CAreaStatisticsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CommDataMessage())
        return OnCommData(wParam, lParam);
    return CVelBaseDialog::WindowProc(message, wParam, lParam);
}

void CAreaStatisticsDlg::RequestTicks()
{
    if (m_stock == nullptr)
        return;
    const AreaTickRequest request = MakeAreaTickRequest(m_stock->key, m_ownerId, AdvanceRequestSequence(1));
    const bool hongKong = (m_stock->key.type & kMarketGroupMask) == kGroupHongKong;
    GetToolFrameServices().SendRequestToServer(&request, static_cast<int>(sizeof request), 0,
                                               hongKong ? kHongKongServer : kQuoteServer);
}

LRESULT CAreaStatisticsDlg::OnCommData(WPARAM wParam, LPARAM lParam)
{
    // The notice and its packet are addresses: only a sender of this process is believed.
    const auto* notify = reinterpret_cast<const CommNotify*>(lParam);
    if (notify == nullptr || !AfxCameFromThisProcess(m_hWnd, CommDataMessage(), wParam, lParam))
        return 0;
    if (notify->size < kCommNotifyDataSize || notify->subKind != kCommComplete || notify->data == nullptr ||
        notify->total <= 0)
        return 0;
    // Only the bytes that arrived are read.
    const int32_t length = notify->done > 0 ? std::min(notify->total, notify->done) : notify->total;
    const size_t before = m_ticks.size();
    const int taken = AcceptAreaTickAnswer(notify->data, static_cast<size_t>(length), m_ownerId, &m_ticks);
    if (taken != 0 || m_ticks.size() != before)
        RedrawWithControls(m_hWnd, false);
    return taken;
}

void CAreaStatisticsDlg::OnModifyThreshold()
{
    if (!IsTickVariant() || !UpdateData(TRUE))
        return;
    m_tick.bigOrders.clear();
    m_list.DeleteAllItems();
    m_refreshList = true;
    RedrawWithControls(m_hWnd, true);
}

void CAreaStatisticsDlg::OnStageRanking()
{
    if (IsTickVariant())
        return;
    const int start = ReadPicker(kAreaStartPicker), end = ReadPicker(kAreaEndPicker);
    CDlgStageSort stage(AfxGetMainWnd());
    stage.SetTimes(start > 0 ? std::max<time_t>(PackedTimeToTimeT(static_cast<uint32_t>(start)), 0) : 0,
                   end > 0 ? std::max<time_t>(PackedTimeToTimeT(static_cast<uint32_t>(end)), 0) : 0);
    EndDialog(IDCANCEL);
    stage.DoModal();
}

RECT CAreaStatisticsDlg::ControlRect(int id) const
{
    RECT rect{};
    const HWND control = ::GetDlgItem(m_hWnd, id);
    if (control == NULL)
        return rect;
    ::GetClientRect(control, &rect);
    ::MapWindowPoints(control, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void CAreaStatisticsDlg::SetPicker(int id, int yyyymmdd)
{
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(yyyymmdd / 10000);
    time.wMonth = static_cast<WORD>(yyyymmdd / 100 % 100);
    time.wDay = static_cast<WORD>(yyyymmdd % 100);
    m_settingPicker = true;
    ::SendMessageA(::GetDlgItem(m_hWnd, id), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
    m_settingPicker = false;
}

int CAreaStatisticsDlg::ReadPicker(int id) const
{
    SYSTEMTIME time{};
    if (::SendMessageA(::GetDlgItem(m_hWnd, id), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID)
        return 0;
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

void CAreaStatisticsDlg::KeepPickersInsideBars(int changed)
{
    const int count = m_pBars != nullptr ? m_pBars->GetBarCount() : 0;
    const BarRecord* bars = m_pBars != nullptr ? m_pBars->GetBars() : nullptr;
    if (IsTickVariant() || count <= 0 || bars == nullptr)
        return;
    const auto mode = static_cast<AreaDateMode>(m_dateMode);
    const int s = ReadPicker(kAreaStartPicker), e = ReadPicker(kAreaEndPicker);
    if (changed == kAreaStartPicker) {
        const int clamped = ClampAreaStart(bars, count, mode, s, e);
        if (clamped != s)
            SetPicker(kAreaStartPicker, clamped);
    } else {
        const int clamped = ClampAreaEnd(bars, count, mode, s, e);
        if (clamped != e)
            SetPicker(kAreaEndPicker, clamped);
    }
    RedrawWithControls(m_hWnd, false);
}

void CAreaStatisticsDlg::RunKLinePass()
{
    m_kline = KLineAreaStatistics{};
    const int count = m_pBars != nullptr ? m_pBars->GetBarCount() : 0;
    const BarRecord* bars = m_pBars != nullptr ? m_pBars->GetBars() : nullptr;
    if (count <= 0 || bars == nullptr)
        return;
    const auto mode = static_cast<AreaDateMode>(m_dateMode);
    ResolveAreaInterval(bars, count, mode, &m_start, &m_end);
    if (!m_pickersSet) {
        SetPicker(kAreaStartPicker, m_start);
        SetPicker(kAreaEndPicker, m_end);
        m_pickersSet = true;
    } else {
        m_start = ReadPicker(kAreaStartPicker);
        m_end = ReadPicker(kAreaEndPicker);
    }
    m_kline = ComputeKLineAreaStatistics(bars, count, mode, m_start, m_end, AreaStockUnitsOf(m_stock.get()));
}

void CAreaStatisticsDlg::RunTickPass()
{
    m_tick = TickAreaStatistics{};
    if (m_ticks.empty())
        return;
    TickAreaInput input = TickAreaInputOf(m_stock.get());
    input.windowStart = m_windowStart;
    input.windowEnd = m_windowEnd;
    input.threshold = m_threshold;
    LocalMonthDay(&input.month, &input.day);
    m_tick = ComputeTickAreaStatistics(m_ticks.data(), static_cast<int>(m_ticks.size()), input);
}

void CAreaStatisticsDlg::OnPaint()
{
    const bool computable = m_stock != nullptr && GetToolFrameServices().GetActiveFrame() != nullptr &&
                            (IsTickVariant() ? !m_ticks.empty() : m_pBars != nullptr && m_pBars->GetBarCount() > 0);
    // BeginPaint validates the dialog alone: a ValidateRect of a dialog without WS_CLIPCHILDREN
    // would take its controls' pending paints too.
    if (!computable) {
        CVelBaseDialog::OnPaint();
        return;
    }
    PAINTSTRUCT paint{};
    const HDC dc = ::BeginPaint(m_hWnd, &paint);
    PaintStatistics(dc);
    ::EndPaint(m_hWnd, &paint);
}

void CAreaStatisticsDlg::PaintStatistics(HDC dc)
{
    if (m_stock == nullptr || GetToolFrameServices().GetActiveFrame() == nullptr)
        return;
    if (IsTickVariant())
        RunTickPass();
    else
        RunKLinePass();
    const bool computed = IsTickVariant() ? m_tick.computed : m_kline.computed;
    if (!IsTickVariant() && m_pBars != nullptr && m_pBars->GetBarCount() > 0) {
        char shown[32] = {};
        ::GetDlgItemTextA(m_hWnd, kAreaBarCount, shown, sizeof shown);
        if (m_kline.countText != shown)
            SetDlgItemText(kAreaBarCount, m_kline.countText.c_str());
    }
    if (!computed)
        return;
    const HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
    const HGDIOBJ oldFont = font != NULL ? ::SelectObject(dc, font) : NULL;
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    int boxWidth = 0, textHeight = 0;
    MeasureText(dc, "188%", &boxWidth, &textHeight);
    if (!IsTickVariant()) {
        DrawValueTexts(dc, m_kline.texts, kKLineValueCount, textHeight, AreaStockUnitsOf(m_stock.get()).IsDomesticIndex());
    } else {
        DrawValueTexts(dc, m_tick.texts, kTickValueCount, textHeight, false);
        DrawLegend(dc, textHeight, boxWidth);
        RECT frame = ControlRect(kAreaPieFrame);
        const PieRect pie = SquarePieFrame({frame.left, frame.top, frame.right, frame.bottom});
        if (::GetDlgItem(m_hWnd, kAreaPieFrame) != NULL)
            DrawPie(dc, pie.left, pie.top, pie.right, pie.bottom, m_tick.percents, kAreaPieColours, 6);
        if (m_refreshList)
            FillBigOrderList();
    }
    ::SetBkMode(dc, oldMode);
    if (oldFont != NULL)
        ::SelectObject(dc, oldFont);
}

void CAreaStatisticsDlg::DrawValueTexts(HDC dc, const std::string* texts, int count, int textHeight, bool domesticIndex)
{
    for (int k = 0; k < count; ++k) {
        if (::GetDlgItem(m_hWnd, kAreaFirstValue + k) == NULL)
            continue;
        // A domestic index has no average price or turnover of its own.
        if (domesticIndex && (k == 6 || k == 9))
            continue;
        RECT rect = ControlRect(kAreaFirstValue + k);
        rect.top += (rect.bottom - rect.top - textHeight) / 2;
        rect.right -= 3;
        ::DrawTextA(dc, texts[k].c_str(), static_cast<int>(texts[k].size()), &rect, DT_RIGHT);
    }
}

void CAreaStatisticsDlg::DrawLegend(HDC dc, int textHeight, int boxWidth)
{
    if (::GetDlgItem(m_hWnd, kAreaLegendFrame) == NULL)
        return;
    const RECT legend = ControlRect(kAreaLegendFrame);
    int top = legend.top;
    for (int k = 0; k < kClassCount; ++k, top += textHeight + 1) {
        RECT row{legend.left, top, legend.right, top + textHeight};
        ::DrawTextA(dc, kClassNames[k], -1, &row, DT_LEFT | DT_TOP);
        int nameWidth = 0, nameHeight = 0;
        MeasureText(dc, kClassNames[k], &nameWidth, &nameHeight);
        char percent[16];
        std::snprintf(percent, sizeof percent, "%d%%", m_tick.percents[k]);
        RECT box{legend.left + nameWidth + 2, top, legend.left + nameWidth + 2 + boxWidth, top + textHeight};
        ::DrawTextA(dc, percent, -1, &box, DT_RIGHT);
        RECT colour{box.right + 5, top + (textHeight - 9) / 2, box.right + 5 + 9, top + (textHeight - 9) / 2 + 9};
        const HBRUSH white = ::CreateSolidBrush(0xFFFFFF);
        ::FrameRect(dc, &colour, white);
        ::DeleteObject(white);
        ::InflateRect(&colour, -1, -1);
        const HBRUSH fill = ::CreateSolidBrush(kAreaPieColours[k]);
        ::FillRect(dc, &colour, fill);
        ::DeleteObject(fill);
    }
}

void CAreaStatisticsDlg::DrawPie(HDC dc, int left, int top, int right, int bottom, const int* percents,
                                 const COLORREF* colours, int colourCount)
{
    const HPEN pen = ::CreatePen(PS_SOLID, 1, 0xFFFFFF);
    const HGDIOBJ oldPen = ::SelectObject(dc, pen);
    const PieRect rect{left, top, right, bottom};
    const std::vector<PieSlice> slices = LayoutPie(rect, percents, kClassCount, [dc](const char* text, int* w, int* h) {
        MeasureText(dc, text, w, h);
    });
    for (const PieSlice& slice : slices) {
        const COLORREF colour = colourCount > 0 ? colours[slice.index % colourCount]
                                                : RGB(std::rand() % 255, std::rand() % 255, std::rand() % 255);
        const HBRUSH brush = ::CreateSolidBrush(colour);
        const HGDIOBJ oldBrush = ::SelectObject(dc, brush);
        ::Pie(dc, left, top, right, bottom, slice.start.x, slice.start.y, slice.end.x, slice.end.y);
        ::SelectObject(dc, oldBrush);
        ::DeleteObject(brush);
        if (slice.labelled) {
            char text[16];
            std::snprintf(text, sizeof text, "%d%%", slice.percent);
            ::TextOutA(dc, slice.label.x, slice.label.y, text, static_cast<int>(std::strlen(text)));
        }
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

void CAreaStatisticsDlg::FillBigOrderList()
{
    if (m_list.GetSafeHwnd() == NULL)
        return;
    for (size_t k = 0; k < m_tick.bigOrders.size(); ++k) {
        const BigOrderEntry& entry = m_tick.bigOrders[k];
        const int row = m_list.InsertItem(static_cast<int>(k), entry.direction);
        char price[48];
        std::snprintf(price, sizeof price, "%.2f", entry.priceUnit > 0 ? static_cast<double>(entry.price) / entry.priceUnit : 0.0);
        m_list.SetItemText(row, 1, price);
        std::string volume;
        FormatAreaQuantity(&volume, entry.volume, 1, false);
        m_list.SetItemText(row, 2, volume.c_str());
        m_list.SetItemText(row, 3, entry.date);
        m_list.SetItemText(row, 4, entry.time);
    }
    m_refreshList = false;
}
