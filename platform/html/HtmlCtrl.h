// CHtmlCtrl: a small HTML view for local pages. It shows text, headings, links, pictures
// (BMP files) and simple tables of a page file, scrolls vertically and follows links. It
// runs no script and fetches nothing itself: an address that is not a local file is announced
// and then shown as not available, unless a derived browser loads it (LoadRemotePage).
//
// Its parent hears of it through WM_NOTIFY: HTMLN_BEFORENAVIGATE before every navigation
// (the parent may cancel it), HTMLN_TITLECHANGE when a page's title is known and
// HTMLN_DOCUMENTCOMPLETE (an NMHTMLTITLE whose text is the address) once a page is shown.
#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "platform/classlib/DC.h"
#include "platform/classlib/Rect.h"
#include "platform/classlib/Wnd.h"
#include "platform/html/HtmlDocument.h"

constexpr UINT HTMLN_BEFORENAVIGATE = 0x0F00;
constexpr UINT HTMLN_TITLECHANGE = 0x0F01;
constexpr UINT HTMLN_DOCUMENTCOMPLETE = 0x0F02;

struct NMHTMLNAVIGATE {
    NMHDR hdr;
    LPCWSTR url;
    DWORD flags;
    LPCWSTR targetFrame;
    const BYTE* postData;  // null: no post data
    DWORD postDataSize;
    LPCWSTR headers;
    BOOL cancel;           // set by the parent to stop the navigation
};

struct NMHTMLTITLE {
    NMHDR hdr;
    LPCWSTR title;
};

// A laid-out piece of the page, in page coordinates (pixels from the page's top-left).
struct HtmlPlaced {
    CRect rect;
    std::wstring text;
    unsigned style = 0;
    int level = 0;
    int link = -1;
    int image = -1;
    bool rule = false;
    bool frame = false;  // a table cell's border
};

class CHtmlCtrl : public CWnd {
    DECLARE_DYNAMIC(CHtmlCtrl)
public:
    CHtmlCtrl();
    ~CHtmlCtrl() override;

    // A child window showing about:blank (announced like every navigation).
    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL);

    // Announces the address; unless the parent cancels, shows it: a local file (a path or a
    // file: address), about:blank, or a page saying the address cannot be shown. The
    // address is resolved against the current page's folder. FALSE when cancelled.
    BOOL Navigate(LPCWSTR url, DWORD flags = 0, LPCWSTR targetFrame = nullptr);
    BOOL Navigate(LPCSTR url);
    // Shows the text as a page of the given address (no announcement).
    void LoadHtml(const std::wstring& html, const std::wstring& url);

    const std::wstring& GetLocationUrl() const { return m_url; }
    const std::wstring& GetTitle() const { return m_doc.title; }
    const CHtmlDocument& GetDocument() const { return m_doc; }
    const std::vector<HtmlPlaced>& GetLayout() const { return m_placed; }
    int GetPageHeight() const { return m_pageHeight; }
    // The link under a client point, or -1.
    int LinkAt(CPoint point) const;
    // The address a link leads to, resolved against the current page.
    std::wstring ResolveUrl(const std::wstring& href) const;
    // The file a local address names, or empty for other addresses.
    static std::wstring LocalPath(const std::wstring& url);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

protected:
    // An address that is no local file: true when a derived browser takes it (and shows it
    // later with LoadHtml); else it is shown as not available.
    virtual bool LoadRemotePage(const std::wstring&) { return false; }
    static std::wstring ResolveAgainstWebPage(const std::wstring& page, const std::wstring& href);
    void Layout();
    void UpdateScrollBar();
    void ScrollTo(int y);
    void FireTitleChange();
    void FireDocumentComplete();
    HFONT FontFor(unsigned style, int level);
    void ReleasePictures();
    HBITMAP Picture(int image);

    CHtmlDocument m_doc;
    std::wstring m_url;
    std::vector<HtmlPlaced> m_placed;
    std::vector<HBITMAP> m_pictures;  // by image index; null when not loaded
    std::vector<bool> m_pictureTried;
    int m_pageHeight = 0;
    int m_scrollY = 0;
    int m_pressedLink = -1;

    DECLARE_MESSAGE_MAP()
};
