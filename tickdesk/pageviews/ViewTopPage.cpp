#include "tickdesk/pageviews/ViewTopPage.h"
#include <cstdio>
#include <ctime>
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/MoneyFlowFile.h"
#include "chartlib/settings/MainDataObject.h"
#include "chartlib/settings/PublicData.h"
#include "formula/engine/ZqDataSource.h"
#include "platform/classlib/Archive.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/ProgramFolders.h"
#include "tickdesk/pageviews/MoneyFlowBars.h"

IMPLEMENT_DYNCREATE(CViewTopPage, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewTopPage, CViewCutPage)
    ON_MESSAGE(kMoneyFlowDateMessage, OnMoneyFlowDateMessage)
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kTitleBand = RGB(48, 48, 48);
constexpr COLORREF kTitleText = RGB(192, 192, 192);
constexpr char kFolderFailed[] = "创建锐盈目录失败";

CViewTopPage* g_netAmountPage = nullptr;
CViewTopPage* g_volumePage = nullptr;
CString g_folderForTest;
int32_t g_todayForTest = 0;
// The cursor being sent by SendMoneyFlowDate; a message carrying another pointer is ignored.
const MoneyFlowCursor* g_sending = nullptr;

CString DataFolder() { return g_folderForTest.IsEmpty() ? GetFolderPath(kFolderData) : g_folderForTest; }

int32_t Today()
{
    if (g_todayForTest != 0)
        return g_todayForTest;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_s(&local, &now);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return std::atoi(text);
}
}  // namespace

bool MoneyFlowBarValues(int openType, const MoneyFlowDayRecord& record, float values[4])
{
    for (int c = 0; c < 4; ++c) {
        if (openType == kTopPageNetAmount)
            values[c] = record.amountA[c] - record.amountB[c];
        else if (openType == kTopPageVolume)
            values[c] = record.volumeB[c] - record.volumeA[c];
        else
            return false;
    }
    return true;
}

CViewTopPage::CViewTopPage()
{
    std::memset(&GetMoneyFlowDayRecord(), 0, sizeof(MoneyFlowDayRecord));
    InstallTopPageLiveListener();
}

CViewTopPage::~CViewTopPage() { Unregister(); }

void CViewTopPage::Unregister()
{
    if (g_netAmountPage == this)
        g_netAmountPage = nullptr;
    if (g_volumePage == this)
        g_volumePage = nullptr;
}

CViewTopPage* CViewTopPage::GetRegisteredPage(int openType)
{
    return openType == kTopPageNetAmount ? g_netAmountPage : openType == kTopPageVolume ? g_volumePage : nullptr;
}

void CViewTopPage::SendMoneyFlowDate(const MoneyFlowCursor& cursor)
{
    const MoneyFlowCursor* before = g_sending;
    g_sending = &cursor;
    for (CViewTopPage* page : {g_netAmountPage, g_volumePage})
        if (page != nullptr && page->GetSafeHwnd() != NULL)
            page->SendMessage(kMoneyFlowDateMessage, reinterpret_cast<WPARAM>(&cursor), 0);
    g_sending = before;
}

namespace {
// A bar's date as yyyymmdd; minute bars carry (year - 1990) x 10^8 + MMDDhhmm.
int32_t BarDay(int32_t date)
{
    const uint32_t value = static_cast<uint32_t>(date);
    if (value < 100000000u)
        return date;
    return static_cast<int32_t>((1990 + value / 100000000u) * 10000 + (value % 100000000u) / 10000);
}
}  // namespace

void CViewTopPage::NotifyKLineCursor(CZqDrawObj* object)
{
    if (g_netAmountPage == nullptr && g_volumePage == nullptr)
        return;
    auto* pane = dynamic_cast<CCutTechAnalysis*>(object);
    const StockEntry* stock = pane != nullptr ? pane->GetStockRecord() : nullptr;
    KLineDataSet* first = pane != nullptr && pane->dataSets.GetSize() > 0 ? pane->dataSets.GetAt(0) : nullptr;
    if (stock == nullptr || first == nullptr || pane->cursorBar < 0 || pane->cursorBar >= first->GetBarCount())
        return;
    MoneyFlowCursor cursor{};
    cursor.date = BarDay(first->GetBars()[pane->cursorBar].date);
    std::memcpy(cursor.code, stock->key.code, sizeof cursor.code);
    SendMoneyFlowDate(cursor);
    // Then the pane's linked notice: its own money-flow block, when it holds the day, wins
    // over the day file. A page the message destroyed is no longer registered.
    const int32_t date = cursor.date;  // the packed cursor's field may sit unaligned
    const MoneyFlowNotice notice{pane, &date};
    for (int type : {kTopPageNetAmount, kTopPageVolume})
        if (CViewTopPage* page = GetRegisteredPage(type))
            page->BroadcastStockToUnits(0, &notice);
}

void CViewTopPage::RepaintRegisteredPages()
{
    for (CViewTopPage* page : {g_netAmountPage, g_volumePage})
        if (page != nullptr && page->GetSafeHwnd() != NULL)
            page->Invalidate(FALSE);
}

void CViewTopPage::SetMoneyFlowFolderForTest(const CString& folder) { g_folderForTest = folder; }
void CViewTopPage::SetTodayForTest(int32_t today) { g_todayForTest = today; }

int CViewTopPage::OpenChart(const ChartOpenRequest& request)
{
    SetOpenRequest(request);
    if (request.openType == kTopPageNetAmount)
        m_title = "锐盈实时监控";
    else if (request.openType == kTopPageVolume)
        m_title = "锐盈分类统计";
    else if (request.openType == kTopPageIndicator)
        m_title = "指标实时解盘";
    if (const StockEntry* stock = FindStockOrDefault(&request.stock, true))
        ShowStock(stock, 0, 0, nullptr);
    if (GetSafeHwnd() != NULL)
        OnInitialUpdate();
    if (request.openType == kTopPageNetAmount)
        g_netAmountPage = this;
    else if (request.openType == kTopPageVolume)
        g_volumePage = this;
    return 0;
}

int CViewTopPage::ShowStock(const StockEntry* pStock, int, int, const std::vector<StockKey>*)
{
    if (pStock == nullptr)
        return 0;
    if (!m_stock)
        m_stock = std::make_unique<StockEntry>();
    m_stock->CopyFrom(pStock);
    openRequest.stock = pStock->key;
    if (GetSafeHwnd() != NULL)
        Invalidate(FALSE);
    return 0;
}

void CViewTopPage::CollectRequests(uint8_t, std::vector<void*>&, std::vector<uint8_t*>&, std::vector<int>&)
{
    if (GetSafeHwnd() != NULL)
        Invalidate(FALSE);
}

void CViewTopPage::SerializeHost(CArchive& ar)
{
    if (ar.IsStoring())
        ar << static_cast<int>(m_archived);
    else
        ar >> m_archived;
    openRequest.Serialize(ar, 1);
}

LRESULT CViewTopPage::OnMoneyFlowDateMessage(WPARAM wParam, LPARAM)
{
    const auto* cursor = reinterpret_cast<const MoneyFlowCursor*>(wParam);
    if (cursor == nullptr || cursor != g_sending)
        return 0;
    OnMoneyFlowDate(*cursor);
    return 1;
}

void CViewTopPage::OnMoneyFlowDate(const MoneyFlowCursor& cursor)
{
    const CString folder = DataFolder();
    MoneyFlowDayRecord& record = GetMoneyFlowDayRecord();
    if (ReadMoneyFlowDay(MoneyFlowDayPath(cursor.code, 6, folder), cursor.date, &record) == DayFileResult::kNoFile)
        return;
    if (GetSafeHwnd() != NULL)
        Invalidate(FALSE);
    const int32_t today = Today();
    if (today == cursor.date) {
        const CString live = folder + "RYSS\\";
        if (CreateFolderPath(live, true) == 0) {
            ShowPaneMessage(GetSafeHwnd(), kFolderFailed, "提示", MB_OK | MB_ICONWARNING);
            return;
        }
        if (!ReadMoneyFlowLive(live + "RY.css", today, &record))
            return;
        MoneyFlowLiveFlag() = 1;
    } else {
        MoneyFlowLiveFlag() = 0;
    }
    if (GetSafeHwnd() != NULL)
        Invalidate(FALSE);
}

int CViewTopPage::BroadcastStockToUnits(int flag, const MoneyFlowNotice* notice)
{
    if (flag != 0 || notice == nullptr || notice->date == nullptr || notice->pane == nullptr)
        return 0;
    auto* pane = dynamic_cast<CCutTechAnalysis*>(notice->pane);
    CZqDataSource* source = pane != nullptr ? pane->GetFormulaSource() : nullptr;
    const StoredBlock* block = source != nullptr ? source->GetStoredBlock(kMoneyFlowDataBlock) : nullptr;
    if (block == nullptr)
        return 0;
    if (!FindMoneyFlowInBlock(block->data, block->size, *notice->date, &GetMoneyFlowDayRecord()))
        return 0;
    if (GetSafeHwnd() != NULL)
        Invalidate(FALSE);
    return 1;
}

void CViewTopPage::OnDraw(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CRect area;
    GetDrawRect(area);
    m_area = area;
    PaintBackground(pDC, &area);
    PaintPage(pDC, area);
}

void CViewTopPage::PaintPage(CDC* dc, const CRect& area)
{
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    CRect band(area.left, area.top, area.right, area.top + kTopPageTitleHeight);
    dc->FillSolidRect(&band, kTitleBand);
    const CRect panel(area.left, band.bottom, area.right - 2, area.bottom);
    FontItem* item = GetPublicData()->GetFontMemberAt(kFontRowPlainNormal);
    CFont* font = item != nullptr ? item->font : nullptr;
    CFont* oldFont = font != nullptr ? dc->SelectObject(font) : nullptr;
    if (m_stock) {
        dc->SetTextColor(kTitleText);
        const CString text = m_title + " [" + m_stock->GetName() + "]";
        dc->DrawText(text, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    float values[4];
    const int type = openRequest.openType;
    if (MoneyFlowBarValues(type, GetMoneyFlowDayRecord(), values)) {
        CString caption;
        caption.Format("时间: %i", GetMoneyFlowDayRecord().date);
        DrawMoneyFlowBars(dc, panel, caption, font, values, type == kTopPageNetAmount ? "净额(万元)" : "成交(手)");
    }
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    dc->SetBkMode(oldMode);
}
