// CZqMultiDocTemplate: the template of a page kind, registered under its page type.
#pragma once
#include "platform/classlib/MultiDocTemplate.h"
#include "tickdesk/frame/PageTypeSource.h"

class CDocument;
class CZqChildFrame;
struct PageDefinition;

class CZqMultiDocTemplate : public CMultiDocTemplate, public PageTypeSource {
    DECLARE_DYNAMIC(CZqMultiDocTemplate)
public:
    CZqMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                        CRuntimeClass* pViewClass);

    void LoadTemplate() override;
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE) override;
    void SetDefaultTitle(CDocument* pDocument) override;

    // Opens a page: with a path its page file is read into the new frame's views; with a
    // definition the frame takes a copy. Null (nothing left open) when any step fails.
    virtual CDocument* OpenPageFile(LPCSTR lpszPathName, BOOL bMakeVisible, const PageDefinition* pDefinition);
    // Shows a stored page: the frame already showing it, else its page file opened.
    CZqChildFrame* OpenPage(const PageDefinition* pDefinition);
    CZqChildFrame* OpenNewPage(CDocument** ppDocument);

    int GetPageType() const override { return m_nPageType; }

    int m_nPageType;  // set when registered under a page type
};
