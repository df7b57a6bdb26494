#include "tickdesk/pageviews/TabRight.h"
#include "chartlib/settings/PublicData.h"
#include "tickdesk/pageviews/TabItem.h"

IMPLEMENT_DYNCREATE(CTabRight, CVelCoolTab)

namespace {
RightIeOnlyReader g_ieOnly = nullptr;
}  // namespace

void SetRightIeOnlyReader(RightIeOnlyReader reader) { g_ieOnly = reader; }
bool ReadRightIeOnly() { return g_ieOnly != nullptr && g_ieOnly(); }

CTabRight::CTabRight() : CVelCoolTab(kTabRightStyle) { SetTabStyle(GetTabStyle() | kTabRightStripFlag); }

int CTabRight::GetPanelId(int index) const
{
    const TabItem* item = GetItemPtr(index);
    return item != nullptr ? item->key : -1;
}

int CTabRight::FindPanelTab(int id) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetPanelId(i) == id)
            return i;
    return -1;
}

void CTabRight::AddPanelTab(int id, int position)
{
    if (FindPanelTab(id) >= 0)
        return;
    InsertItem(0, position, GetRightPanelCaption(id, true), id);
}

void CTabRight::HidePanels()
{
    if (m_owner != nullptr)
        for (int i = 0; i < GetItemCount(); ++i)
            if (CWnd* panel = m_owner->FindPanelWindow(GetPanelId(i)); panel != nullptr && panel->GetSafeHwnd() != NULL)
                panel->ShowWindow(SW_HIDE);
    DeleteAllItems();
}

int CTabRight::SetStock(BOOL indexFlag, int pageKind, MarketType market)
{
    if (pageKind == m_pageKind && (market & 0xF000) == (m_market & 0xF000))
        return 0;
    m_pageKind = pageKind;
    m_market = market;
    HidePanels();
    RightPanelChoice choice{};
    choice.ieOnly = ReadRightIeOnly();
    choice.indexFlag = indexFlag != FALSE;
    choice.pageKind = pageKind;
    choice.market = market;
    choice.noCost = (GetPublicData()->m_displayFlags[0] & kNoCostDisplayFlag) != 0;
    int result = 0;
    for (int id : ChooseRightPanels(choice, &result))
        AddPanelTab(id, -1);
    if (GetSafeHwnd() != NULL)
        Invalidate(TRUE);
    return result;
}

void CTabRight::AdjustRect(CRect* rect, CRect* other)
{
    if (rect == nullptr)
        return;
    CalcBarRect(*rect);
    if (other != nullptr)
        other->bottom -= rect->Height() + 1;
}
