// The bar maps of the frames: bar id -> docked bar, one bar of each kind per frame, created on
// first request. The kit bars and pages of other parts (4097, 4101, 4103, 4104) come from
// makers those parts set; until then the factory answers null for them.
#pragma once
#include <windows.h>
#include "platform/classlib/Rect.h"

class CDlgToolBarBase;
class CMapWordToPtr;
class CObject;
class CWnd;

constexpr UINT kBarRight = 4096;
constexpr UINT kBarKitBottom = 4097;
constexpr UINT kBarMainTools = 4098;
constexpr UINT kBarStatus = 4099;
constexpr UINT kBarStatusSecond = 4100;
constexpr UINT kBarInfoTree = 4101;
constexpr UINT kBarPageTabs = 4102;
constexpr UINT kBarOrderKit = 4103;
constexpr UINT kBarLevel2Right = 4104;

// The style word of a bar id of the table (CBRS_ bits, 0x0008 sizable); 0 for another id.
DWORD GetDockBarStyle(UINT nBarId);
// Makes a bar of another part's kind on the frame (created, not yet stored), or null.
using DockBarMaker = CDlgToolBarBase* (*)(UINT nBarId, DWORD dwStyle, CWnd* pFrame, CObject* pOwner);
void SetDockBarMaker(UINT nBarId, DockBarMaker maker);

// The bar stored under the id when its window still exists (a bar whose window is gone is
// first removed); else a new bar of the id's kind made on the frame and stored. Null for an
// id of no kind here or a failed creation (nothing is stored then).
CDlgToolBarBase* GetOrCreateDockBar(CMapWordToPtr* pBarMap, CWnd* pFrame, CObject* pOwner, UINT nBarId);
CDlgToolBarBase* LookupControlBar(CMapWordToPtr* pBarMap, UINT nBarId);
// Which of the map's bars PlaceDockBars places.
enum class DockBarEdges { All, TopBottom, LeftRight };
// Places the shown bars of the map along the sides of rest (client coordinates of their
// frame), each at its extent, and returns what is left.
CRect PlaceDockBars(CMapWordToPtr& barMap, CRect rest, DockBarEdges edges = DockBarEdges::All);
// The page frame's layout: its bars, then its pane in what they leave.
void LayoutPageFrameBars(CWnd* pFrame, CMapWordToPtr& barMap);
// With bDestroy the bar's contents and window go and the object is deleted; the key goes in
// any case.
void RemoveDockBar(CMapWordToPtr* pBarMap, UINT nBarId, BOOL bDestroy);
void DestroyDockBars(CMapWordToPtr* pBarMap, BOOL bDestroy);
