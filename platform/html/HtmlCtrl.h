// CHtmlCtrl: a small HTML view for local pages. It shows text, headings, links, pictures
// (BMP files) and simple tables of a page file, scrolls vertically and follows links. It
// runs no script and fetches nothing itself: an address that is not a local file is announced
// and then shown as not available, unless a derived browser loads it (LoadRemotePage).
//
// Its parent hears of it through WM_NOTIFY: HTMLN_BEFORENAVIGATE before every navigation
// (the parent may cancel it; origin names the document a link was clicked in), then
// HTMLN_NAVIGATECOMPLETE, HTMLN_TITLECHANGE and HTMLN_DOCUMENTCOMPLETE (NMHTMLTITLE texts:
// the address, the title, the address) once a page is shown, or HTMLN_NAVIGATEERROR with a
// status code for an address it cannot show. HTMLN_STATUSTEXT names the link under the
// pointer, HTMLN_COMMANDSTATE tells whether back (2) and forward (1) can go, HTMLN_NEWWINDOW
// asks for a window for a link with a target frame (or Ctrl+N) and HTMLN_CONTEXTMENU leaves the
// right button's menu to the parent (none is shown here). The window's class is
// "Internet Explorer_Server", as hosts look for it.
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
constexpr UINT HTMLN_NAVIGATECOMPLETE = 0x0F03;
constexpr UINT HTMLN_NAVIGATEERROR = 0x0F04;
constexpr UINT HTMLN_STATUSTEXT = 0x0F05;
constexpr UINT HTMLN_COMMANDSTATE = 0x0F06;
constexpr UINT HTMLN_NEWWINDOW = 0x0F07;
constexpr UINT HTMLN_CONTEXTMENU = 0x0F08;

// Navigation status codes of the error notice.
constexpr DWORD kHtmlErrorNotFound = 0x800C0005;     // a local file that is missing
constexpr DWORD kHtmlErrorNotShown = 0x800C000D;     // an address this control does not show
// Command-state commands.
constexpr long kHtmlCommandForward = 1;
constexpr long kHtmlCommandBack = 2;
// Text sizes (0 smallest, 4 largest).
constexpr int kHtmlZoomSmallest = 0;
constexpr int kHtmlZoomMedium = 2;
constexpr int kHtmlZoomLargest = 4;

struct NMHTMLNAVIGATE {
    NMHDR hdr;
    LPCWSTR url;
    DWORD flags;
    LPCWSTR targetFrame;
    const BYTE* postData;  // null: no post data
    DWORD postDataSize;
    LPCWSTR headers;
    BOOL cancel;           // set by the parent to stop the navigation
    LPCWSTR origin;        // the document a link was clicked or a form sent in; empty for the program's own
};

struct NMHTMLNAVERROR {
    NMHDR hdr;
    LPCWSTR url;
    LPCWSTR targetFrame;
    DWORD status;
    BOOL cancel;           // set by the parent: no error page, the current page stays
};

struct NMHTMLCOMMANDSTATE {
    NMHDR hdr;
    long command;
    BOOL enable;
};

class CHtmlCtrl;
struct NMHTMLNEWWINDOW {
    NMHDR hdr;
    LPCWSTR url;
    CHtmlCtrl* target;     // set by the parent: the control that shows the address
    BOOL cancel;           // set by the parent: nothing opens
};

struct NMHTMLCONTEXTMENU {
    NMHDR hdr;
    POINT point;           // screen coordinates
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
    int field = -1;
    bool rule = false;
    bool frame = false;  // a table cell's border
    int table = -1;      // a border's table, by order among the page's outermost tables
    int boxLeft = 0, boxRight = 0;  // a text's paragraph: the width it is laid out in
    int size = 0;                   // a text's FONT size and face, colour and background
    std::wstring face;
    unsigned color = kHtmlNoColor;
    unsigned background = kHtmlNoColor;
};

class CHtmlCtrl : public CWnd {
    DECLARE_DYNAMIC(CHtmlCtrl)
public:
    CHtmlCtrl();
    ~CHtmlCtrl() override;

    // A child window showing about:blank (announced like every navigation).
    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL);

    // The control in place of the dialog's static control of that id (its rectangle and id;
    // the static goes); FALSE when the parent has no such control.
    BOOL CreateFromStatic(UINT nID, CWnd* pParent);
    // An "app:" address (any case) is never navigated: the text after the prefix comes here.
    virtual void OnAppCmd(const std::wstring& command) {}

    // Announces the address; unless the parent cancels, shows it: a local file (a path or a
    // file: address), about:blank, or a page saying the address cannot be shown. The
    // address is resolved against the current page's folder. FALSE when cancelled.
    BOOL Navigate(LPCWSTR url, DWORD flags = 0, LPCWSTR targetFrame = nullptr);
    BOOL Navigate(LPCSTR url);
    // Navigate with the post data and headers the parent hears of (nothing is sent anywhere).
    BOOL Navigate2(LPCWSTR url, DWORD flags, LPCWSTR targetFrame, const BYTE* postData, DWORD postDataSize,
                   LPCWSTR headers);
    // Shows the text as a page of the given address (no announcement).
    void LoadHtml(const std::wstring& html, const std::wstring& url);

    // The history list of shown addresses.
    BOOL GoBack();
    BOOL GoForward();
    bool CanGoBack() const { return m_historyPos > 0; }
    bool CanGoForward() const { return m_historyPos + 1 < m_history.size(); }
    void SetHomeUrl(const std::wstring& url) { m_homeUrl = url; }
    const std::wstring& GetHomeUrl() const { return m_homeUrl; }
    BOOL GoHome();
    // Loads are synchronous: nothing is ever in progress.
    void Stop() {}
    bool GetBusy() const { return false; }
    // Shows the current address again (no announcement, no history entry).
    void Refresh(int level = 0);
    // Kept for the hosts that ask; nothing is fetched either way.
    void SetOffline(bool offline) { m_offline = offline; }
    bool GetOffline() const { return m_offline; }
    // Text size 0..4 (2 is the normal size).
    void SetZoom(int zoom);
    int GetZoom() const { return m_zoom; }
    // The shown page's bytes, as they were read.
    const std::string& GetPageBytes() const { return m_bytes; }
    // Writes the page's bytes to the file (aside first, then moved in place).
    bool SaveAs(const std::wstring& path) const;
    // Asks for a file with the save dialog, then SaveAs.
    bool SaveAsWithDialog();
    // The print dialog, then the page's layout on the printer page by page.
    bool PrintWithDialog();
    // Lays the page onto a printer DC, page by page; false when the printer refused it.
    bool PrintTo(HDC printer, const std::wstring& docName);
    const std::wstring& GetLocationUrl() const { return m_url; }
    const std::wstring& GetTitle() const { return m_doc.title; }
    // Whether hdr is the notice this control is sending its parent now. The parent acts on
    // this pointer-carrying message only then: a WM_NOTIFY sent from another thread names no
    // notice of ours, while our own may arrive nested in a cross-thread message's handling.
    bool IsSendingNotice(const NMHDR* hdr) const { return hdr != nullptr && m_noticeOut != nullptr && hdr == m_noticeOut->hdr; }
    const CHtmlDocument& GetDocument() const { return m_doc; }
    const std::vector<HtmlPlaced>& GetLayout() const { return m_placed; }
    int GetPageHeight() const { return m_pageHeight; }
    // The link under a client point, or -1.
    int LinkAt(CPoint point) const;
    // The address a link leads to, resolved against the current page.
    std::wstring ResolveUrl(const std::wstring& href) const;
    // Form fields: the type of the field under a client point (empty elsewhere), of the field
    // that has the caret, a field's value set by name (false when none has it).
    std::wstring InputTypeAt(CPoint point) const;
    std::wstring FocusedInputType() const;
    bool SetFieldValue(const std::wstring& name, const std::wstring& value);
    int FieldAt(CPoint point) const;
    int GetFocusedField() const { return m_focusField; }
    // Sends the field's form: action + "?" + the pairs as a browser encodes them (the
    // system's code page as %XX, blank as "+"), or posted for a POST form.
    void SubmitForm(int form, int activator);
    static std::wstring EncodeFormPairs(const std::vector<std::pair<std::wstring, std::wstring>>& pairs);
    // The file a local address names, or empty for other addresses.
    static std::wstring LocalPath(const std::wstring& url);

    // The shown part of the page drawn onto a DC of the client's size (the paint, a picture of it).
    void PaintTo(HDC target);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg LRESULT OnGetDlgCode(WPARAM, LPARAM);

protected:
    // An address that is no local file: true when a derived browser takes it (and shows it
    // later with LoadHtml); else it is shown as not available.
    virtual bool LoadRemotePage(const std::wstring&) { return false; }
    // Lays the text out as the page shown, without any notice (an editor's own redraw).
    // again: the same page after an edit, which keeps its place and lays out only what changed.
    void ShowText(const std::wstring& html, const std::wstring& url, bool again = false);
    static std::wstring ResolveAgainstWebPage(const std::wstring& page, const std::wstring& href);
    // Lays the page out; the blocks that are alike in the previous document keep their pieces.
    void Layout(const CHtmlDocument* previous = nullptr);
    int LayoutParagraph(HDC dc, const HtmlParagraph& para, int x0, int width, int y);
    int LayoutTable(HDC dc, const HtmlTable& table, int width, int y, int ordinal);
    void UpdateScrollBar();
    void ScrollTo(int y);
    enum class HistoryMove { Push, Keep };
    BOOL NavigateCore(const std::wstring& url, DWORD flags, LPCWSTR targetFrame, const BYTE* postData,
                      DWORD postDataSize, LPCWSTR headers, const std::wstring& origin, HistoryMove move);
    // Reads what the address names: true with the page's text; else the error status.
    bool ReadPage(const std::wstring& url, std::string& bytes, std::wstring& html, DWORD& status) const;
    // A link click: a target frame asks the parent for a window first.
    void FollowLink(const std::wstring& url, const std::wstring& target);
    // Sends the notice to the parent; while it is out, IsSendingNotice names it.
    LRESULT Notify(NMHDR& hdr, UINT code);
    void FireTitleChange();
    void FireDocumentComplete();
    void FireNavigateComplete();
    void FireCommandStates();
    bool FireNavigateError(const std::wstring& url, DWORD status);
    void FireStatusText(const std::wstring& text);
    // What a derived view draws over the page (page coordinates less scroll), before it shows.
    virtual void PaintOver(HDC) {}
    HFONT FontFor(unsigned style, int level);
    HFONT FontFor(unsigned style, int level, int size, const std::wstring& face);
    HFONT FontFor(const HtmlPlaced& placed);
    CSize FieldSize(HDC dc, const HtmlField& field);
    void PaintField(HDC dc, const CRect& rc, const HtmlField& field, bool focused);
    void ClickField(int field);
    void FocusField(int field);
    void PlaceCaret();
    void ReleasePictures();
    HBITMAP Picture(int image);

    CHtmlDocument m_doc;
    std::wstring m_url;
    std::vector<HtmlPlaced> m_placed;
    struct BlockSpan {
        size_t first, count;  // the block's pieces in m_placed
        int top, bottom;
    };
    std::vector<BlockSpan> m_blockSpans;  // by block of m_doc
    int m_laidWidth = -1;
    int m_laidZoom = -1;
    std::vector<HBITMAP> m_pictures;  // by image index; null when not loaded
    std::vector<bool> m_pictureTried;
    int m_pageHeight = 0;
    int m_scrollY = 0;
    int m_pressedLink = -1;
    int m_hoverLink = -1;
    int m_focusField = -1;
    bool m_caret = false;
    int m_zoom = kHtmlZoomMedium;
    bool m_offline = false;
    std::string m_bytes;
    std::vector<std::wstring> m_history;
    size_t m_historyPos = 0;
    std::wstring m_homeUrl = L"about:blank";
    std::wstring m_origin;  // the document that asks for the navigation in progress
    // The notices out to the parent now, innermost first; the destructor marks them, so that a
    // notice whose handler deleted the control touches it no more.
    struct NoticeOut {
        const NMHDR* hdr;
        NoticeOut* outer;
        bool destroyed;
    };
    NoticeOut* m_noticeOut = nullptr;

    DECLARE_MESSAGE_MAP()
};
