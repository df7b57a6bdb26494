// CHtmlDomStyle: an element's inline style, its "style" attribute parsed into declarations
// ("name: value", separated by ';') and written back after each change. It holds its element.
#pragma once
#include <windows.h>
#include <string>
#include <utility>
#include <vector>

class CHtmlDomNode;

class CHtmlDomStyle {
public:
    using Declaration = std::pair<std::wstring, std::wstring>;

    explicit CHtmlDomStyle(CHtmlDomNode& element);  // one reference for the caller
    ULONG AddRef() { return ++m_refs; }
    ULONG Release();

    CHtmlDomNode& Element() const { return *m_element; }
    // The declarations as the attribute holds them now (names lower case).
    std::vector<Declaration> Declarations() const;
    std::wstring GetProperty(const std::wstring& name) const;
    // An empty value removes the declaration.
    void SetProperty(const std::wstring& name, const std::wstring& value);
    std::wstring CssText() const;
    void SetCssText(const std::wstring& text);

    static std::vector<Declaration> Parse(const std::wstring& text);
    static std::wstring Write(const std::vector<Declaration>& declarations);

private:
    ~CHtmlDomStyle();
    ULONG m_refs = 1;
    CHtmlDomNode* m_element;  // counted
};
