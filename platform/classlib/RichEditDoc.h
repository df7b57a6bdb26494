// CRichEditDoc: the document object of a rich-edit view that lives outside a document/frame
// pair; it only knows its view.
#pragma once
#include "platform/classlib/Document.h"

class CRichEditView;

class CRichEditDoc : public CDocument {
    DECLARE_DYNAMIC(CRichEditDoc)
public:
    explicit CRichEditDoc(CRichEditView* view) : m_pView(view) {}
    CRichEditView* GetView() const { return m_pView; }

    CRichEditView* m_pView;
};
