// CCreateContext: what a frame needs to build its views when it is created for a document.
#pragma once
#include "platform/classlib/Object.h"

class CDocument;
class CDocTemplate;
class CFrameWnd;
class CView;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;  // the view to create in the frame
    CDocument* m_pCurrentDoc = nullptr;        // the document the view shows
    CDocTemplate* m_pNewDocTemplate = nullptr; // the template that opened the document
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};
