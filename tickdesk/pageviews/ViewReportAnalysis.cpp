#include "tickdesk/pageviews/ViewReportAnalysis.h"
#include "chartlib/objects/ChartOpenRequest.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/skin/MessageBoxDontAskAgain.h"
#include "tickdesk/globals/InProcessMessages.h"
#include "tickdesk/globals/RegisteredMessages.h"
#include "tickdesk/pageviews/PageTitleStrip.h"
#include "tickdesk/pageviews/TableBaseWnd.h"
#include "tickdesk/pageviews/TableBaseWndReportAnalysis.h"
#include "tickdesk/reports/GridBlockReport.h"
#include "tickdesk/reports/GridIntensityReport.h"
#include "tickdesk/reports/GridPhaseReport.h"
#include "tickdesk/reports/GridTechSortResult.h"

namespace {
// The page's title strip: its template and the whole-width title.
constexpr UINT kAnalysisTitleStrip = 30846;
constexpr WORD kAnalysisTitleStyle = 1;
constexpr char kHistoryWarning[] =
    "为保证计算结果的正确，请确保历史数据的完整。\n如无完整历史数据，则先用数据下载功能下载历史数据!";
constexpr UINT kHistoryWarningStyle = 0x2000030;

int ShowDontAskAgain(HWND owner, const char* text, const char* caption, UINT type, const char* section)
{
    return MessageBoxDontAskAgain(owner, text, caption, type, 0, FALSE, section);
}

AnalysisPageWarning g_warning = &ShowDontAskAgain;

// The key under which the history warning can be told not to come again.
const char* HistoryWarningSection(int openType)
{
    switch (openType) {
    case kOpenTypeTechSort:
        return "指标排序报价分析";
    case kOpenTypeStrength:
        return "强弱排序报价分析";
    case kOpenTypeInterval:
        return "阶段排序报价分析";
    default:
        return nullptr;
    }
}

// The table class of an open type; its run-time class record makes it.
CRuntimeClass* TableClassOf(int openType)
{
    switch (openType) {
    case kOpenTypeTechSort:
        return RUNTIME_CLASS(CGridTechSortResult);
    case kOpenTypeStrength:
        return RUNTIME_CLASS(CGridIntensityReport);
    case kOpenTypeInterval:
        return RUNTIME_CLASS(CGridPhaseReport);
    case kOpenTypeBlockReport:
        return RUNTIME_CLASS(CGridBlockReport);
    default:
        return nullptr;
    }
}
}  // namespace

void SetAnalysisPageWarning(AnalysisPageWarning warning) { g_warning = warning != nullptr ? warning : &ShowDontAskAgain; }

BOOL WarnAboutAnalysisHistory(HWND owner, int openType)
{
    const char* section = HistoryWarningSection(openType);
    if (section == nullptr)
        return FALSE;
    g_warning(owner, kHistoryWarning, "提示", kHistoryWarningStyle, section);
    return TRUE;
}

IMPLEMENT_DYNCREATE(CViewReportAnalysis, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewReportAnalysis, CViewCutPage)
    ON_WM_SIZE()
    ON_MESSAGE(kAnalysisGridMessage, OnAnalysisGridMessage)
END_MESSAGE_MAP()

CViewReportAnalysis::CViewReportAnalysis()
{
    // The page lays out the block report's menu; the table hands it the click.
    GetBlockReportServices().showContextMenu = &CViewReportAnalysis::ShowBlockReportMenu;
}

CViewReportAnalysis::~CViewReportAnalysis() = default;

namespace {
PageTitleStripFactory g_titleStripFactory = nullptr;
}  // namespace

void SetPageTitleStripFactory(PageTitleStripFactory factory) { g_titleStripFactory = factory; }

std::unique_ptr<PageTitleStrip> CreatePageTitleStrip(CWnd* pOwner, UINT nTemplate, WORD wStyle)
{
    return g_titleStripFactory != nullptr ? g_titleStripFactory(pOwner, nTemplate, wStyle) : nullptr;
}

void LayOutUnderTitleStrip(PageTitleStrip* pStrip, CWnd* pTable, int cx, int cy)
{
    int top = 0;
    CWnd* pStripWnd = pStrip != nullptr ? pStrip->GetStripWindow() : nullptr;
    if (pStripWnd != nullptr && pStripWnd->GetSafeHwnd() != NULL) {
        CRect strip;
        pStripWnd->GetWindowRect(&strip);
        top = strip.Height() < cy ? strip.Height() : cy;
        pStripWnd->MoveWindow(0, 0, cx, top, TRUE);
    }
    if (pTable != nullptr && pTable->GetSafeHwnd() != NULL)
        pTable->MoveWindow(0, top, cx, cy - top, TRUE);
}

BOOL CViewReportAnalysis::OpenAnalysis(const ChartOpenRequest& request)
{
    CRuntimeClass* runtime = TableClassOf(request.openType);
    CObject* object = runtime != nullptr ? runtime->CreateObject() : nullptr;
    auto* table = dynamic_cast<CGridReportAnalysisBase*>(object);
    if (table == nullptr) {
        delete object;
        return FALSE;
    }
    if (m_pTable && m_pTable->GetSafeHwnd() != NULL)
        m_pTable->DestroyWindow();
    m_pTable.reset(table);
    m_pTable->SetAutoDelete(false);  // the view owns the table
    CRect client;
    GetClientRect(&client);
    if (m_pTable->Create(client, this, 0) == 0) {
        m_pTable.reset();
        return FALSE;
    }
    if (!m_pTitle) {
        m_pTitle = CreatePageTitleStrip(this, kAnalysisTitleStrip, kAnalysisTitleStyle);
        SetAnalysisInfoTextHandler(&CViewReportAnalysis::ShowInfoText);
    }
    if (m_pTitle)
        m_pTitle->SetTitle(m_pTable->GetTitle(), nullptr);
    Layout(client.Width(), client.Height());
    m_pTable->SetReportRequest(&request);
    m_pTable->SetColumns(nullptr);
    if (!WarnAboutAnalysisHistory(m_hWnd, request.openType) && request.openType == kOpenTypeBlockReport) {
        // The refresh worker of the report's command.
        SendInProcess(m_pTable->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), kBlockReportCommand, -1);
    }
    return TRUE;
}

LRESULT CViewReportAnalysis::OnCommData(WPARAM wParam, LPARAM lParam)
{
    if (m_pTable && m_pTable->GetSafeHwnd() != NULL)
        m_pTable->OnCommMessage(wParam, lParam);
    return CViewCutPage::OnCommData(wParam, lParam);
}

void CViewReportAnalysis::OnSize(UINT nType, int cx, int cy)
{
    CViewCutPage::OnSize(nType, cx, cy);
    Layout(cx, cy);
}

void CViewReportAnalysis::Layout(int cx, int cy) { LayOutUnderTitleStrip(m_pTitle.get(), m_pTable.get(), cx, cy); }

void CViewReportAnalysis::ShowInfoText(CWnd* table, int number, LPCSTR text)
{
    auto* pView = dynamic_cast<CViewReportAnalysis*>(table != nullptr ? table->GetParent() : nullptr);
    if (pView != nullptr && pView->m_pTitle)
        pView->m_pTitle->SetItemText(static_cast<UINT>(number), text);
}

void CViewReportAnalysis::ShowBlockReportMenu(CWnd* table, CPoint screen)
{
    auto* report = dynamic_cast<CGridBlockReport*>(table);
    if (report == nullptr || report->GetSafeHwnd() == NULL)
        return;
    HMENU menu = ::CreatePopupMenu();
    if (menu == NULL)
        return;
    ::AppendMenuA(menu, MF_STRING, kBlockChooseGroup, "选择股票分类");
    ::AppendMenuA(menu, MF_STRING, kBlockRecalculate, "重新计算");
    ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(menu, MF_STRING, kBlockOpenLaggard, "打开领跌股票");
    ::AppendMenuA(menu, MF_STRING, kBlockOpenLeader, "打开领涨股票");
    const int command = static_cast<int>(
        ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, report->GetSafeHwnd(), nullptr));
    ::DestroyMenu(menu);
    if (command == kBlockRecalculate) {
        // What the page frame hands back for the command: a new refresh.
        if (report->OnReportCommand(command) != -1)
            SendInProcess(report->GetSafeHwnd(), GetRegisteredMessageId(kMsgCompileData), kBlockRecalculate, -1);
    } else if (command != 0) {
        report->OnReportCommand(command);
    }
}

LRESULT CViewReportAnalysis::OnAnalysisGridMessage(WPARAM wParam, LPARAM lParam)
{
    if (!AfxCameFromThisProcess(m_hWnd, kAnalysisGridMessage, wParam, lParam))
        return 0;
    CWnd* pTo = IsTableMode() ? static_cast<CWnd*>(GetTableWnd()) : static_cast<CWnd*>(m_pTable.get());
    return pTo != nullptr && pTo->GetSafeHwnd() != NULL
               ? AfxSendInProcess(pTo->GetSafeHwnd(), kAnalysisGridMessage, wParam, lParam)
               : 0;
}
