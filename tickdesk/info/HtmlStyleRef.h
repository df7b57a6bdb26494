// CHtmlStyleRef: a style object, either an element's inline style or the style of a style
// sheet's rule, and its properties by HtmlStyleProperty id. CHtmlStyleSheetRef: the embedded
// style sheet with its live rules. HtmlLengthToPixels: CSS lengths of font sizes in pixels.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"
#include "platform/html/HtmlDomStyle.h"
#include "platform/html/HtmlDomStyleSheet.h"

enum HtmlStyleProperty {
    HtmlStyleBackgroundColor = 0,
    HtmlStyleColor,
    HtmlStyleBorder,
    HtmlStyleBorderWidth,
    HtmlStyleBorderStyle,
    HtmlStyleFontSize,
    HtmlStyleFontFamily,
    HtmlStyleWidth,
    HtmlStyleHeight,
    HtmlStyleTextDecoration,
    HtmlStyleBorderCollapse,  // not served: tables collapse their borders through their HTML
    HtmlStyleMargin,
    HtmlStyleMarginTop,
    HtmlStyleMarginLeft,
    HtmlStyleMarginBottom,
    HtmlStyleMarginRight,
    HtmlStyleTextIndent,
    HtmlStyleLineHeight,
    HtmlStyleLetterSpacing,
    HtmlStyleTextAlign,
    HtmlStylePropertyCount
};

class CHtmlStyleRef {
public:
    CHtmlStyleRef() = default;
    explicit CHtmlStyleRef(CHtmlDomStyle* pStyle);          // keeps its own reference
    explicit CHtmlStyleRef(CHtmlDomRuleStyle* pRuleStyle);  // keeps its own reference
    CHtmlStyleRef(const CHtmlStyleRef& other);
    CHtmlStyleRef& operator=(const CHtmlStyleRef& other);
    virtual ~CHtmlStyleRef();

    virtual BOOL IsValid() const { return m_pStyle != nullptr || m_pRuleStyle != nullptr; }
    CHtmlDomStyle* GetStyle() const { return m_pStyle; }

    // Ids 0-19 but 10 on an inline style, 0-9 on a rule's style; FALSE (empty text) otherwise.
    BOOL SetProperty(int nProperty, LPCSTR lpszValue);
    CString GetProperty(int nProperty) const;

private:
    CHtmlDomStyle* m_pStyle = nullptr;
    CHtmlDomRuleStyle* m_pRuleStyle = nullptr;
};

class CHtmlStyleSheetRef {
public:
    CHtmlStyleSheetRef() = default;
    // Keeps its own reference; the rules are the sheet's (an embedded sheet's are live).
    explicit CHtmlStyleSheetRef(CHtmlDomStyleSheet* pSheet);
    CHtmlStyleSheetRef(const CHtmlStyleSheetRef& other);
    CHtmlStyleSheetRef& operator=(const CHtmlStyleSheetRef& other);
    virtual ~CHtmlStyleSheetRef();

    virtual BOOL IsValid() const { return m_pSheet != nullptr && m_pRules != nullptr; }

    // The first rule whose selector equals the text without case; invalid when none.
    CHtmlStyleRef FindRule(LPCSTR lpszSelector) const;
    // "name:value" for the ids 0-9 added at the end; the ids without a rule-text name add nothing.
    BOOL AddRule(LPCSTR lpszSelector, int nProperty, LPCSTR lpszValue);
    BOOL SetRuleProperty(LPCSTR lpszSelector, int nProperty, LPCSTR lpszValue);

private:
    CHtmlDomStyleSheet* m_pSheet = nullptr;
    CHtmlDomStyleSheet* m_pRules = nullptr;  // the rules collection: the embedded sheet itself
};

// The leading integer of a CSS length in pixels at 96 per inch (pt, mm, cm, pc, in; other units
// unchanged); values are bounded to 0..100000 first.
int HtmlLengthToPixels(LPCSTR lpszLength);
