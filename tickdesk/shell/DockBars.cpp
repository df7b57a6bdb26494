/*
 * Creates, finds, places and removes the docked bars of a frame, kept by id in a map that the
 * caller passes in. A request reuses a stored bar whose window is alive, else builds one of the
 * classes known here, else turns to the maker registered for the id. Layout walks the map, cuts
 * each visible bar's strip off the remaining rectangle and gives the pane what is left. The map
 * holds plain pointers and frees nothing itself, so a bar is freed by removing it with the destroy
 * flag.
 */
#include "tickdesk/shell/DockBars.h"
#include <memory>
#include <vector>
#include "platform/classlib/MapWordToPtr.h"
#include "platform/classlib/View.h"
#include "tickdesk/shell/DlgToolBarMain.h"
#include "tickdesk/shell/DlgToolBarPage.h"
#include "tickdesk/shell/DlgToolBarRight.h"
#include "tickdesk/shell/DlgToolBarStatus.h"
#include "tickdesk/shell/Lvl2Right.h"
#include <map>

namespace {

struct BarKind {
    UINT id;
    DWORD style;
};

// The style words of the bar table (CBRS_ bits; 0x0008 sizable).
const BarKind kKinds[] = {
    {kBarRight, 0x4108},      {kBarKitBottom, 0x8208},  {kBarMainTools, 0x1400},
    {kBarStatus, 0x8200},     {kBarStatusSecond, 0x8200}, {kBarInfoTree, 0x5040143C},
    {kBarPageTabs, 0x8200},   {kBarOrderKit, 0x5000823C}, {kBarLevel2Right, 0x4108},
};

std::map<UINT, DockBarMaker>& Makers()
{
    // Constructed on first use, so a maker can be registered even while other files' static
    // objects are still being set up. The one registry serves all frames.
    static std::map<UINT, DockBarMaker> makers;
    return makers;
}

const BarKind* FindKind(UINT nBarId)
{
    for (const BarKind& kind : kKinds) {
        if (kind.id == nBarId)
            return &kind;
    }
    return nullptr;
}

std::unique_ptr<CDlgToolBarBase> MakeBar(UINT nBarId)
{
    switch (nBarId) {
    case kBarRight:
        return std::make_unique<CDlgToolBarRight>();
    case kBarMainTools:
        return std::make_unique<CDlgToolBarMain>();
    case kBarStatus:
    case kBarStatusSecond:
        return std::make_unique<CDlgToolBarStatus>();
    case kBarPageTabs:
        return std::make_unique<CDlgToolBarPage>();
    case kBarLevel2Right:
        return std::make_unique<CLvl2Right>();
    // Null sends GetOrCreateDockBar on to the registered makers.
    default:
        return nullptr;
    }
}

}  // namespace

DWORD GetDockBarStyle(UINT nBarId)
{
    const BarKind* pKind = FindKind(nBarId);
    return pKind != nullptr ? pKind->style : 0;
}

// A second maker for an id replaces the first, and a null one counts as none.
void SetDockBarMaker(UINT nBarId, DockBarMaker maker) { Makers()[nBarId] = maker; }

CDlgToolBarBase* LookupControlBar(CMapWordToPtr* pBarMap, UINT nBarId)
{
    // The map's keys are 16 bits wide, so the id is cut to a WORD here exactly as it is when
    // stored. The table's ids, 4096 to 4104, fit.
    void* p = nullptr;
    if (pBarMap == nullptr || !pBarMap->Lookup(static_cast<WORD>(nBarId), p))
        return nullptr;
    return static_cast<CDlgToolBarBase*>(p);
}

CDlgToolBarBase* GetOrCreateDockBar(CMapWordToPtr* pBarMap, CWnd* pFrame, CObject* pOwner, UINT nBarId)
{
    if (pBarMap == nullptr)
        return nullptr;
    CDlgToolBarBase* pBar = LookupControlBar(pBarMap, nBarId);
    if (pBar != nullptr) {
        if (pBar->m_hWnd != NULL && ::IsWindow(pBar->m_hWnd))
            return pBar;
        // The stale object is deleted with its key, otherwise the new bar would overwrite the
        // entry and the old one would leak.
        RemoveDockBar(pBarMap, nBarId, TRUE);
    }
    // The style comes from the table, so an id outside it gets null even when a maker is
    // registered for it.
    const BarKind* pKind = FindKind(nBarId);
    if (pKind == nullptr || pFrame == nullptr)
        return nullptr;
    std::unique_ptr<CDlgToolBarBase> pNew = MakeBar(nBarId);
    if (!pNew) {
        // Another part's kind: its maker creates it, or there is none yet.
        const auto it = Makers().find(nBarId);
        CDlgToolBarBase* pMade = it != Makers().end() && it->second != nullptr
                                     ? it->second(nBarId, pKind->style, pFrame, pOwner)
                                     : nullptr;
        if (pMade != nullptr)
            pBarMap->SetAt(static_cast<WORD>(nBarId), pMade);
        return pMade;
    }
    // On failure the unique_ptr deletes the new bar, and the map has not been touched yet.
    if (!pNew->Create(pFrame, kDockBarTemplate, pKind->style, static_cast<UINT>(-1)))
        return nullptr;
    // The strip needs the bar's window as its parent, so it can only be made after Create.
    if (nBarId == kBarPageTabs)
        static_cast<CDlgToolBarPage*>(pNew.get())->GetTabStrip();
    // The owner of the map lays the bar out, not the frame's own bar layout.
    pBarMap->SetAt(static_cast<WORD>(nBarId), pNew.get());
    // Ownership is given up only once the entry is stored. From here on the bar lives until
    // RemoveDockBar deletes it.
    return pNew.release();
}

CRect PlaceDockBars(CMapWordToPtr& barMap, CRect rest, DockBarEdges edges)
{
    // Bars are taken in the map's own order, which is not sorted by id. That order decides the
    // corners: an earlier bar gets the full length of its side, a later one only what remains.
    POSITION pos = barMap.GetStartPosition();
    while (pos != NULL) {
        WORD id = 0;
        void* p = nullptr;
        barMap.GetNextAssoc(pos, id, p);
        auto* pBar = dynamic_cast<CDlgToolBarBase*>(static_cast<CWnd*>(p));
        if (pBar == nullptr || pBar->m_hWnd == NULL || !(pBar->GetStyle() & WS_VISIBLE))
            continue;
        const BarSide side = pBar->GetDockSide();
        const bool leftRight = side == kBarSideLeft || side == kBarSideRight;
        if ((edges == DockBarEdges::TopBottom && leftRight) || (edges == DockBarEdges::LeftRight && !leftRight))
            continue;
        // With 1000 x 700 left, a bottom bar 20 high gets 680 to 700 over the full width and
        // leaves 1000 x 680. A right bar 238 wide after it gets 762 to 1000 and a height of 680.
        CRect rc = rest;
        switch (side) {
        case kBarSideTop:
            rc.bottom = rest.top = rest.top + pBar->m_nHeight;
            break;
        case kBarSideBottom:
            rc.top = rest.bottom = rest.bottom - pBar->m_nHeight;
            break;
        case kBarSideLeft:
            rc.right = rest.left = rest.left + pBar->m_nWidth;
            break;
        case kBarSideRight:
            rc.left = rest.right = rest.right - pBar->m_nWidth;
            break;
        default:
            // Continues the outer loop, so a bar docked on none of the four sides is not moved and
            // takes no space.
            continue;
        }
        pBar->MoveWindow(&rc, TRUE);
    }
    return rest;
}

void LayoutPageFrameBars(CWnd* pFrame, CMapWordToPtr& barMap)
{
    if (pFrame == nullptr || pFrame->m_hWnd == NULL)
        return;
    CRect client;
    pFrame->GetClientRect(&client);
    const CRect rest = PlaceDockBars(barMap, client);
    if (rest == client)
        return;
    // Bars larger than the client area can leave a negative width or height, which is passed on as
    // 0.
    if (CWnd* pPane = pFrame->GetDlgItem(AFX_IDW_PANE_FIRST))
        pPane->MoveWindow(rest.left, rest.top, rest.Width() > 0 ? rest.Width() : 0,
                          rest.Height() > 0 ? rest.Height() : 0, TRUE);
}

void RemoveDockBar(CMapWordToPtr* pBarMap, UINT nBarId, BOOL bDestroy)
{
    CDlgToolBarBase* pBar = LookupControlBar(pBarMap, nBarId);
    if (pBar == nullptr)
        return;
    // The key goes first, so a lookup made while the window is being destroyed cannot return the
    // dying bar.
    pBarMap->RemoveKey(static_cast<WORD>(nBarId));
    if (bDestroy) {
        // Contents are torn down while the bar's window still exists, since destroying the bar
        // first would take its child windows with it.
        pBar->DestroyContent();
        if (pBar->m_hWnd != NULL)
            pBar->DestroyWindow();
        delete pBar;
    }
}

void DestroyDockBars(CMapWordToPtr* pBarMap, BOOL bDestroy)
{
    if (pBarMap == nullptr)
        return;
    // The ids are collected first because RemoveDockBar erases keys, which would upset a walk
    // still in progress.
    std::vector<WORD> ids;
    POSITION pos = pBarMap->GetStartPosition();
    while (pos != NULL) {
        WORD id = 0;
        void* p = nullptr;
        pBarMap->GetNextAssoc(pos, id, p);
        ids.push_back(id);
    }
    for (WORD id : ids)
        RemoveDockBar(pBarMap, id, bDestroy);
    pBarMap->RemoveAll();
}
