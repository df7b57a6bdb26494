// The program started in-process on the demo market as its start-up does it (the application
// object's InitInstance), with the real Calcforge.dll beside it, and the road to a stock's chart
// pages: the report's row of the stock, its minute page (Enter) and its day K-line (the report's
// default chart page).
#pragma once
#include "tools/quoteserver/tests/demo/DemoWindowMarket.h"  // first: it brings the sockets header
#include <gtest/gtest.h>
#include "PageTestApp.h"
#include "tools/demodata/DemoCommSettings.h"
#include "tools/demodata/DemoIntelligentGroups.h"
#include "RoadPump.h"
#include <windows.h>
#include <string>
#include "chartlib/objects/DataRequestDispatch.h"
#include "chartlib/panes/KLineDataSet.h"
#include "chartlib/panes/CutTechAnalysis.h"
#include "chartlib/settings/PublicData.h"
#include "datastore/IntradayStore.h"
#include "shared/market/FormulaEngineLibrary.h"
#include "shared/market/MarketFile.h"
#include "shared/market/MarketTables.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/globals/ProgramClosing.h"
#include "tickdesk/pageviews/PageChartCommands.h"
#include "tickdesk/pageviews/PageSettings.h"
#include "tickdesk/pageviews/ViewCutPage.h"
#include "tickdesk/pageviews/ViewReport.h"
#include "tickdesk/reports/GridTableReport.h"
#include "tools/demodata/DemoMarket.h"

namespace demo_road {

class DemoProgramRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = MakeProgramFolder("demoroad");
        char exe[MAX_PATH] = {};
        ::GetModuleFileNameA(NULL, exe, MAX_PATH);
        std::string library(exe);
        library = library.substr(0, library.find_last_of('\\') + 1) + "Calcforge.dll";
        ASSERT_TRUE(::CopyFileA(library.c_str(), (folder + "Calcforge.dll").c_str(), FALSE)) << library;
        SetModuleFolder(folder.c_str());
        ASSERT_GT(DemoMarket(DemoWindowMarketOptions()).Write(folder), 0);
        ASSERT_TRUE(WriteDemoCommSettings(folder));
        ASSERT_TRUE(WriteDemoIntelligentGroups(folder));
        SetProgramClosing(false);
        previousFrames = GetChartCommandFrames();
        previousDirectory = GetPageFrameDirectory();
        BeforeStart();
        app = new CTickdeskApp;
        app->SetCurrentHandles(AfxGetModuleInstance());
        ASSERT_TRUE(app->InitInstance());
        // The first frame of the process read the market files once; this folder's are read here.
        ReadStockFiles("");
        BuildAllMarketIndexes();
        flags = GetPublicData()->m_displayFlags[0];
        GetPublicData()->m_displayFlags[0] &= ~0x2u;  // the plain chart page, not the Level-2 one
        previousSender = GetDataRequestSender();
    }
    void TearDown() override
    {
        FlushPendingRequests();
        SetDataRequestSender(previousSender);
        // The start routes the pages' chart commands (F5's command page among them) to the
        // program's page frames; a later case's stand-in pages must not be sent there.
        SetChartCommandFrames(previousFrames);
        SetPageFrameDirectory(previousDirectory);
        if (app == nullptr)
            return;
        GetPublicData()->m_displayFlags[0] = flags;
        if (OptionItem* option = GetPublicData()->FindOptionByKey(26211))
            option->value = "0";  // no question at close
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->SendMessage(WM_CLOSE);
        app->ExitInstance();
        ClearPageTemplates();
        delete app;
        FreeAllMarkets();
        // The library was loaded from this road's folder: the next road loads its own copy, or
        // the formula manager would keep saving into this folder.
        GetFormulaEngineLibrary().Release();
        SetModuleFolder("");
        SetProgramClosing(false);
        // The close posted the quit its message loop would end on; no loop runs it here, and
        // left in the queue it would end the next case's first modal loop at once.
        MSG quit;
        while (::PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    // What a test puts in place before the program starts (no application object exists then).
    virtual void BeforeStart() {}

    // The report's row of the Shanghai share selected; the report's frame.
    CZqChildFrame* SelectRow(const char* code)
    {
        CZqChildFrame* report = GetActiveChildFrame();
        auto* page = report != nullptr ? dynamic_cast<CViewReport*>(report->GetActiveCutPage()) : nullptr;
        grid = page != nullptr ? page->GetReportTable() : nullptr;
        EXPECT_NE(grid, nullptr) << "the program opens on the report";
        if (grid == nullptr || !PumpUntil([&] { return grid->GetRowStockCount() >= 6; }))
            return nullptr;
        for (int r = grid->GetFixedRowCount(); r < grid->GetRowCount(); ++r) {
            const StockEntry* stock = grid->GetRowStock(r);
            if (stock != nullptr && stock->key.type == 0x1101 && stock->GetCode() == code) {
                grid->SetFocus();
                grid->SetFocusCell(r, grid->GetFocusCell().col < 0 ? 0 : grid->GetFocusCell().col);
                return report;
            }
        }
        ADD_FAILURE() << code << " is not in the report";
        return nullptr;
    }

    // Enter on the row: the minute page of its stock.
    CViewCutPage* OpenMinutePage(const char* code)
    {
        if (SelectRow(code) == nullptr)
            return nullptr;
        grid->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
        Pump();
        CZqChildFrame* chart = GetActiveChildFrame();
        CViewCutPage* page = chart != nullptr ? chart->GetActiveCutPage() : nullptr;
        EXPECT_NE(page, nullptr);
        if (page != nullptr) {
            EXPECT_EQ(page->GetOpenRequest()->openType, 96);
        }
        return page;
    }

    // The report's default chart page on the row: the day K-line, once its bars came.
    CCutTechAnalysis* OpenKLinePage(const char* code, CViewCutPage** shown = nullptr)
    {
        CZqChildFrame* report = SelectRow(code);
        if (report == nullptr)
            return nullptr;
        CViewCutPage* chart = report->OpenInDefaultChartPage(nullptr);
        Pump();
        EXPECT_NE(chart, nullptr);
        if (chart == nullptr)
            return nullptr;
        if (shown != nullptr)
            *shown = chart;
        EXPECT_EQ(chart->GetOpenRequest()->openType, 105);
        EXPECT_EQ(chart->GetOpenRequest()->stock.GetCode(), CString(code));
        auto* pane = dynamic_cast<CCutTechAnalysis*>(chart->GetActivePane());
        EXPECT_NE(pane, nullptr) << "the K-line pane";
        if (pane == nullptr ||
            !PumpUntil([&] { return pane->mainDataSet != nullptr && pane->mainDataSet->barCount > 30; })) {
            ADD_FAILURE() << "the local store's day bars reached the pane";
            return nullptr;
        }
        return pane;
    }

    std::string folder;
    CTickdeskApp* app = nullptr;
    CGridTableReport* grid = nullptr;
    uint32_t flags = 0;
    DataRequestSender previousSender = nullptr;
    ChartCommandFrames* previousFrames = nullptr;
    PageFrameDirectory* previousDirectory = nullptr;
};

}  // namespace demo_road
