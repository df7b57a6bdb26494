/*
 * Hosts an HTML control as a child filling the view, and translates between the view's ANSI
 * interface and the control's wide one. Calls go down to m_pControl, which exists only from
 * WM_CREATE on, so the methods using it check for null first. Events come back as WM_NOTIFY;
 * OnControlNotify turns each into a virtual handler call and writes the handler's answers into the
 * notice for the control to read.
 */
#include "platform/html/HtmlView.h"
#include <algorithm>
#include <string>
#include <vector>
#include "platform/html/HtmlCtrl.h"

IMPLEMENT_DYNAMIC(CHtmlView, CView)

namespace {
constexpr UINT kControlId = 1;
}  // namespace

CString HtmlNarrow(LPCWSTR text)
{
    if (text == nullptr)
        return CString();
    // The count includes the terminating zero: "ab" gives 3 and a string of length 2. A count of 1
    // is an empty text and 0 a failed conversion; both return an empty string.
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    CString out;
    if (n > 1) {
        ::WideCharToMultiByte(CP_ACP, 0, text, -1, out.GetBuffer(n), n, nullptr, nullptr);
        out.ReleaseBuffer(n - 1);
    }
    return out;
}

std::wstring HtmlWiden(LPCSTR text)
{
    if (text == nullptr || *text == '\0')
        return std::wstring();
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    // At least one zero character is allocated, so the wcslen below finds an end even when the
    // conversion failed and n is 0. It also cuts off the terminator that n counts.
    std::wstring wide(static_cast<size_t>(std::max(n, 1)), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

CHtmlView::CHtmlView() = default;

// Called during WM_CREATE. A derived view overrides it to supply its own control class; the view
// owns the result and deletes it.
CHtmlCtrl* CHtmlView::CreateControl() { return new CHtmlCtrl; }

CHtmlView::~CHtmlView() { delete m_pControl; }

BOOL CHtmlView::Navigate(LPCSTR lpszUrl, DWORD dwFlags, LPCSTR lpszTargetFrameName)
{
    return Navigate2(lpszUrl, dwFlags, lpszTargetFrameName);
}

BOOL CHtmlView::Navigate2(LPCSTR lpszUrl, DWORD dwFlags, LPCSTR lpszTargetFrameName, LPCSTR lpszHeaders,
                          const void* lpvPostData, DWORD dwPostDataLen)
{
    // Only the address is required. The other strings may be null, which HtmlWiden turns into
    // empty ones.
    if (m_pControl == nullptr || m_pControl->GetSafeHwnd() == NULL || lpszUrl == nullptr)
        return FALSE;
    const std::wstring target = HtmlWiden(lpszTargetFrameName);
    const std::wstring headers = HtmlWiden(lpszHeaders);
    return m_pControl->Navigate2(HtmlWiden(lpszUrl).c_str(), dwFlags, target.c_str(),
                                 static_cast<const BYTE*>(lpvPostData), dwPostDataLen, headers.c_str());
}

BOOL CHtmlView::GoBack() { return m_pControl != nullptr && m_pControl->GoBack(); }
BOOL CHtmlView::GoForward() { return m_pControl != nullptr && m_pControl->GoForward(); }
BOOL CHtmlView::GoHome() { return m_pControl != nullptr && m_pControl->GoHome(); }

void CHtmlView::Stop()
{
    if (m_pControl != nullptr)
        m_pControl->Stop();
}

void CHtmlView::Refresh() { Refresh2(0); }

void CHtmlView::Refresh2(int nLevel)
{
    if (m_pControl != nullptr)
        m_pControl->Refresh(nLevel);
}

BOOL CHtmlView::GetOffline() const { return m_pControl != nullptr && m_pControl->GetOffline(); }

void CHtmlView::SetOffline(BOOL bNewValue)
{
    if (m_pControl != nullptr)
        m_pControl->SetOffline(bNewValue != FALSE);
}

BOOL CHtmlView::ExecWB(int cmdID, int cmdexecopt, VARIANT* pvaIn, VARIANT* pvaOut)
{
    if (m_pControl == nullptr || m_pControl->GetSafeHwnd() == NULL)
        return FALSE;
    switch (cmdID) {
    case kHtmlCmdZoom:
        // The zoom is set before it is read back, so a call passing both arguments gets the value
        // the control holds afterwards.
        if (pvaIn != nullptr && (pvaIn->vt == VT_I4 || pvaIn->vt == VT_INT))
            m_pControl->SetZoom(pvaIn->lVal);
        if (pvaOut != nullptr) {
            pvaOut->vt = VT_I4;
            pvaOut->lVal = m_pControl->GetZoom();
        }
        return TRUE;
    case kHtmlCmdSaveAs:
        // A given path saves without the dialog. Without one the dialog opens, unless the caller
        // asked for no prompting; then nothing is saved and the result is FALSE.
        if (pvaIn != nullptr && pvaIn->vt == VT_BSTR && pvaIn->bstrVal != nullptr)
            return m_pControl->SaveAs(pvaIn->bstrVal);
        return cmdexecopt != kHtmlExecDontPrompt && m_pControl->SaveAsWithDialog();
    case kHtmlCmdPrint:
        return m_pControl->PrintWithDialog();
    default:
        return FALSE;
    }
}

BOOL CHtmlView::LoadFromResource(UINT nRes, HMODULE hModule)
{
    wchar_t module[MAX_PATH] = L"";
    if (::GetModuleFileNameW(hModule != nullptr ? hModule : ::GetModuleHandleW(nullptr), module, MAX_PATH) == 0 ||
        m_pControl == nullptr)
        return FALSE;
    const std::wstring url = L"res://" + std::wstring(module) + L"/" + std::to_wstring(nRes);
    return m_pControl->Navigate(url.c_str());
}

CString CHtmlView::GetLocationURL() const
{
    return m_pControl != nullptr ? HtmlNarrow(m_pControl->GetLocationUrl().c_str()) : CString();
}

CString CHtmlView::GetLocationName() const
{
    return m_pControl != nullptr ? HtmlNarrow(m_pControl->GetTitle().c_str()) : CString();
}

LRESULT CHtmlView::OnControlNotify(NMHDR* hdr)
{
    switch (hdr->code) {
    case HTMLN_BEFORENAVIGATE: {
        auto* nm = reinterpret_cast<NMHTMLNAVIGATE*>(hdr);
        CByteArray posted;
        // The handler gets its own copy of the posted bytes; the array stays empty when nothing is
        // posted.
        if (nm->postData != nullptr && nm->postDataSize > 0) {
            posted.SetSize(static_cast<int>(nm->postDataSize));
            memcpy(posted.GetData(), nm->postData, nm->postDataSize);
        }
        BOOL cancel = FALSE;
        // m_strOrigin holds the origin only while OnBeforeNavigate2 runs. Restoring the previous
        // value, rather than clearing it, keeps an outer call's origin intact when a handler
        // starts another navigation.
        const CString previous = m_strOrigin;
        m_strOrigin = HtmlNarrow(nm->origin);
        OnBeforeNavigate2(HtmlNarrow(nm->url), nm->flags, HtmlNarrow(nm->targetFrame), posted, HtmlNarrow(nm->headers),
                          &cancel);
        m_strOrigin = previous;
        nm->cancel = cancel;
        // A cancelled navigation reports no download start.
        if (!cancel)
            OnDownloadBegin();
        return 0;
    }
    case HTMLN_NAVIGATECOMPLETE:
        OnNavigateComplete2(HtmlNarrow(reinterpret_cast<const NMHTMLTITLE*>(hdr)->title));
        return 0;
    case HTMLN_TITLECHANGE:
        OnTitleChange(HtmlNarrow(reinterpret_cast<const NMHTMLTITLE*>(hdr)->title));
        return 0;
    case HTMLN_DOCUMENTCOMPLETE: {
        // The title field of the shared structure carries the address here.
        const CString url = HtmlNarrow(reinterpret_cast<const NMHTMLTITLE*>(hdr)->title);
        OnDownloadComplete();
        OnDocumentComplete(url);
        return 0;
    }
    case HTMLN_STATUSTEXT:
        OnStatusTextChange(HtmlNarrow(reinterpret_cast<const NMHTMLTITLE*>(hdr)->title));
        return 0;
    case HTMLN_COMMANDSTATE: {
        const auto* nm = reinterpret_cast<const NMHTMLCOMMANDSTATE*>(hdr);
        OnCommandStateChange(nm->command, nm->enable);
        return 0;
    }
    case HTMLN_NAVIGATEERROR: {
        auto* nm = reinterpret_cast<NMHTMLNAVERROR*>(hdr);
        // The handler may set this to TRUE; the control finds the answer in the notice after the
        // send returns.
        BOOL cancel = FALSE;
        OnNavigateError(HtmlNarrow(nm->url), HtmlNarrow(nm->targetFrame), nm->status, &cancel);
        nm->cancel = cancel;
        return 0;
    }
    case HTMLN_NEWWINDOW: {
        auto* nm = reinterpret_cast<NMHTMLNEWWINDOW*>(hdr);
        CHtmlView* target = nullptr;
        BOOL cancel = FALSE;
        OnNewWindow2(&target, &cancel);
        nm->cancel = cancel;
        // The control is told which control takes the new window. It gets null when the handler
        // named no view or named this one.
        nm->target = target != nullptr && target != this ? target->GetHtmlControl() : nullptr;
        return 0;
    }
    case HTMLN_CONTEXTMENU:
        OnShowContextMenu(CPoint(reinterpret_cast<const NMHTMLCONTEXTMENU*>(hdr)->point));
        return 0;
    default:
        return 0;
    }
}

LRESULT CHtmlView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        // The base class goes first, and a -1 from it or from below makes the window's creation
        // fail.
        const LRESULT result = CView::WindowProc(message, wParam, lParam);
        if (result == -1)
            return -1;
        CRect client;
        GetClientRect(&client);
        m_pControl = CreateControl();
        if (!m_pControl->Create(client, this, kControlId)) {
            // The pointer is cleared after the delete because the destructor deletes it again, and
            // the other methods take a non-null pointer for a live control.
            delete m_pControl;
            m_pControl = nullptr;
            return -1;
        }
        return result;
    }
    case WM_SIZE:
        // The control is kept at the size of the whole client area. The message still goes on to
        // the base class.
        if (m_pControl != nullptr && m_pControl->GetSafeHwnd() != NULL)
            m_pControl->MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_ERASEBKGND:
        // The control covers the client area, so erasing the background beneath it would only add
        // flicker.
        return TRUE;
    case WM_NOTIFY: {
        // Only this view's own control speaks here: the notices carry pointers. The control
        // names the notice it is sending, which holds while a message another thread sent is
        // being handled too (the thread's sent-message state says nothing about this one).
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // Notices from other senders go to the base class without their contents being read here.
        if (m_pControl == nullptr || !m_pControl->IsSendingNotice(hdr))
            break;
        return OnControlNotify(hdr);
    }
    default:
        break;
    }
    return CView::WindowProc(message, wParam, lParam);
}
