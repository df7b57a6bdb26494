/*
 * Hosts a Rich Edit window for plain source text, loading the control's library on demand. Create
 * must succeed before text can be exchanged: without a window SetSourceText does nothing and
 * GetSourceText returns an empty text. Text goes in as a stream that ReadText supplies from the
 * caller's string.
 */
#include "tickdesk/info/HtmlSourceEdit.h"
#include <richedit.h>
#include <algorithm>
#include <cstring>

namespace {

HMODULE LoadByName(LPCSTR name) { return ::LoadLibraryA(name); }

CHtmlSourceEdit::LibraryLoader g_loader = &LoadByName;

struct StreamText {
    const char* data;
    size_t size;
    size_t pos;
};

// Called repeatedly by the control during EM_STREAMIN. Once pos reaches size it reports 0 bytes,
// which ends the stream.
DWORD CALLBACK ReadText(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* read)
{
    auto* s = reinterpret_cast<StreamText*>(cookie);
    const size_t n = std::min<size_t>(static_cast<size_t>(cb), s->size - s->pos);
    std::memcpy(buffer, s->data + s->pos, n);
    s->pos += n;
    *read = static_cast<LONG>(n);
    return 0;
}

}  // namespace

void CHtmlSourceEdit::SetLibraryLoader(LibraryLoader loader) { g_loader = loader != nullptr ? loader : &LoadByName; }

CHtmlSourceEdit::~CHtmlSourceEdit()
{
    // The window procedure's code lies in the loaded library, so the window must be destroyed
    // before the library is freed.
    if (m_hWnd != NULL)
        DestroyWindow();
    if (m_hRichEd20 != nullptr)
        ::FreeLibrary(m_hRichEd20);
    if (m_hRichEd32 != nullptr)
        ::FreeLibrary(m_hRichEd32);
}

BOOL CHtmlSourceEdit::Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    LPCSTR className = nullptr;
    if (m_hRichEd20 == nullptr)
        m_hRichEd20 = g_loader("RICHED20.DLL");
    if (m_hRichEd20 != nullptr) {
        className = "RichEdit20A";
    } else {
        if (m_hRichEd32 == nullptr)
            m_hRichEd32 = g_loader("RICHED32.DLL");
        if (m_hRichEd32 == nullptr)
            return FALSE;
        className = "RICHEDIT";
    }
    // The text mode can be changed only while the control is empty, so it is set directly after
    // creation.
    if (!CreateEx(dwExStyle, className, "", dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // Plain text: a text that begins "{\rtf" stays text.
    SendMessage(EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO, 0);
    // The limit also applies to text streamed in with SF_TEXT; a long document would be cut off at
    // the default.
    SendMessage(EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    return TRUE;
}

void CHtmlSourceEdit::SetSourceText(LPCSTR lpszText)
{
    if (m_hWnd == NULL)
        return;
    // A null text streams as an empty one and so clears the view. The record may live on the stack
    // because SendMessage returns only when streaming is finished.
    StreamText text{lpszText != nullptr ? lpszText : "", lpszText != nullptr ? std::strlen(lpszText) : 0, 0};
    EDITSTREAM stream = {};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&text);
    stream.pfnCallback = &ReadText;
    SendMessage(EM_STREAMIN, SF_TEXT, reinterpret_cast<LPARAM>(&stream));
}

CString CHtmlSourceEdit::GetSourceText() const
{
    CString text;
    if (m_hWnd != NULL)
        GetWindowText(text);
    return text;
}
