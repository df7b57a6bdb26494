/*
 * Sends the page's chart requests to the free OpenGraphAnalysis function and draws the last
 * financial formula over the technical pane. Both formula accessors share one static name, so a
 * change through the returned reference is seen by later callers.
 */
#include "tickdesk/pageviews/ViewGraphAnalyse.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "platform/classlib/WinApp.h"
#include "tickdesk/pageviews/GraphAnalysisOpen.h"

IMPLEMENT_DYNCREATE(CViewGraphAnalyse, CViewCutPage)

BEGIN_MESSAGE_MAP(CViewGraphAnalyse, CViewCutPage)
    ON_REGISTERED_MESSAGE_NAME("Info Module Operate Message", OnInfoModuleMessage)
END_MESSAGE_MAP()

CViewGraphAnalyse::CViewGraphAnalyse() {}

namespace {
CString& HeldFinancialFormula()
{
    static CString name;
    return name;
}
}  // namespace

CString CViewGraphAnalyse::PeekLastFinancialFormula() { return HeldFinancialFormula(); }

CString& CViewGraphAnalyse::LastFinancialFormula()
{
    CString& name = HeldFinancialFormula();
    // Empty counts as not read yet, so a profile without the entry is read again on the next call.
    if (name.IsEmpty())
        if (CWinApp* pApp = AfxGetApp())
            name = pApp->GetProfileString("UserData", "LastFinFormula", "");
    return name;
}

int CViewGraphAnalyse::OpenGraphAnalysis(const ChartOpenRequest* pRequest)
{
    return ::OpenGraphAnalysis(*this, pRequest, true);
}

int CViewGraphAnalyse::OpenTechnicalPane(StockEntry* pStock, int)
{
    // The pane is opened first because the indicators go to whichever pane is active afterwards.
    OpenKLinePane(pStock, 1);
    m_names.RemoveAll();
    m_names.Add(LastFinancialFormula());
    if (auto* pPane = dynamic_cast<CCutTechAnalysis*>(GetActivePane()))
        if (pPane->AddMainIndicators(m_names) > 0 && IsWindow())
            Invalidate(FALSE);
    return 0;
}

LRESULT CViewGraphAnalyse::OnInfoModuleMessage(WPARAM, LPARAM) { return -1; }

int CViewGraphAnalyse::OpenChart(const ChartOpenRequest& request, int, int, int, int) { return OpenGraphAnalysis(&request); }
