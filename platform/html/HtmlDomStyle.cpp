#include "platform/html/HtmlDomStyle.h"
#include "platform/html/HtmlDomNode.h"

namespace {

std::wstring Trim(const std::wstring& s)
{
    const wchar_t* blanks = L" \t\r\n";
    const size_t b = s.find_first_not_of(blanks);
    if (b == std::wstring::npos)
        return std::wstring();
    return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

std::wstring LowerAscii(std::wstring s)
{
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return s;
}

}  // namespace

CHtmlDomStyle::CHtmlDomStyle(CHtmlDomNode& element) : m_element(&element) { m_element->AddRef(); }

CHtmlDomStyle::~CHtmlDomStyle()
{
    m_element->m_style = nullptr;
    m_element->Release();
}

ULONG CHtmlDomStyle::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

std::vector<CHtmlDomStyle::Declaration> CHtmlDomStyle::Parse(const std::wstring& text)
{
    std::vector<Declaration> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(L';', start);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring item = text.substr(start, end - start);
        const size_t colon = item.find(L':');
        if (colon != std::wstring::npos) {
            std::wstring name = LowerAscii(Trim(item.substr(0, colon)));
            std::wstring value = Trim(item.substr(colon + 1));
            if (!name.empty() && !value.empty()) {
                bool replaced = false;
                for (auto& d : out)
                    if (d.first == name) {
                        d.second = value;
                        replaced = true;
                    }
                if (!replaced)
                    out.emplace_back(std::move(name), std::move(value));
            }
        }
        start = end + 1;
    }
    return out;
}

std::wstring CHtmlDomStyle::Write(const std::vector<Declaration>& declarations)
{
    std::wstring out;
    for (const auto& d : declarations) {
        if (!out.empty())
            out += L"; ";
        out += HtmlUpperName(d.first) + L": " + d.second;
    }
    return out;
}

std::vector<CHtmlDomStyle::Declaration> CHtmlDomStyle::Declarations() const
{
    std::wstring text;
    m_element->GetAttribute(L"style", text);
    return Parse(text);
}

std::wstring CHtmlDomStyle::GetProperty(const std::wstring& name) const
{
    const std::wstring key = LowerAscii(Trim(name));
    for (const auto& d : Declarations())
        if (d.first == key)
            return d.second;
    return std::wstring();
}

void CHtmlDomStyle::SetProperty(const std::wstring& name, const std::wstring& value)
{
    const std::wstring key = LowerAscii(Trim(name));
    if (key.empty())
        return;
    std::vector<Declaration> all = Declarations();
    const std::wstring v = Trim(value);
    bool found = false;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].first == key) {
            found = true;
            if (v.empty())
                all.erase(all.begin() + static_cast<ptrdiff_t>(i));
            else
                all[i].second = v;
            break;
        }
    if (!found && !v.empty())
        all.emplace_back(key, v);
    SetCssText(Write(all));
}

std::wstring CHtmlDomStyle::CssText() const { return Write(Declarations()); }

void CHtmlDomStyle::SetCssText(const std::wstring& text)
{
    const std::wstring written = Write(Parse(text));
    if (written.empty())
        m_element->RemoveAttribute(L"style");
    else
        m_element->SetAttribute(L"style", written);
}
