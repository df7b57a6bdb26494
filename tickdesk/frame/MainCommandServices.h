// What the main command handler and the block commands ask of the pages, the dialogs and the
// shell above the frame. Each default works on what has landed; the dialogs and page
// operations still to come log once that they are missing. Tests put stand-ins in place.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <memory>
#include "platform/classlib/String.h"

class CWnd;
class CViewCutPage;
class CZqChildFrame;
class StockEntry;

class MainCommandServices {
public:
    virtual ~MainCommandServices() = default;
    // The page's command text ("kind;value") as its menus run it.
    virtual void RunMenuCommandText(CViewCutPage* pPage, LPCSTR lpszText);
    // The pane host's view flags ANDed with mask.
    virtual DWORD TestViewFlags(CViewCutPage* pPage, DWORD mask);
    // The pane host's current stock, null for none.
    virtual StockEntry* GetPageStock(CViewCutPage* pPage);
    // The multi-period input dialog; true for OK.
    virtual bool AskMultiPeriod(CWnd* pParent);
    virtual void OpenTechAnalysis(CViewCutPage* pPage, StockEntry* pStock);
    // The multi-chart page's own ex-rights switch.
    virtual void ApplyExRightsMode(CViewCutPage* pPage, UINT nCommand);
    // The page's data again for the stock, adjusted (1) or not (0).
    virtual void ReloadViewData(CViewCutPage* pPage, StockEntry* pStock, int nAdjust);
    // The page's block command operation.
    virtual void PageBlockCommand(CViewCutPage* pPage, UINT nCommand);
    // Automatic page switching of the page: whether it runs, and on or off.
    virtual bool IsAutoSwitchRunning(CViewCutPage* pPage);
    virtual void EnableAutoSwitch(CViewCutPage* pPage, bool bOn);
    // The import file chosen by the user; false on cancel.
    virtual bool ChooseImportFile(CWnd* pParent, CString& path);
    // The name of the current tab's block of the page's table, empty without one.
    virtual CString GetCurrentTabBlock(CViewCutPage* pPage);
    // The self-selected code map rebuilt after the block changed.
    virtual void ReloadSelfSelectedCodes();
    // Today's and the last days' intraday charts of the page.
    virtual void OpenChartCommand(CViewCutPage* pPage, UINT nCommand, int nArgument);
    // The main frame's bars: the main tool bar through the docking layer (30006), the
    // drawing tool bar (30007); the ticker window, null while there is none.
    virtual void ToggleMainFrameBar(UINT nCommand);
    // Whether the bar of the command (30006 the main tool bar, 30007 the drawing tool bar,
    // 30094 the favourites bar) is shown; the main frame's side answers, none: not shown.
    virtual bool IsMainFrameBarVisible(UINT nCommand);
    // The page's own update of a main command; true when it settled the item.
    virtual bool UpdatePageCommand(CViewCutPage* pPage, class CCmdUI* pCmdUI);
    virtual CWnd* GetTickerWindow();
    // The status bar lays itself out again.
    virtual void RelayoutStatusBar();
    // The status bar's window when the main window holds it inside a bar of its own (not as
    // its child 4099); null where there is none.
    virtual CWnd* GetStatusBarWindow();
    // The hide operation of the page directly under the frame (the page's top page).
    virtual void HideTopPage(CViewCutPage* pPage);
    // The password dialog fills the account record (passwords scrambled); false on cancel.
    // The caller wipes the record afterwards.
    virtual bool RunChangePasswordDialog(CWnd* pParent, struct PasswordAccountRecord* pRecord);
    // 30014: the memo browser for the page's stock (nothing when the page shows none).
    virtual void ShowMemoBrowser(CZqChildFrame* pFrame, CViewCutPage* pPage);
    // A dialog or tool not built yet: logged once per name.
    static void Missing(LPCSTR lpszWhat);
};

MainCommandServices& GetMainCommandServices();
std::unique_ptr<MainCommandServices> ReplaceMainCommandServices(std::unique_ptr<MainCommandServices> services);

// The record of "VEL_ALL_MENU_MSG": the item's text at offset 4, an address of the sending
// process (only senders of this process are heard).
#pragma pack(push, 4)
struct AllMenuMessageRecord {
    uint32_t reserved;
    const char* text;
};
#pragma pack(pop)
static_assert(offsetof(AllMenuMessageRecord, text) == 4, "the text's address sits at 4");

// 1 only while the frame sends a synthetic click or Enter, so the receiver can tell it from
// the user's own input.
extern int SyntheticClickFlag;
