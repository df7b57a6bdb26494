// The one way the program reaches the current page: the MDI frame's active child when it
// is a page frame, else the last active page frame.
#pragma once

class CWnd;
class CZqChildFrame;

CZqChildFrame* GetActiveChildFrame();
// The active page frame with a window, unless it is pFrame itself (the relays' target).
CZqChildFrame* GetActivePageOtherThan(const CWnd* pFrame);
