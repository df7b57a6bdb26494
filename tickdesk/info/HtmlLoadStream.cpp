/*
 * Feeds one in-memory text to a reader in chunks: SetText swaps in a copy and rewinds, and Read
 * copies onward from the shared position until the text runs out.
 */
#include "tickdesk/info/HtmlLoadStream.h"
#include <algorithm>
#include <cstring>
#include <new>
#include "platform/classlib/MemoryException.h"

CHtmlLoadStream::~CHtmlLoadStream() { delete[] m_pData; }

HRESULT STDMETHODCALLTYPE CHtmlLoadStream::QueryInterface(REFIID, void** ppv)
{
    if (ppv != nullptr)
        *ppv = nullptr;
    return E_NOINTERFACE;
}

void CHtmlLoadStream::SetText(const char* text)
{
    const size_t n = text != nullptr ? std::strlen(text) : 0;
    // The new buffer is complete before the old one goes, so a failed allocation throws with the
    // previous text still readable.
    char* data = nullptr;
    if (n > 0) {
        data = new (std::nothrow) char[n];
        if (data == nullptr)
            AfxThrowMemoryException();
    }
    if (n > 0)
        std::memcpy(data, text, n);
    delete[] m_pData;
    m_pData = data;
    m_nSize = n;
    m_nPos = 0;
}

HRESULT STDMETHODCALLTYPE CHtmlLoadStream::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    if (pcbRead != nullptr)
        *pcbRead = 0;
    if (pv == nullptr)
        return E_POINTER;
    if (cb == 0) {
        m_nPos = 0;
        return S_FALSE;
    }
    if (m_nPos >= m_nSize)
        return S_FALSE;
    // A 10-byte text read with cb 4 yields 4, 4 and 2 bytes, each with S_OK; the next read returns
    // S_FALSE.
    const size_t n = std::min<size_t>(cb, m_nSize - m_nPos);
    std::memcpy(pv, m_pData + m_nPos, n);
    m_nPos += n;
    if (pcbRead != nullptr)
        *pcbRead = static_cast<ULONG>(n);
    return S_OK;
}
