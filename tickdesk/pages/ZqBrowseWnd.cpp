/*
 * Hosts one browser control and turns its notifications into calls on the parent window's
 * CZqBrowseEvents. OnNotify first makes sure the notice comes from its own control, then converts
 * wide text to the ANSI code page and passes it on; before-navigate events go through
 * OnBeforeNavigate2 and the relay state shared by all host windows. Create must succeed before
 * CreateBrowserControl can make the control. A parent without the interface hears nothing, yet the
 * notices are still handled here.
 */
#include "tickdesk/pages/ZqBrowseWnd.h"
#include <cstring>
#include <vector>
#include "platform/html/HtmlCtrl.h"

IMPLEMENT_DYNCREATE(CZqBrowseWnd, CWnd)

BEGIN_MESSAGE_MAP(CZqBrowseWnd, CWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr UINT kBrowserControlId = 0xE900;
// Kept as a handle, not an object pointer, so that it can be tested with IsWindow after the window
// has gone.
HWND g_hLatest = NULL;

}  // namespace

BrowseRelayState& GetBrowseRelayState()
{
    static BrowseRelayState state;
    return state;
}

CString WideToAnsi(LPCWSTR text)
{
    if (text == nullptr || *text == L'\0')
        return CString();
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The count includes the terminator: L"abc" gives 4. A result of 0 is a failure and 1 is empty
    // text.
    if (n <= 1)
        return CString();
    std::vector<char> buf(static_cast<size_t>(n));
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, buf.data(), n, nullptr, nullptr);
    return CString(buf.data());
}

CZqBrowseWnd::CZqBrowseWnd() : m_pControl(nullptr) {}

CZqBrowseWnd::~CZqBrowseWnd()
{
    delete m_pControl;  // destroys its window first
    if (m_hWnd != NULL)
        DestroyWindow();
    // Run after the window is destroyed, so its own handle already tests as dead. If a newer host
    // window has taken the place, its live handle is kept.
    if (g_hLatest != NULL && !::IsWindow(g_hLatest))
        g_hLatest = NULL;
}

CZqBrowseWnd* CZqBrowseWnd::GetLatest()
{
    // Only the permanent map is searched, so no temporary wrapper is made for a handle without an
    // object. Once the latest window is gone the result is null, even if older host windows
    // remain.
    CWnd* p = g_hLatest != NULL ? CWnd::FromHandlePermanent(g_hLatest) : nullptr;
    return p != nullptr && p->IsKindOf(RUNTIME_CLASS(CZqBrowseWnd)) ? static_cast<CZqBrowseWnd*>(p) : nullptr;
}

BOOL CZqBrowseWnd::Create(CWnd* pParent, const RECT& rect, UINT nID)
{
    if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, pParent, nID))
        return FALSE;
    g_hLatest = m_hWnd;
    return TRUE;
}

CHtmlCtrl* CZqBrowseWnd::CreateBrowserControl()
{
    if (m_hWnd == NULL)
        return nullptr;
    // A second call returns the existing control, so a window never holds two.
    if (m_pControl != nullptr)
        return m_pControl;
    CRect client;
    GetClientRect(&client);
    auto* control = new CHtmlCtrl;
    m_pControl = control;  // kept before creation: the control announces its first page
    if (!control->Create(client, this, kBrowserControlId)) {
        // Cleared before the delete, so that no notice arriving meanwhile reaches a half-destroyed
        // control.
        m_pControl = nullptr;
        delete control;
        return nullptr;
    }
    return control;
}

void CZqBrowseWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // Size messages also arrive before the control exists, or before it has a window.
    if (m_pControl != nullptr && m_pControl->m_hWnd != NULL)
        m_pControl->MoveWindow(0, 0, cx, cy);
}

CZqBrowseEvents* CZqBrowseWnd::ParentEvents() const
{
    HWND parent = ::GetParent(m_hWnd);
    CWnd* p = parent != NULL ? CWnd::FromHandlePermanent(parent) : nullptr;
    // A cross-cast: the direct parent must derive from both CWnd and CZqBrowseEvents. Otherwise,
    // or without a parent object, the result is null, and callers must test for it.
    return dynamic_cast<CZqBrowseEvents*>(p);
}

bool CZqBrowseWnd::FromOwnControl(const NMHDR* hdr) const
{
    // The record is read only when this window's own control is sending it, which holds while
    // a message another thread sent is being handled too.
    return m_pControl != nullptr && m_pControl->IsSendingNotice(hdr);
}

BOOL CZqBrowseWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    // The order matters: hdr is not dereferenced until the id matches and the control confirms it
    // is sending this record.
    if (wParam == kBrowserControlId && FromOwnControl(hdr)) {
        if (hdr->code == HTMLN_BEFORENAVIGATE) {
            auto* nm = reinterpret_cast<NMHTMLNAVIGATE*>(lParam);
            // The address of the record's own cancel field is passed along, so the parent's
            // decision lands where the control can read it.
            OnBeforeNavigate2(nm->url, nm->flags, nm->targetFrame, nm->postData, nm->postDataSize, nm->headers,
                              &nm->cancel);
            *pResult = 0;
            return TRUE;
        }
        CZqBrowseEvents* events = ParentEvents();
        switch (hdr->code) {
        case HTMLN_TITLECHANGE:
        case HTMLN_NAVIGATECOMPLETE:
        case HTMLN_DOCUMENTCOMPLETE:
        case HTMLN_STATUSTEXT: {
            // These four notices are all read through the NMHTMLTITLE layout; only the code tells
            // a title from an address or status text.
            const CString text = WideToAnsi(reinterpret_cast<NMHTMLTITLE*>(lParam)->title);
            if (events == nullptr)
                break;
            if (hdr->code == HTMLN_TITLECHANGE)
                events->OnTitleChange(text);
            else if (hdr->code == HTMLN_NAVIGATECOMPLETE)
                events->OnNavigateComplete2(text);
            else if (hdr->code == HTMLN_DOCUMENTCOMPLETE)
                events->OnDocumentComplete(text);
            else
                events->OnStatusTextChange(text);
            break;
        }
        case HTMLN_COMMANDSTATE:
            if (events != nullptr) {
                const auto* nm = reinterpret_cast<NMHTMLCOMMANDSTATE*>(lParam);
                events->OnCommandStateChange(nm->command, nm->enable);
            }
            break;
        case HTMLN_NAVIGATEERROR:
            if (events != nullptr) {
                auto* nm = reinterpret_cast<NMHTMLNAVERROR*>(lParam);
                events->OnNavigateError(WideToAnsi(nm->url), nm->status, &nm->cancel);
            }
            break;
        default:
            // Unknown codes go to the base class, with *pResult left for it to set.
            return CWnd::OnNotify(wParam, lParam, pResult);
        }
        *pResult = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wParam, lParam, pResult);
}

void CZqBrowseWnd::OnBeforeNavigate2(LPCWSTR url, DWORD nFlags, LPCWSTR targetFrame, const BYTE* postData,
                                     DWORD postDataSize, LPCWSTR headers, BOOL* pbCancel)
{
    // The bytes are copied into an array the parent can take by reference; without post data it
    // receives an empty array, not null.
    CByteArray post;
    if (postData != nullptr && postDataSize > 0) {
        post.SetSize(postDataSize);
        std::memcpy(post.GetData(), postData, postDataSize);
    }
    BrowseRelayState& state = GetBrowseRelayState();
    const CString target = WideToAnsi(targetFrame);
    // Recorded for every navigation, including the one that is not relayed.
    state.lastUrl = WideToAnsi(url);
    const CString headerText = WideToAnsi(headers);
    if (state.relayOn == 1) {
        if (CZqBrowseEvents* events = ParentEvents())
            events->OnBeforeNavigate2(state.lastUrl, nFlags, target, post, headerText, pbCancel);
    }
    // Set after the test, so the first call in the program finds 0 and is not relayed, while the
    // second and later ones find 1, whichever window they come from.
    state.relayOn = 1;
}
