// The main frame's side as the version check sees it: records the update lists each time a
// prompt would start, and says whether one still runs.
#pragma once
#include <vector>
#include "shared/market/UpdateFileLists.h"
#include "tickdesk/frame/PageFrameShell.h"

class PromptShell : public PageFrameShell {
public:
    WORD GetLayoutFlags() override { return 0; }
    CWnd* MakeFrameBar(CZqChildFrame*, UINT) override { return nullptr; }
    BOOL SetMainMenu(UINT) override { return FALSE; }
    void UpdateMainTitle() override {}
    bool HasPageTabs() override { return false; }
    void SetPageTabsBusy(bool) override {}
    void RestartPageTabTimer() override {}
    void AddPageTab(LPCSTR, LPCSTR, CWnd*, int) override {}
    void AddToPageGroupList(LPCSTR) override {}
    void WriteClientCaption(LPCSTR) override {}
    void StartUpdatePrompt() override { started.push_back(GetUpdateFileLists()); }
    bool IsUpdatePromptRunning() override { return running; }
    std::vector<UpdateFileLists> started;
    bool running = false;
};
