// CZqBaseView: the view every page view derives from. Only what the page document needs of
// it so far: a window that serialises its own record into the page file.
#pragma once
#include "platform/classlib/View.h"

class CArchive;

class CZqBaseView : public CView {
    DECLARE_DYNCREATE(CZqBaseView)
public:
    CZqBaseView();
    // The base view's own record of the page file (empty so far).
    void Serialize(CArchive& ar) override;

    DECLARE_MESSAGE_MAP()
};
