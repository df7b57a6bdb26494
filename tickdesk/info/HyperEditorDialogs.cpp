#include "tickdesk/info/HyperEditorDialogs.h"
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include "tickdesk/info/HtmlDocumentRef.h"
#include "tickdesk/info/HtmlErrorBox.h"
#include "tickdesk/info/HtmlHorzRuleRef.h"
#include "tickdesk/info/HtmlParagraphRef.h"
#include "tickdesk/info/HtmlTableRef.h"
#include "tickdesk/info/HyperHrProperties.h"
#include "tickdesk/info/HyperParagraphProp.h"
#include "tickdesk/info/HyperTableProperties.h"

namespace {

HyperDialogRunner& Runner()
{
    static HyperDialogRunner runner;
    return runner;
}

INT_PTR RunDialog(CVelBaseDialog& dialog) { return Runner() ? Runner()(dialog) : dialog.DoModal(); }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

CString WithoutPx(CString text)
{
    text.Replace("px", "");
    return text;
}

// The leading decimal number of a text, 0 without one.
unsigned LeadingNumber(const CString& text)
{
    const unsigned long value = std::strtoul(text, nullptr, 10);
    return value > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<unsigned>(value);
}

// A value is written only when it can do no harm where it lands.
template <class Setter>
void WritePlain(const CString& text, Setter set)
{
    if (IsPlainPropertyText(text))
        set(static_cast<LPCSTR>(text));
}

const char* const kRuleWords[] = {"all", "rows", "cols", "none"};
const char* const kAlignWords[] = {"", "left", "right", "center", "justify"};

}  // namespace

HyperDialogRunner SetHyperDialogRunner(HyperDialogRunner runner) { return std::exchange(Runner(), std::move(runner)); }

bool IsPlainPropertyText(const CString& text) { return text.FindOneOf("\"'<>") < 0; }

CString NormalizeHtmlColor(const CString& text)
{
    CString digits = text;
    digits.Remove('#');
    if (digits.IsEmpty())
        return CString();
    digits = digits.Left(6);
    bool anyHex = false;
    for (int i = 0; i < digits.GetLength(); ++i) {
        if (IsHexDigit(digits[i]))
            anyHex = true;
        else
            digits.SetAt(i, '0');
    }
    if (!anyHex)
        return CString();
    while (digits.GetLength() < 6)
        digits += '0';
    return "#" + digits;
}

CString BuildTableHtml(const CHyperTableProperties& dialog)
{
    const unsigned rows = LeadingNumber(dialog.m_rows), columns = LeadingNumber(dialog.m_columns);
    if (rows == 0 || columns == 0 || rows > 100 || columns > 100)
        return CString();
    CString html = "<TABLE";
    CString declarations;
    const struct {
        const CString* text;
        const char* name;
    } sizes[] = {{&dialog.m_width, "WIDTH"}, {&dialog.m_height, "HEIGHT"}};
    for (const auto& size : sizes) {
        CString text = *size.text;
        text.Trim(" ");
        text = WithoutPx(text);
        if (text.GetLength() <= 1)
            continue;
        unsigned n = LeadingNumber(text);
        char declaration[64] = {};
        if (text.Find('%') >= 0)
            std::snprintf(declaration, sizeof declaration, "%s: %u%%;", size.name, n > 100 ? 100u : n);
        else
            std::snprintf(declaration, sizeof declaration, "%s: %upx;", size.name, n);
        declarations += declaration;
    }
    if (!declarations.IsEmpty())
        html += " style=\"" + declarations + "\"";
    char part[64] = {};
    if (!dialog.m_spacing.IsEmpty()) {
        std::snprintf(part, sizeof part, " cellSpacing=%u", LeadingNumber(dialog.m_spacing));
        html += part;
    }
    if (!dialog.m_padding.IsEmpty()) {
        std::snprintf(part, sizeof part, " cellPadding=%u", LeadingNumber(dialog.m_padding));
        html += part;
    }
    if (dialog.m_nRules >= 0 && dialog.m_nRules <= 3)
        html += CString(" rules=") + kRuleWords[dialog.m_nRules];
    if (!dialog.m_border.IsEmpty()) {
        std::snprintf(part, sizeof part, " border=%u", LeadingNumber(dialog.m_border));
        html += part;
    }
    const CString borderColor = NormalizeHtmlColor(dialog.m_borderColor);
    if (!borderColor.IsEmpty())
        html += " borderColor=" + borderColor;
    const CString background = NormalizeHtmlColor(dialog.m_background);
    if (!background.IsEmpty())
        html += " bgColor=" + background;
    html += ">";
    for (unsigned r = 0; r < rows; ++r) {
        html += "<TR>";
        for (unsigned c = 0; c < columns; ++c)
            html += "<TD><P>&nbsp;</P></TD>";
        html += "</TR>";
    }
    html += "</TABLE>";
    return html;
}

void EditRuleProperties(CWnd* pBar, CHtmlDocumentRef& doc)
{
    CHtmlHorzRuleRef rule(doc.GetSelectedElement(TRUE));
    if (!rule.IsValid()) {
        ShowHtmlError(pBar, "Please select a <HR> element. (horizontal line)");
        return;
    }
    CHyperHrProperties dialog(pBar);
    dialog.m_length = rule.GetProperty(2);  // "100%" when unset
    dialog.m_height = rule.GetProperty(1);  // "2" when unset
    dialog.m_color = rule.GetProperty(0);
    dialog.m_nFormat = rule.GetShade() ? 0 : 1;
    if (RunDialog(dialog) != IDOK)
        return;
    WritePlain(dialog.m_color, [&](LPCSTR v) { rule.SetProperty(0, v); });
    WritePlain(dialog.m_length, [&](LPCSTR v) { rule.SetProperty(2, v); });
    WritePlain(dialog.m_height, [&](LPCSTR v) { rule.SetProperty(1, v); });
    rule.SetShade(dialog.m_nFormat != 1);
}

void EditTableProperties(CWnd* pBar, CHtmlDocumentRef& doc)
{
    CHtmlTableRef table(doc.GetSelectedElement(TRUE).FindAncestor("TABLE"));
    if (!table.IsValid()) {
        ShowHtmlError(pBar, "Please set the cursor into a table!");
        return;
    }
    CHyperTableProperties dialog(pBar);
    dialog.m_rows.Format("%u", static_cast<unsigned>(table.GetRowCount()));
    dialog.m_columns.Format("%u", static_cast<unsigned>(table.GetColumnCount()));
    dialog.m_nRules = std::max(0, table.GetRules());
    dialog.m_border = table.GetBorder();
    dialog.m_borderColor = table.GetBorderColor();
    dialog.m_background = table.GetBgColor();
    dialog.m_spacing = table.GetCellSpacing();
    dialog.m_padding = table.GetCellPadding();
    CHtmlStyleRef style = table.GetStyle();
    dialog.m_width = WithoutPx(style.GetProperty(HtmlStyleWidth));
    dialog.m_height = WithoutPx(style.GetProperty(HtmlStyleHeight));
    if (RunDialog(dialog) != IDOK)
        return;
    table.SetRules(dialog.m_nRules >= 0 && dialog.m_nRules <= 3 ? dialog.m_nRules : 0);
    WritePlain(dialog.m_background, [&](LPCSTR v) { table.SetBgColor(v); });
    WritePlain(dialog.m_borderColor, [&](LPCSTR v) { table.SetBorderColor(v); });
    WritePlain(dialog.m_border, [&](LPCSTR v) { table.SetBorder(v); });
    WritePlain(dialog.m_spacing, [&](LPCSTR v) { table.SetCellSpacing(v); });
    WritePlain(dialog.m_padding, [&](LPCSTR v) { table.SetCellPadding(v); });
    for (auto [text, property] : {std::pair<CString, int>{dialog.m_width, HtmlStyleWidth},
                                  std::pair<CString, int>{dialog.m_height, HtmlStyleHeight}}) {
        if (!text.IsEmpty() && text.Find('%') < 0)
            text += "px";
        WritePlain(text, [&](LPCSTR v) { style.SetProperty(property, v); });
    }
}

void EditParagraphProperties(CWnd* pBar, CHtmlDocumentRef& doc)
{
    std::vector<CHtmlElementRef> found;
    int count = 0;
    doc.GetSelectedParagraphs(found, count);
    CHtmlParagraphRef paragraph(count > 0 ? found.front() : CHtmlElementRef());
    if (!paragraph.IsValid()) {
        ShowHtmlError(pBar, "Please set the cursor into a paragraph!");
        return;
    }
    CHyperParagraphProp dialog(pBar);
    CHtmlStyleRef style = paragraph.GetStyle();
    const struct {
        CString* text;
        int property;
    } fields[] = {
        {&dialog.m_before, HtmlStyleMarginTop},       {&dialog.m_after, HtmlStyleMarginBottom},
        {&dialog.m_left, HtmlStyleMarginLeft},        {&dialog.m_right, HtmlStyleMarginRight},
        {&dialog.m_indent, HtmlStyleTextIndent},      {&dialog.m_lineHeight, HtmlStyleLineHeight},
        {&dialog.m_letterSpacing, HtmlStyleLetterSpacing},
    };
    for (const auto& field : fields)
        *field.text = style.GetProperty(field.property);
    dialog.m_nAlign = paragraph.GetAlign();  // -1 for a value of none of the five
    if (RunDialog(dialog) != IDOK)
        return;
    for (const auto& field : fields)
        WritePlain(*field.text, [&](LPCSTR v) { style.SetProperty(field.property, v); });
    paragraph.SetAlign(dialog.m_nAlign);  // outside 0 to 4: the empty value
}

BOOL InsertTable(CWnd* pBar, CHtmlDocumentRef& doc)
{
    CHyperTableProperties dialog(pBar);
    dialog.m_bSizeEdit = TRUE;
    if (RunDialog(dialog) != IDOK)
        return FALSE;
    const CString html = BuildTableHtml(dialog);
    return !html.IsEmpty() && doc.PasteHTML(html);
}
