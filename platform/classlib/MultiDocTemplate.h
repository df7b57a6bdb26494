// CMultiDocTemplate: a template of which any number of documents may be open, each in
// frames of its own (MDI children).
#pragma once
#include "platform/classlib/DocTemplate.h"
#include "platform/classlib/PtrList.h"

class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                      CRuntimeClass* pViewClass);
    ~CMultiDocTemplate() override;

    POSITION GetFirstDocPosition() const override { return m_docList.GetHeadPosition(); }
    CDocument* GetNextDoc(POSITION& rPos) const override;
    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    int GetDocumentCount() const { return static_cast<int>(m_docList.GetCount()); }
    // A new document and frame; with a path the document reads the file, else it is new
    // and untitled. Null, with nothing left behind, when any step fails.
    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    // The document string's name plus the untitled number, else "Untitled" (string 0xF003).
    void SetDefaultTitle(CDocument* pDocument) override;

    CPtrList m_docList;
    UINT m_nUntitledCount;
};
