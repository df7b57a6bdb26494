#include "tickdesk/shell/DockBars.h"
#include <memory>
#include <vector>
#include "platform/classlib/MapWordToPtr.h"
#include "tickdesk/shell/DlgToolBarStatus.h"

namespace {

struct BarKind {
    UINT id;
    DWORD style;
};

// The style words of the bar table (CBRS_ bits; 0x0008 sizable).
const BarKind kKinds[] = {
    {kBarStatus, 0x8200},
    {kBarStatusSecond, 0x8200},
};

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
    if (nBarId == kBarStatus || nBarId == kBarStatusSecond)
        return std::make_unique<CDlgToolBarStatus>();
    return nullptr;
}

}  // namespace

CDlgToolBarBase* LookupControlBar(CMapWordToPtr* pBarMap, UINT nBarId)
{
    void* p = nullptr;
    if (pBarMap == nullptr || !pBarMap->Lookup(static_cast<WORD>(nBarId), p))
        return nullptr;
    return static_cast<CDlgToolBarBase*>(p);
}

CDlgToolBarBase* GetOrCreateDockBar(CMapWordToPtr* pBarMap, CWnd* pFrame, CObject*, UINT nBarId)
{
    if (pBarMap == nullptr)
        return nullptr;
    CDlgToolBarBase* pBar = LookupControlBar(pBarMap, nBarId);
    if (pBar != nullptr) {
        if (pBar->m_hWnd != NULL && ::IsWindow(pBar->m_hWnd))
            return pBar;
        RemoveDockBar(pBarMap, nBarId, TRUE);
    }
    const BarKind* pKind = FindKind(nBarId);
    if (pKind == nullptr || pFrame == nullptr)
        return nullptr;
    std::unique_ptr<CDlgToolBarBase> pNew = MakeBar(nBarId);
    if (!pNew || !pNew->Create(pFrame, kDockBarTemplate, pKind->style, nBarId))
        return nullptr;
    // The owner of the map lays the bar out, not the frame's own bar layout.
    pBarMap->SetAt(static_cast<WORD>(nBarId), pNew.get());
    return pNew.release();
}

void RemoveDockBar(CMapWordToPtr* pBarMap, UINT nBarId, BOOL bDestroy)
{
    CDlgToolBarBase* pBar = LookupControlBar(pBarMap, nBarId);
    if (pBar == nullptr)
        return;
    pBarMap->RemoveKey(static_cast<WORD>(nBarId));
    if (bDestroy) {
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
