// How the views reach the page frame holding them. The page frame builds on the views, so it
// implements PageFrameHost and, as it is made, puts in place how the active one is found.
#pragma once
#include <windows.h>

class CFrameWnd;
class CWnd;

class PageFrameHost {
public:
    // The frame keeps several views, each of which receives every answer.
    virtual ~PageFrameHost() = default;
    virtual BOOL IsSplitFrame() const = 0;
};

// The window as a page frame, or null when it is none.
CFrameWnd* AsPageFrameWnd(CWnd* pWnd);
// Whether the window is a page frame that keeps several views.
BOOL IsSplitPageFrame(CWnd* pWnd);

// The active page frame, or null: null until a page frame has put its finder in place.
using ActivePageFrameFinder = CFrameWnd* (*)();
void SetActivePageFrameFinder(ActivePageFrameFinder finder);
CFrameWnd* GetActivePageFrame();
