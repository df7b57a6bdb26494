#include "shared/skin/DlgTemplateBuilder.h"
#include <cstring>
#include <string>

namespace {

void PutDword(std::vector<WORD>& words, DWORD value)
{
    words.push_back(LOWORD(value));
    words.push_back(HIWORD(value));
}

}  // namespace

CDlgTemplateBuilder::CDlgTemplateBuilder(DWORD dwStyle, int cx, int cy, const char* lpszCaption)
{
    PutDword(m_words, dwStyle);
    PutDword(m_words, 0);  // extended style
    m_words.push_back(0);  // item count, filled as items come
    m_words.push_back(0);  // x
    m_words.push_back(0);  // y
    m_words.push_back(static_cast<WORD>(cx));
    m_words.push_back(static_cast<WORD>(cy));
    m_words.push_back(0);  // no menu
    m_words.push_back(0);  // the default class
    AddText(lpszCaption);
}

void CDlgTemplateBuilder::AddText(const char* lpszText)
{
    std::string text = lpszText != nullptr ? lpszText : "";
    if (text.size() > static_cast<size_t>(kMaxText))
        text.resize(kMaxText);  // may cut a double-byte character: the converter drops the half
    if (!text.empty()) {
        const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
        std::vector<WCHAR> wide(n > 0 ? n : 0);
        if (n > 0)
            ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
        for (WCHAR c : wide)
            m_words.push_back(static_cast<WORD>(c));
    }
    m_words.push_back(0);
}

void CDlgTemplateBuilder::AlignToDword()
{
    if (m_words.size() % 2 != 0)
        m_words.push_back(0);
}

BOOL CDlgTemplateBuilder::AddItem(Kind kind, DWORD dwStyle, int x, int y, int cx, int cy, WORD nID,
                                  const char* lpszText)
{
    if (m_nItems >= kMaxItems)
        return FALSE;
    AlignToDword();
    PutDword(m_words, dwStyle | WS_CHILD | WS_VISIBLE);
    PutDword(m_words, 0);
    m_words.push_back(static_cast<WORD>(x));
    m_words.push_back(static_cast<WORD>(y));
    m_words.push_back(static_cast<WORD>(cx));
    m_words.push_back(static_cast<WORD>(cy));
    m_words.push_back(nID);
    m_words.push_back(0xFFFF);
    m_words.push_back(kind);
    AddText(lpszText);
    m_words.push_back(0);  // no creation data
    m_words[4] = static_cast<WORD>(++m_nItems);
    return TRUE;
}
