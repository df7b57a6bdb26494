// The one way the program reaches the current page: the MDI frame's active child when it
// is a page frame, else the last active page frame.
#pragma once

class CZqChildFrame;

CZqChildFrame* GetActiveChildFrame();
