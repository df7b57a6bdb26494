// CMoreHtmlView: the base of the information pages' browser views: an HTML view whose
// document-complete goes on to the base handling and whose download-complete does nothing.
#pragma once
#include "platform/html/HtmlView.h"

class CMoreHtmlView : public CHtmlView {
    DECLARE_DYNCREATE(CMoreHtmlView)
public:
    CMoreHtmlView() = default;

    void OnDocumentComplete(LPCSTR lpszUrl) override { CHtmlView::OnDocumentComplete(lpszUrl); }
    void OnDownloadComplete() override {}
};
