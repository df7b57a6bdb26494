// CSmallString: a text that lives in the object itself while it is short, so that a short text
// made on the stack costs no heap allocation (the formula compiler's names and numbers); a
// longer one moves to the heap. GBK bytes, as CString.
#pragma once
#include <windows.h>
#include <memory>

class CSmallString {
public:
    // Bytes held without a heap allocation, terminator excluded.
    static constexpr int kInlineLength = 63;

    CSmallString() { m_inline[0] = '\0'; }
    // The nLength bytes at pch.
    CSmallString(LPCSTR pch, int nLength) : CSmallString() { Append(pch, nLength); }
    CSmallString(const CSmallString&) = delete;
    CSmallString& operator=(const CSmallString&) = delete;

    int GetLength() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }
    LPCSTR GetString() const { return m_data; }
    operator LPCSTR() const { return m_data; }

    void Append(LPCSTR pch, int nLength);
    void AppendChar(char ch) {
        if (m_length == m_capacity) return Append(&ch, 1);
        m_data[m_length++] = ch;
        m_data[m_length] = '\0';
    }
    void Empty();
    // ASCII letters only, as CString::MakeUpper: double-byte characters stay as they are.
    CSmallString& MakeUpper();

private:
    void Reserve(int nCapacity);

    char* m_data = m_inline;
    int m_length = 0;
    int m_capacity = kInlineLength;
    std::unique_ptr<char[]> m_heap;
    char m_inline[kInlineLength + 1];
};
