/*
 * Supplies a creatable view whose Serialize reads and writes nothing.
 */
#include "tickdesk/pages/ZqBaseView.h"

IMPLEMENT_DYNCREATE(CZqBaseView, CView)

BEGIN_MESSAGE_MAP(CZqBaseView, CView)
END_MESSAGE_MAP()

CZqBaseView::CZqBaseView() {}

void CZqBaseView::Serialize(CArchive&) {}
