// CViewMenuPage: the system page "主菜单", a keyboard-driven full-page menu. It shows one
// level of the main menu at a time as a drawn list; Enter or a click opens a sub-menu or
// runs an entry, Escape goes back one level.
#pragma once
#include <cstdint>
#include <vector>
#include "shared/skin/VelMenu.h"
#include "tickdesk/pageviews/MainMenuLevels.h"
#include "tickdesk/pageviews/ZqBaseView.h"

struct ChartOpenRequest;
struct StockKey;
class CDrawList;

// What the page asks of the program around it; the frame puts these in place.
struct MenuPageServices {
    // Whether the keyboard wizard holds typed characters (null: the wizard's own text).
    bool (*wizardHasInput)() = nullptr;
    // The select-stock dialog: true with the stock chosen on OK.
    bool (*chooseStock)(int mode, ChartOpenRequest* request) = nullptr;
};
void SetMenuPageServices(const MenuPageServices& services);

class CViewMenuPage : public CZqBaseView {
    DECLARE_DYNCREATE(CViewMenuPage)
public:
    CViewMenuPage();
    ~CViewMenuPage() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    int HandleObjectKey(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;

    // 1 at the top level, else 0.
    int IsTopMenuLevel() const { return m_path.empty() ? 1 : 0; }
    // The level shown, with the entry given selected (-1: none).
    void ShowLevel(HMENU level, int select);
    // The selected entry opened or run; 1 when it did something.
    int ActivateSelected();
    // One level back; 0 at the top.
    int GoBack();
    // The action "type;parameter"; 1 when a page took the request.
    int RunAction(LPCSTR action);

    CDrawList* GetList() const { return m_list; }
    const CString& GetLevelTitle() const { return m_title; }
    const std::vector<int32_t>& GetPath() const { return m_path; }

protected:
    afx_msg void OnMenuCommand(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void DeleteObjects();
    int SendToFrame(UINT command);

    CVelMenu m_menu;
    HMENU m_level = nullptr;
    CString m_title;
    int m_lastHit = -1;
    std::vector<int32_t> m_path;
    CDrawList* m_list = nullptr;
};
