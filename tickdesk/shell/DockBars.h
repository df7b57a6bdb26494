// The bar maps of the frames: bar id -> docked bar, one bar of each kind per frame, created on
// first request. So far the kinds the main frame asks for (the status bars 4099 and 4100).
#pragma once
#include <windows.h>

class CDlgToolBarBase;
class CMapWordToPtr;
class CObject;
class CWnd;

constexpr UINT kBarStatus = 4099;
constexpr UINT kBarStatusSecond = 4100;

// The bar stored under the id when its window still exists (a bar whose window is gone is
// first removed); else a new bar of the id's kind made on the frame and stored. Null for an
// id of no kind here or a failed creation (nothing is stored then).
CDlgToolBarBase* GetOrCreateDockBar(CMapWordToPtr* pBarMap, CWnd* pFrame, CObject* pOwner, UINT nBarId);
CDlgToolBarBase* LookupControlBar(CMapWordToPtr* pBarMap, UINT nBarId);
// With bDestroy the bar's contents and window go and the object is deleted; the key goes in
// any case.
void RemoveDockBar(CMapWordToPtr* pBarMap, UINT nBarId, BOOL bDestroy);
void DestroyDockBars(CMapWordToPtr* pBarMap, BOOL bDestroy);
