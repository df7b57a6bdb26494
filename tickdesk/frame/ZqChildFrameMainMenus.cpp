// The pop-ups of the main and block commands that the frame builds when they open: the Hong
// Kong categories, the user's stock-menu items and the system blocks.
#include <cstdlib>
#include "platform/classlib/CmdUI.h"
#include "shared/skin/VelMenu.h"
#include "shared/skin/VelMenuTracking.h"
#include "tickdesk/frame/ActiveChildFrame.h"
#include "tickdesk/frame/RunTimeMenus.h"
#include "tickdesk/frame/ZqChildFrame.h"
#include "tickdesk/pageviews/TableWindowMenus.h"
#include "tickdesk/pageviews/UserStockMenu.h"

namespace {

// The update context's pop-up, borrowed while it is filled.
class BorrowedMenu {
public:
    explicit BorrowedMenu(HMENU hMenu) { m_menu.Attach(hMenu); }
    ~BorrowedMenu() { m_menu.Detach(); }
    BorrowedMenu(const BorrowedMenu&) = delete;
    BorrowedMenu& operator=(const BorrowedMenu&) = delete;
    CVelMenu& Menu() { return m_menu; }

private:
    CVelMenu m_menu;
};

bool HasMenu(const CCmdUI* pCmdUI) { return pCmdUI != nullptr && pCmdUI->m_hMenu != NULL && ::IsMenu(pCmdUI->m_hMenu); }

// The walk goes on after the menu's last item.
void ContinueAfterAll(CCmdUI* pCmdUI)
{
    const int count = ::GetMenuItemCount(pCmdUI->m_hMenu);
    pCmdUI->m_nIndex = static_cast<UINT>(count > 0 ? count - 1 : 0);
    pCmdUI->m_nIndexMax = static_cast<UINT>(count > 0 ? count : 0);
}

// A whole number 1 to 5, nothing else.
bool IsItemKind(const CString& field)
{
    CString text = field;
    text.Trim();
    if (text.IsEmpty() || text.GetLength() > 1)
        return false;
    return text[0] >= '1' && text[0] <= '5';
}

}  // namespace

void CZqChildFrame::BuildHongKongCategoryMenu()
{
    CVelMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    if (AppendHongKongCategoryItems(menu.GetSafeHmenu()) == 0)
        return;
    POINT at{};
    ::GetCursorPos(&at);
    TrackVelMenuPopup(this, menu.GetSafeHmenu(), at.x, at.y, TPM_RIGHTBUTTON);
}

int CZqChildFrame::RunUserStockMenuItems()
{
    CZqChildFrame* pFrame = GetActiveChildFrame();
    if (pFrame == nullptr)
        pFrame = this;
    int run = 0;
    for (const UserStockMenuEntry& entry : ReadUserStockMenuEntries()) {
        if (!entry.IsItem() || !IsItemKind(entry.fields[1]))
            continue;
        pFrame->ExecuteInfoItem(entry.fields[2], CString(), CString());
        ++run;
    }
    return run;
}

void CZqChildFrame::RebuildUserStockMenu(CCmdUI* pCmdUI)
{
    if (!HasMenu(pCmdUI))
        return;
    BorrowedMenu borrowed(pCmdUI->m_hMenu);
    CVelMenu& menu = borrowed.Menu();
    while (::GetMenuItemCount(pCmdUI->m_hMenu) > 0)
        menu.DeleteMenu(0, MF_BYPOSITION);
    // The stock-menu entries of the page menus come first; this build has none of its own.
    menu.AppendMenu(MF_STRING | MF_GRAYED, 0, "无");
    menu.AppendMenu(MF_SEPARATOR);
    const std::vector<UserStockMenuEntry> entries = ReadUserStockMenuEntries();
    for (size_t i = 0; i < entries.size() && i < static_cast<size_t>(kUserStockMenuMaxItems); ++i) {
        if (entries[i].IsItem())
            menu.AppendMenu(MF_STRING, kUserStockMenuFirstId + static_cast<UINT>(i), entries[i].fields[0]);
    }
    ContinueAfterAll(pCmdUI);
}

void CZqChildFrame::FillSystemBlockMenu(CCmdUI* pCmdUI)
{
    if (!HasMenu(pCmdUI))
        return;
    const UINT placeholder = pCmdUI->m_nIndex;
    {
        BorrowedMenu borrowed(pCmdUI->m_hMenu);
        BuildBlockMenu(nullptr, &borrowed.Menu(), kSystemBlockMenuBase, nullptr, 241, CString(), FALSE, CString(),
                       CString("block.def"));
        borrowed.Menu().DeleteMenu(placeholder, MF_BYPOSITION);
    }
    ContinueAfterAll(pCmdUI);
}
