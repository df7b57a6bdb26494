// CZqDoc: the document of a page. It holds no data: it gives the page its page file
// (SelfDir\<page>.qte), which holds the views' records and the page frame's.
#pragma once
#include "platform/classlib/Document.h"

struct PageDefinition;

class CZqDoc : public CDocument {
    DECLARE_DYNCREATE(CZqDoc)
public:
    CZqDoc();

    // Page file: view count (16 bits), version (16 bits, 6), each view's record in view-list
    // order, then the page frame's. A count other than the document's views makes the page
    // invalid and nothing more is read; a version above 6 is refused.
    void Serialize(CArchive& ar) override;
    void SetTitle(LPCSTR lpszTitle) override;  // a page document has no title
    BOOL IsModified() override;
    void SetModifiedFlag(BOOL bModified = TRUE) override;
    void OnChangedViewList() override;
    BOOL OnNewDocument() override;
    // Reads the page file into the views the template made. A file that cannot be read is
    // kept under a new name (a file of a later version stays as it is); FALSE then.
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    // Saves each page frame's page (unless it is never saved on close) and destroys the
    // frames; outside the program's close only while another page frame stays open.
    void OnCloseDocument() override;

    // Mode 1 save, 2 save as, 4 save and close (see the .cpp); FALSE for others.
    BOOL SavePage(const PageDefinition* pDefinition, int nMode);
    static void SetOpenMode(int nMode);
    static int GetOpenMode();

    BOOL IsPageValid() const { return m_nPageValid != 0; }
    // Where an unreadable page file was moved to by the last failed open (else empty).
    const CString& GetKeptFilePath() const { return m_strKeptPath; }

    afx_msg void OnPageClose();
    afx_msg void OnPageSave();
    afx_msg void OnPageSaveAs();

protected:
    int m_nPageValid;
    BOOL m_bNewerVersion;  // the file being read was written by a later version
    CString m_strKeptPath;

    DECLARE_MESSAGE_MAP()
};

// Renames an unreadable file aside ("<path>.bad", then ".bad1", ...); the new path or empty.
CString KeepUnreadableFile(const CString& path);
