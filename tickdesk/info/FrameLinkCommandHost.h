// The command links' actions on the running program's page frames.
#pragma once
#include "tickdesk/info/ZqLinkGrammar.h"

// Implements the link grammar's host interface, so that the code reading a link can act on the
// program through virtual calls without knowing frames or dialogs. The chart openers share one
// private static helper, and the object itself holds no data.
class FrameLinkCommandHost : public LinkCommandHost {
public:
    bool HasActiveFrame() override;
    BOOL OpenOnDefaultPage(const ChartOpenRequest& request) override;
    BOOL OpenOnReportPage(const ChartOpenRequest& request) override;
    void OpenPageFile(LPCSTR lpszName) override;
    void SendLinkToFrame(int nKind, LPCSTR lpszAddress) override;
    CString GetProgramFolder() override;
    bool PickStock(WORD nMode, ChartOpenRequest& request) override;
    BOOL OpenOnMultiChartPage(const ChartOpenRequest& request) override;
    bool FindStockByText(LPCSTR lpszText, StockKey& key) override;

private:
    static BOOL OpenOnPageOf(int nPageType, const ChartOpenRequest& request);
};
