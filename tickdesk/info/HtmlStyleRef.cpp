/*
 * Reads and writes CSS properties by number, on an element's inline style or on a rule of a style
 * sheet, and converts CSS lengths to pixels. CHtmlStyleRef holds a counted reference to the style
 * object and picks the CSS name from a table indexed by the property id. CHtmlStyleSheetRef
 * searches the sheet's rules and returns a match as a CHtmlStyleRef, so changing an existing rule
 * goes through the same SetProperty as an inline style. When no rule matches, SetRuleProperty adds
 * one as text. Values are checked before either route writes them.
 */
#include "tickdesk/info/HtmlStyleRef.h"
#include <cstdlib>
#include <cstring>
#include "shared/market/LocalStaticRecord.h"
#include "tickdesk/info/HtmlTextHelpers.h"

namespace {

// Indexed by HtmlStyleProperty, so the order must follow the enum exactly. The entry for
// border-collapse keeps later ids aligned although SetProperty and GetProperty refuse that id.
const wchar_t* const kCssNames[HtmlStylePropertyCount] = {
    L"background-color", L"color",       L"border",      L"border-width",  L"border-style",
    L"font-size",        L"font-family", L"width",       L"height",        L"text-decoration",
    L"border-collapse",  L"margin",      L"margin-top",  L"margin-left",   L"margin-bottom",
    L"margin-right",     L"text-indent", L"line-height", L"letter-spacing", L"text-align"};

constexpr int kRuleProperties = 10;  // ids with a rule-text name

// The rule-text names, built on first use and kept to the end of the process.
const CString& RuleTextName(int id)
{
    static const CString* const names = [] {
        NoteLocalStaticBuilt("RuleTextName");
        static const char* const texts[kRuleProperties] = {
            "background-color:", "color:",       "border:", "border-width:", "border-style:",
            "font-size:",        "font-family:", "width:",  "height:",       "text-decoration:"};
        // The array is deliberately not freed: the references handed out stay valid even while
        // other static objects are being destroyed.
        CString* all = new CString[kRuleProperties];
        for (int i = 0; i < kRuleProperties; ++i)
            all[i] = texts[i];
        return all;
    }();
    return names[id];
}

// The value as the engine hands it back: a string variant turned into text.
CString ValueText(const std::wstring& value)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = ::SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    CString out = VariantToText(v);
    ::VariantClear(&v);
    return out;
}

// A value the declaration list takes: no text that would start another declaration or rule.
bool AcceptableValue(const std::wstring& v) { return v.find_first_of(L";{}<") == std::wstring::npos; }

}  // namespace

// The style and rule constructors each fill one pointer and leave the other null; the property
// methods look at the inline style first.
CHtmlStyleRef::CHtmlStyleRef(CHtmlDomStyle* pStyle) : m_pStyle(pStyle)
{
    if (m_pStyle != nullptr)
        m_pStyle->AddRef();
}

CHtmlStyleRef::CHtmlStyleRef(CHtmlDomRuleStyle* pRuleStyle) : m_pRuleStyle(pRuleStyle)
{
    if (m_pRuleStyle != nullptr)
        m_pRuleStyle->AddRef();
}

CHtmlStyleRef::CHtmlStyleRef(const CHtmlStyleRef& other) : CHtmlStyleRef() { *this = other; }

CHtmlStyleRef& CHtmlStyleRef::operator=(const CHtmlStyleRef& other)
{
    // The new references are taken before the old ones are released, so assigning an object to
    // itself cannot drop the last reference in between.
    if (other.m_pStyle != nullptr)
        other.m_pStyle->AddRef();
    if (other.m_pRuleStyle != nullptr)
        other.m_pRuleStyle->AddRef();
    CHtmlDomStyle* oldStyle = m_pStyle;
    CHtmlDomRuleStyle* oldRule = m_pRuleStyle;
    m_pStyle = other.m_pStyle;
    m_pRuleStyle = other.m_pRuleStyle;
    if (oldRule != nullptr)
        oldRule->Release();
    if (oldStyle != nullptr)
        oldStyle->Release();
    return *this;
}

CHtmlStyleRef::~CHtmlStyleRef()
{
    if (m_pRuleStyle != nullptr)
        m_pRuleStyle->Release();
    if (m_pStyle != nullptr)
        m_pStyle->Release();
}

BOOL CHtmlStyleRef::SetProperty(int nProperty, LPCSTR lpszValue)
{
    if (nProperty < 0 || nProperty >= HtmlStylePropertyCount || nProperty == HtmlStyleBorderCollapse)
        return FALSE;
    const std::wstring value = HtmlTextToWide(lpszValue);
    // A value such as "red;width:9px" is refused whole, not cut at the semicolon, and the style
    // stays as it was.
    if (!AcceptableValue(value))
        return FALSE;
    if (m_pStyle != nullptr) {
        m_pStyle->SetProperty(kCssNames[nProperty], value);
        return TRUE;
    }
    // A rule's style serves only the first ten ids: text-decoration (9) is passed on, while margin
    // (11) gives FALSE here though an inline style takes it.
    if (m_pRuleStyle != nullptr && nProperty < kRuleProperties)
        return m_pRuleStyle->SetProperty(kCssNames[nProperty], value);
    return FALSE;
}

CString CHtmlStyleRef::GetProperty(int nProperty) const
{
    if (nProperty < 0 || nProperty >= HtmlStylePropertyCount || nProperty == HtmlStyleBorderCollapse)
        return CString();
    if (m_pStyle != nullptr)
        return ValueText(m_pStyle->GetProperty(kCssNames[nProperty]));
    if (m_pRuleStyle != nullptr && nProperty < kRuleProperties)
        return ValueText(m_pRuleStyle->GetProperty(kCssNames[nProperty]));
    return CString();
}

CHtmlStyleSheetRef::CHtmlStyleSheetRef(CHtmlDomStyleSheet* pSheet)
{
    if (pSheet == nullptr)
        return;
    pSheet->AddRef();
    m_pSheet = pSheet;
    // Only an embedded sheet gets m_pRules, with a second reference of its own as the destructor
    // releases both pointers. Any other sheet is held but IsValid is FALSE and FindRule finds
    // nothing.
    if (pSheet->IsEmbedded()) {
        pSheet->AddRef();
        m_pRules = pSheet;
    }
}

CHtmlStyleSheetRef::CHtmlStyleSheetRef(const CHtmlStyleSheetRef& other) : CHtmlStyleSheetRef() { *this = other; }

CHtmlStyleSheetRef& CHtmlStyleSheetRef::operator=(const CHtmlStyleSheetRef& other)
{
    // One reference is added per pointer, so a sheet held through both members gains two, matching
    // the two releases.
    for (CHtmlDomStyleSheet* p : {other.m_pSheet, other.m_pRules})
        if (p != nullptr)
            p->AddRef();
    CHtmlDomStyleSheet* oldSheet = m_pSheet;
    CHtmlDomStyleSheet* oldRules = m_pRules;
    m_pSheet = other.m_pSheet;
    m_pRules = other.m_pRules;
    for (CHtmlDomStyleSheet* p : {oldRules, oldSheet})
        if (p != nullptr)
            p->Release();
    return *this;
}

CHtmlStyleSheetRef::~CHtmlStyleSheetRef()
{
    if (m_pRules != nullptr)
        m_pRules->Release();
    if (m_pSheet != nullptr)
        m_pSheet->Release();
}

CHtmlStyleRef CHtmlStyleSheetRef::FindRule(LPCSTR lpszSelector) const
{
    if (m_pRules == nullptr)
        return CHtmlStyleRef();
    const std::wstring selector = HtmlTextToWide(lpszSelector);
    const long count = m_pRules->RuleCount();
    for (long i = 0; i < count; ++i)
        if (_wcsicmp(m_pRules->SelectorText(i).c_str(), selector.c_str()) == 0) {
            // The rule style is made for this one index. The returned wrapper takes its own
            // reference before the local pointer gives up its hold.
            CHtmlDomPtr<CHtmlDomRuleStyle> style =
                CHtmlDomPtr<CHtmlDomRuleStyle>::Adopt(new CHtmlDomRuleStyle(*m_pRules, i));
            return CHtmlStyleRef(style.Get());
        }
    return CHtmlStyleRef();
}

BOOL CHtmlStyleSheetRef::AddRule(LPCSTR lpszSelector, int nProperty, LPCSTR lpszValue)
{
    // Only the ids with a rule-text name can be written as rule text.
    if (m_pSheet == nullptr || nProperty < 0 || nProperty >= kRuleProperties)
        return FALSE;
    // Id 1 with "red" makes the declaration "color:red". The value is checked on its own below,
    // before anything reaches the sheet; a null value counts as empty text.
    const CString text = RuleTextName(nProperty) + CString(lpszValue != nullptr ? lpszValue : "");
    const std::wstring style = HtmlTextToWide(text);
    if (!AcceptableValue(HtmlTextToWide(lpszValue)))
        return FALSE;
    return m_pSheet->AddRule(HtmlTextToWide(lpszSelector), style, -1);
}

BOOL CHtmlStyleSheetRef::SetRuleProperty(LPCSTR lpszSelector, int nProperty, LPCSTR lpszValue)
{
    // Only the first matching rule is changed. If it refuses the id or the value, the result is
    // FALSE and no second rule is added.
    CHtmlStyleRef rule = FindRule(lpszSelector);
    if (rule.IsValid())
        return rule.SetProperty(nProperty, lpszValue);
    return AddRule(lpszSelector, nProperty, lpszValue);
}

int HtmlLengthToPixels(LPCSTR lpszLength)
{
    if (lpszLength == nullptr)
        return 0;
    // Only leading whole digits count: "10.5pt" is read as 10 and gives 10 * 4 / 3 = 13. Text
    // without a leading number, such as "x-large", gives 0.
    long v = std::strtol(lpszLength, nullptr, 10);
    if (v == 0)
        return 0;
    // Font sizes are never negative; the bound keeps the products in range.
    v = v < 0 ? 0 : (v > 100000 ? 100000 : v);
    // Multiplication comes before division to keep precision: "12pt" gives 48 / 3 = 16 and "5mm"
    // gives 190 / 10 = 19. The largest product, 100000 * 96 = 9600000, fits an int.
    const char* after = lpszLength[0] != '\0' ? lpszLength + 1 : lpszLength;
    if (std::strstr(after, "pt") != nullptr)
        return static_cast<int>(v * 4 / 3);
    if (std::strstr(after, "mm") != nullptr)
        return static_cast<int>(v * 38 / 10);
    if (std::strstr(after, "cm") != nullptr)
        return static_cast<int>(v * 38);
    if (std::strstr(after, "pc") != nullptr)
        return static_cast<int>(v * 16);
    if (std::strstr(after, "in") != nullptr)
        return static_cast<int>(v * 96);
    // Pixels and units not tested above keep their number, so "150%" gives 150.
    return static_cast<int>(v);
}
