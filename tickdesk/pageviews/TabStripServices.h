// What the tab strips' actions ask of the program above the views: the active page frame,
// the HTML page, the market menus of the table windows, the page and item services. The
// main frame's side puts itself in place; without it the actions that need it do nothing.
#pragma once
#include <windows.h>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

class CWnd;

class TabStripServices {
public:
    virtual ~TabStripServices() = default;
    virtual CWnd* GetActivePageFrame() = 0;
    // The HTML page frame (found or opened) shows the file; 0 when it has no HTML view.
    virtual int OpenHtmlPage(LPCSTR lpszPath) = 0;
    virtual int GetLinkOpenMode(LPCSTR lpszKeyword) = 0;
    // "Compile Drag Data" with wParam 4105 and a drag record of the mode and text to the page.
    virtual void SendLinkToActivePage(int nMode, LPCSTR lpszText) = 0;
    // The table windows' market menu (kind 0 markets, 512 system blocks, 768 user blocks).
    virtual int ShowMarketMenu(int nKind, CPoint point, CWnd* pFrame, const std::vector<uint16_t>& markets,
                               const std::vector<uint16_t>& second, LPCSTR lpszText) = 0;
    virtual int ShowRankingMenu(CPoint point, CWnd* pFrame) = 0;
    // The new-page dialog of the page frame.
    virtual void NewPage() = 0;
    virtual void ExecuteInfoItem(CWnd* pFrame, int nIndex, LPCSTR lpszSection, LPCSTR lpszValue) = 0;
    // Action kinds 0 (information page URL) and 1 (file or program).
    virtual void OpenInfoUrl(LPCSTR lpszUrl) = 0;
    virtual void OpenLinkFile(LPCSTR lpszPath) = 0;
};

TabStripServices* GetTabStripServices();
TabStripServices* SetTabStripServices(TabStripServices* pServices);

// The market menu of a category key at the point (see the key table in the definition):
// 1 for every known key, also when the menu is cancelled or a group has no markets.
int TrackMarketTabMenu(CWnd* pFrame, CPoint point, int32_t key, uint32_t tabFlags, LPCSTR lpszText);

// The report-tab entry of the block wizard for block N: N "=" "82;" K "1101;" N, K "300;" for
// "自选板块" and "200;" for any other block.
CString MakeBlockWizardEntry(LPCSTR lpszBlock);
