/*
 * Turns the bytes or text of an HTML page into a flat document: a list of blocks, each a paragraph
 * or an outermost table, whose runs point by index into the document's links, images and fields.
 * Bytes go through DecodeHtmlBytes first; CHtmlDocument::Parse then empties the document and lets
 * a Parser walk the text once from front to back. Run cuts the text into pieces and tags, ReadTag
 * reads a tag, HandleTag changes the parser's state, and AddText and AddField append runs that
 * take their look from that state. No tree is built, so tags left open or closed twice are
 * absorbed by counters and small stacks. The parser, AddRun above all, relies on an open outermost
 * table being the last block until it closes.
 */
#include "platform/html/HtmlDocument.h"
#include <windows.h>
#include <algorithm>
#include <cwctype>
#include <string>

namespace {

// Folds ASCII letters and leaves the rest alone, so tag and attribute names compare the same under
// any locale.
std::wstring Lower(std::wstring s)
{
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return s;
}

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f'; }

// One tag as ReadTag leaves it: attribute keys are lower case, values have their entities decoded,
// and the order is that of the page.
struct Tag {
    std::wstring name;  // lower case, without '/'
    bool closing = false;
    std::vector<std::pair<std::wstring, std::wstring>> attributes;

    // The first attribute of that name wins. A missing attribute and an empty one both give an
    // empty string, so code that needs mere presence ("checked", "selected", an option's "value")
    // walks the list itself.
    std::wstring Attribute(const wchar_t* key) const
    {
        for (const auto& a : attributes)
            if (a.first == key)
                return a.second;
        return {};
    }
};

// Declared ahead because Parser::AddText compares looks before the definition appears.
bool SameLook(const HtmlRun& a, const HtmlRun& b);

// A table's or a cell's width: its style's width wins over its width attribute, as in CSS.
HtmlLength BoxWidth(const Tag& tag)
{
    const HtmlLength styled = HtmlStyleWidthOf(tag.Attribute(L"style"));
    return !styled.IsAuto() ? styled : ParseHtmlLength(tag.Attribute(L"width"));
}

}  // namespace

// Reads a leading number and the two characters after it as the unit, giving pixels at 96 to the
// inch or a percentage. "12pt" gives 16, "1.5in" gives 144, "50%" gives 50 with percent set. "px",
// no unit and an unknown unit leave the number as it is. Text that does not start with a number, a
// minus sign included, gives the default length.
HtmlLength ParseHtmlLength(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    double value = 0;
    bool digits = false;
    // The cap keeps a long row of digits finite, while the loop still eats all of them so that the
    // unit is found behind them.
    for (; i < text.size() && std::iswdigit(text[i]); ++i, digits = true)
        value = std::min(value * 10 + (text[i] - L'0'), 1e6);
    if (i < text.size() && text[i] == L'.') {
        double scale = 0.1;
        // A fraction alone counts as a number: ".5in" gives 48. A lone "." leaves digits false and
        // yields the default length.
        for (++i; i < text.size() && std::iswdigit(text[i]); ++i, scale /= 10, digits = true)
            value += (text[i] - L'0') * scale;
    }
    if (!digits)
        return {};
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    // At the end of the text substr gives an empty string, which matches no unit and so means
    // pixels.
    const std::wstring unit = text.substr(i, 2);
    HtmlLength length;
    if (!unit.empty() && unit[0] == L'%') {
        length.percent = true;
    } else if (_wcsicmp(unit.c_str(), L"pt") == 0) {
        value = value * 4 / 3;
    } else if (_wcsicmp(unit.c_str(), L"pc") == 0) {
        value *= 16;
    } else if (_wcsicmp(unit.c_str(), L"in") == 0) {
        value *= 96;
    } else if (_wcsicmp(unit.c_str(), L"cm") == 0) {
        value = value * 96 / 2.54;
    } else if (_wcsicmp(unit.c_str(), L"mm") == 0) {
        value = value * 96 / 25.4;
    } else if (_wcsicmp(unit.c_str(), L"em") == 0) {
        // An em is a fixed 16 pixels here, whatever font surrounds the element.
        value *= 16;
    }
    // Limited after the unit is applied, since the factor can lift a capped number far higher; the
    // cast then stays within int. Fractions are cut off: "10pt" is 13.33 and becomes 13.
    length.value = static_cast<int>(std::min(value, 100000.0));
    return length;
}

// Takes a colour name, or three or six hex digits with or without '#', and returns the value in
// the byte order of a Windows COLORREF. Anything else, empty text included, gives kHtmlNoColor,
// which callers read as "not set".
unsigned ParseHtmlColor(const std::wstring& text)
{
    static const struct {
        const wchar_t* name;
        unsigned rgb;  // 0xRRGGBB
    } kNamed[] = {{L"black", 0x000000}, {L"white", 0xFFFFFF}, {L"red", 0xFF0000},    {L"green", 0x008000},
                  {L"blue", 0x0000FF},  {L"yellow", 0xFFFF00}, {L"gray", 0x808080},  {L"grey", 0x808080},
                  {L"silver", 0xC0C0C0}, {L"maroon", 0x800000}, {L"navy", 0x000080}, {L"purple", 0x800080},
                  {L"teal", 0x008080},  {L"olive", 0x808000},  {L"lime", 0x00FF00}, {L"aqua", 0x00FFFF},
                  {L"fuchsia", 0xFF00FF}, {L"orange", 0xFFA500}};
    size_t b = 0, e = text.size();
    while (b < e && std::iswspace(text[b]))
        ++b;
    while (e > b && std::iswspace(text[e - 1]))
        --e;
    std::wstring t = text.substr(b, e - b);
    unsigned rgb = 0;
    bool found = false;
    for (const auto& named : kNamed)
        if (_wcsicmp(t.c_str(), named.name) == 0) {
            rgb = named.rgb;
            found = true;
        }
    if (!found) {
        if (!t.empty() && t[0] == L'#')
            t.erase(0, 1);
        // Each short digit is doubled: "#f80" becomes "ff8800". The braces copy the characters
        // before the assignment replaces the string they come from.
        if (t.size() == 3)
            t = {t[0], t[0], t[1], t[1], t[2], t[2]};
        // The digits are checked before the conversion because wcstoul also accepts signs, blanks
        // and a 0x prefix; "0x12ab" has six characters and would otherwise pass.
        if (t.size() != 6 || t.find_first_not_of(L"0123456789abcdefABCDEF") != std::wstring::npos)
            return kHtmlNoColor;
        rgb = static_cast<unsigned>(std::wcstoul(t.c_str(), nullptr, 16));
    }
    // Swaps red and blue: 0xFFA500 becomes 0x00A5FF, with red in the lowest byte.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

namespace {

// The value a style's text gives the property (the last one), empty when none.
std::wstring StyleValue(const std::wstring& style, const wchar_t* property)
{
    // Walks the declarations between semicolons. A later match overwrites an earlier one, and the
    // value comes back with its surrounding blanks, which the length, colour and alignment readers
    // tolerate.
    const size_t length = wcslen(property);
    std::wstring value;
    size_t at = 0;
    while (at < style.size()) {
        size_t end = style.find(L';', at);
        if (end == std::wstring::npos)
            end = style.size();
        const size_t colon = style.find(L':', at);
        // The search for the colon may run on into a later declaration; one at or beyond the end,
        // or none at all, means this declaration has no value.
        if (colon < end) {
            size_t b = at, e = colon;
            while (b < e && std::iswspace(style[b]))
                ++b;
            while (e > b && std::iswspace(style[e - 1]))
                --e;
            // The name must match in full length, so "color" is not found in "background-color",
            // nor "width" in "max-width".
            if (e - b == length && _wcsnicmp(style.c_str() + b, property, length) == 0)
                value = style.substr(colon + 1, end - colon - 1);
        }
        at = end + 1;
    }
    return value;
}

}  // namespace

HtmlLength HtmlStyleWidthOf(const std::wstring& style)
{
    const std::wstring value = StyleValue(style, L"width");
    return value.empty() ? HtmlLength() : ParseHtmlLength(value);
}

// Decodes in one pass and does not look at its own output again, so "&amp;lt;" becomes "&lt;" and
// stops there. What is not recognised stays as typed.
std::wstring DecodeHtmlEntities(const wchar_t* p, size_t n)
{
    static const struct { const wchar_t* name; wchar_t ch; } kNamed[] = {
        {L"amp", L'&'}, {L"lt", L'<'}, {L"gt", L'>'}, {L"quot", L'"'}, {L"apos", L'\''},
        {L"nbsp", 0xA0}, {L"copy", 0xA9}, {L"reg", 0xAE}, {L"middot", 0xB7}, {L"times", 0xD7},
        {L"ldquo", 0x201C}, {L"rdquo", 0x201D}, {L"hellip", 0x2026}, {L"mdash", 0x2014}};
    std::wstring out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != L'&') {
            out += p[i];
            continue;
        }
        size_t end = i + 1;
        // The look ahead takes at most ten name characters, so a lone '&' in long text costs
        // little. A second '&' ends it, which lets "a&b&lt;" keep the first ampersand and still
        // decode the entity.
        while (end < n && end - i <= 10 && p[end] != L';' && !IsSpace(p[end]) && p[end] != L'&')
            ++end;
        if (end >= n || p[end] != L';') {
            out += p[i];
            continue;
        }
        const std::wstring name(p + i + 1, end - i - 1);
        wchar_t ch = 0;
        if (name.size() > 1 && name[0] == L'#') {
            unsigned long value = 0;
            bool ok = true;
            const bool hex = name[1] == L'x' || name[1] == L'X';
            for (size_t k = hex ? 2 : 1; k < name.size() && ok; ++k) {
                const wchar_t d = name[k];
                int digit = -1;
                if (d >= L'0' && d <= L'9')
                    digit = d - L'0';
                else if (hex && d >= L'a' && d <= L'f')
                    digit = d - L'a' + 10;
                else if (hex && d >= L'A' && d <= L'F')
                    digit = d - L'A' + 10;
                ok = digit >= 0;
                // The cap lies above every accepted value, so a long number cannot wrap round into
                // a valid character; it ends up rejected below.
                if (ok)
                    value = std::min<unsigned long>(value * (hex ? 16 : 10) + digit, 0x110000);
            }
            // The result has to fit one UTF-16 unit. Zero, surrogate halves and values from 0xFFFF
            // up leave ch at 0 and the reference as typed: "&#8226;" becomes U+2022, while
            // "&#128512;" remains text.
            if (ok && value > 0 && value < 0xFFFF && (value < 0xD800 || value > 0xDFFF))
                ch = static_cast<wchar_t>(value);
        } else {
            // Entity names are matched with their case, unlike tag names.
            for (const auto& e : kNamed)
                if (name == e.name)
                    ch = e.ch;
        }
        // Only the '&' is copied here; the characters behind it pass through the loop as plain
        // text.
        if (ch == 0) {
            out += p[i];
            continue;
        }
        out += ch;
        // Moves to the semicolon; the loop's own increment steps past it.
        i = end;
    }
    return out;
}

namespace {

std::wstring DecodeEntities(const wchar_t* p, size_t n) { return DecodeHtmlEntities(p, n); }

bool StartsNoCase(const std::wstring& s, const wchar_t* prefix)
{
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    const size_t n = wcslen(prefix);
    return s.size() - i >= n && _wcsnicmp(s.c_str() + i, prefix, n) == 0;
}

}  // namespace

// Ignores leading blanks and case. The parser asks this before it stores an address: a matching
// form action or picture source is stored empty, and a matching link is not recorded, so its text
// stays plain.
bool IsHtmlScriptAddress(const std::wstring& url)
{
    return StartsNoCase(url, L"javascript:") || StartsNoCase(url, L"vbscript:") || StartsNoCase(url, L"data:");
}

namespace {

// Serves for one Run over one text. It keeps the caller's pointer and a reference to the document,
// so both must outlive it, and it appends to the document without clearing it first.
class Parser {
public:
    Parser(CHtmlDocument& doc, const wchar_t* text, size_t length) : m_doc(doc), m_p(text), m_n(length) {}
    void Run();

private:
    // Where text goes now: the open table cell, else the document.
    std::vector<HtmlParagraph>* Paragraphs();
    HtmlParagraph& CurrentParagraph();
    void NewParagraph();
    void AddText(const std::wstring& text);
    void AddRun(HtmlRun run);
    void HandleTag(const Tag& tag);
    bool ReadTag(size_t& i, Tag& tag);
    void SkipRawText(size_t& i, const std::wstring& name);
    // The raw text up to the closing tag, the position moved past it.
    std::wstring RawText(size_t& i, const std::wstring& name);
    void AddField(HtmlField field);
    void ReadSelect(size_t& i, const Tag& tag);
    HtmlTable* OpenTable();

    CHtmlDocument& m_doc;
    const wchar_t* m_p;
    size_t m_n;
    HtmlRun StyledRun() const;  // a run with the look of the markup open here
    void UpdateAlign(const Tag& tag);
    void UpdateFont(const Tag& tag);
    int CurrentAlign() const { return m_aligns.empty() ? 0 : m_aligns.back().second; }
    // Leaves the cell open: what it set for its paragraphs ends with it.
    void PopCellAlign()
    {
        // Cuts the stack at the innermost "td" entry, together with blocks left open inside the
        // cell, so an unclosed CENTER does not leak into the next cell. Header cells are pushed as
        // "td" too, so this finds them as well. Without such an entry the stack is left alone.
        for (size_t k = m_aligns.size(); k-- > 0;)
            if (m_aligns[k].first == L"td") {
                m_aligns.resize(k);
                return;
            }
    }

    // Depths, not flags: in "<b><b>x</b>y" the y is still bold. The exception is m_heading, which
    // holds the level 1 to 6 of the open heading, or 0.
    int m_bold = 0, m_italic = 0, m_pre = 0, m_heading = 0, m_list = 0;
    int m_underline = 0, m_strike = 0;
    struct FontState {
        int size = 0;
        std::wstring face;
        unsigned color = kHtmlNoColor;
        unsigned background = kHtmlNoColor;
    };
    // Each entry is a complete state copied from the one below it and then changed, so the top
    // entry alone tells the look.
    std::vector<FontState> m_fonts;                       // FONT elements open
    std::vector<std::pair<std::wstring, int>> m_aligns;  // blocks open and the alignment each gives
    int m_rowAlign = -1;                                 // the open row's alignment, -1 none
    // Index into m_doc.links of the link open now, stamped on each styled run and picture; -1
    // outside a link.
    int m_link = -1;
    int m_form = -1;
    bool m_inTitle = false;
    bool m_inHead = false;
    int m_tableDepth = 0;   // tables open; only the outermost makes rows and cells
    bool m_inCell = false;
    // Outlives a single AddText call: blanks at the end of one piece are decided on when the next
    // visible character arrives, perhaps after several tags.
    bool m_spacePending = false;
    HtmlRun m_spaceRun;  // the look of the space pending (where it stood)
    // Counts the cells of all tables of the page together, so the limit holds for the page and not
    // for each table.
    size_t m_cells = 0;
};

// The open outermost table, or null. The pointer leads into the blocks vector and is good only
// until a block is added. With a depth of 1 it is not null, which the row and cell code counts on;
// this holds because nothing may append a block while a table is open.
HtmlTable* Parser::OpenTable()
{
    if (m_tableDepth == 0 || m_doc.blocks.empty() || !m_doc.blocks.back().isTable)
        return nullptr;
    return &m_doc.blocks.back().table;
}

std::vector<HtmlParagraph>* Parser::Paragraphs()
{
    HtmlTable* table = OpenTable();
    if (table != nullptr && m_inCell && !table->rows.empty() && !table->rows.back().cells.empty())
        return &table->rows.back().cells.back().paragraphs;
    // Null has two meanings: no table is open, or one is open but no cell is. Callers tell them
    // apart with OpenTable, and text of the second kind is dropped.
    return nullptr;
}

// Finds or makes the paragraph that takes the next run. While a table is open, call it only with a
// cell open: between cells it would add a block behind the table, and OpenTable would no longer
// find it. The reference holds until the next paragraph or block is added.
HtmlParagraph& Parser::CurrentParagraph()
{
    if (std::vector<HtmlParagraph>* cell = Paragraphs()) {
        if (cell->empty()) {
            cell->emplace_back();
            cell->back().align = CurrentAlign();
        }
        return cell->back();
    }
    if (m_doc.blocks.empty() || m_doc.blocks.back().isTable) {
        m_doc.blocks.emplace_back();
        m_doc.blocks.back().paragraph.align = CurrentAlign();
    }
    return m_doc.blocks.back().paragraph;
}

// Starts a paragraph, but reuses the last one if it has neither runs nor a rule, so "<div><p>"
// makes one paragraph and not a blank line. A reused paragraph still takes the list depth and
// alignment that apply now.
void Parser::NewParagraph()
{
    // A blank waiting at the end of the old paragraph must not open the new one.
    m_spacePending = false;
    if (std::vector<HtmlParagraph>* cell = Paragraphs()) {
        if (cell->empty() || !cell->back().runs.empty() || cell->back().rule)
            cell->emplace_back();
        cell->back().indent = m_list;
        cell->back().align = CurrentAlign();
        return;
    }
    if (OpenTable() != nullptr)
        return;  // text between rows and cells belongs to no cell
    if (m_doc.blocks.empty() || m_doc.blocks.back().isTable || !m_doc.blocks.back().paragraph.runs.empty() ||
        m_doc.blocks.back().paragraph.rule)
        m_doc.blocks.emplace_back();
    m_doc.blocks.back().paragraph.indent = m_list;
    m_doc.blocks.back().paragraph.align = CurrentAlign();
}

// The one place where runs are appended, so the page-wide limit and the rule about text between
// cells hold for breaks, pictures, bullets and fields too. Beyond the limit runs are dropped
// without notice.
void Parser::AddRun(HtmlRun run)
{
    if (m_doc.runCount >= kHtmlMaxRuns)
        return;
    if (OpenTable() != nullptr && Paragraphs() == nullptr)
        return;
    HtmlParagraph& para = CurrentParagraph();
    ++m_doc.runCount;
    para.runs.push_back(std::move(run));
}

void Parser::AddText(const std::wstring& raw)
{
    // Entities are decoded before blanks are collapsed. A non-breaking space is not counted by
    // IsSpace, so it survives the collapsing.
    std::wstring text = DecodeEntities(raw.data(), raw.size());
    if (m_inTitle) {
        if (m_doc.title.size() < kHtmlMaxAttributeChars)
            m_doc.title += text;
        return;
    }
    if (m_inHead)
        return;
    // Text between a table's rows and cells belongs to no cell.
    if (OpenTable() != nullptr && Paragraphs() == nullptr)
        return;
    std::wstring collapsed;
    if (m_pre > 0) {
        collapsed = text;
    } else {
        for (wchar_t c : text) {
            if (IsSpace(c)) {
                // Only the first blank of a row sets the look; further blanks, even under other
                // markup, belong to the same single space.
                if (!m_spacePending)
                    m_spaceRun = StyledRun();
                m_spacePending = true;
                continue;
            }
            if (m_spacePending && !collapsed.empty()) {
                collapsed += L' ';
            } else if (m_spacePending && collapsed.empty()) {
                // A space before the text joins it to what came before on the line, with the
                // look of where it stood: after "<U>a</U> b" the space is not underlined.
                HtmlParagraph& para = CurrentParagraph();
                // At the start of a paragraph or after a line break the pending blank simply
                // vanishes.
                if (!para.runs.empty() && !para.runs.back().lineBreak) {
                    HtmlRun& last = para.runs.back();
                    // Three cases. In "<b>a</b> b" the blank looks like the new text and goes in
                    // front of it. In "<u>a </u>b" it looks like the previous run and is added
                    // there. In "<b>a</b> <i>b</i>" it matches neither and becomes a run of its
                    // own.
                    if (SameLook(m_spaceRun, StyledRun())) {
                        collapsed += L' ';
                    } else if (last.image < 0 && last.field < 0 && !last.text.empty() && SameLook(m_spaceRun, last)) {
                        last.text += L' ';
                    } else {
                        HtmlRun space = m_spaceRun;
                        space.text = L" ";
                        AddRun(std::move(space));
                    }
                }
            }
            m_spacePending = false;
            collapsed += c;
        }
    }
    // Text of blanks alone adds no run, but leaves the pending space for the next piece.
    if (collapsed.empty())
        return;
    HtmlRun run = StyledRun();
    run.text = std::move(collapsed);
    AddRun(std::move(run));
}

// Gathers the open markup into a run without content. A new property of the look has to be set
// here and compared in SameLook, or spaces will join runs that differ.
HtmlRun Parser::StyledRun() const
{
    HtmlRun run;
    run.style = (m_bold > 0 ? kHtmlBold : 0) | (m_italic > 0 ? kHtmlItalic : 0) | (m_heading > 0 ? kHtmlHeading : 0) |
                (m_pre > 0 ? kHtmlPre : 0) | (m_underline > 0 ? kHtmlUnderline : 0) | (m_strike > 0 ? kHtmlStrike : 0);
    run.level = m_heading;
    if (!m_fonts.empty()) {
        run.size = m_fonts.back().size;
        run.face = m_fonts.back().face;
        run.color = m_fonts.back().color;
        run.background = m_fonts.back().background;
    }
    run.link = m_link;
    return run;
}

bool SameLook(const HtmlRun& a, const HtmlRun& b)
{
    // Compares the look alone, not the text, picture or field; AddText therefore tests those
    // itself before it adds a blank to a run.
    return a.style == b.style && a.level == b.level && a.link == b.link && a.size == b.size && a.face == b.face &&
           a.color == b.color && a.background == b.background;
}

// Reads the tag at i, which must be a '<'. On success i moves behind the '>', or to the end of the
// text if the tag is never closed; on failure i is untouched, so the caller can treat the '<' as
// text.
bool Parser::ReadTag(size_t& i, Tag& tag)
{
    // m_p[i] == '<'
    size_t j = i + 1;
    if (j < m_n && m_p[j] == L'/') {
        tag.closing = true;
        ++j;
    }
    const size_t nameStart = j;
    while (j < m_n && (std::iswalnum(m_p[j]) || m_p[j] == L'-' || m_p[j] == L':') && j - nameStart < 32)
        ++j;
    // No name follows, as in "1 < 2": not a tag.
    if (j == nameStart)
        return false;
    tag.name = Lower(std::wstring(m_p + nameStart, j - nameStart));
    // Attributes, up to the closing '>' (quotes may hold '>').
    while (j < m_n && m_p[j] != L'>') {
        if (IsSpace(m_p[j]) || m_p[j] == L'/') {
            ++j;
            continue;
        }
        const size_t keyStart = j;
        while (j < m_n && !IsSpace(m_p[j]) && m_p[j] != L'=' && m_p[j] != L'>' && m_p[j] != L'/')
            ++j;
        // A stray '=' gives an empty key. Its value is read all the same, so that the position
        // moves on in each turn of the loop, and the pair is then dropped.
        std::wstring key = Lower(std::wstring(m_p + keyStart, std::min<size_t>(j - keyStart, 64)));
        while (j < m_n && IsSpace(m_p[j]))
            ++j;
        std::wstring value;
        if (j < m_n && m_p[j] == L'=') {
            ++j;
            while (j < m_n && IsSpace(m_p[j]))
                ++j;
            if (j < m_n && (m_p[j] == L'"' || m_p[j] == L'\'')) {
                const wchar_t quote = m_p[j++];
                const size_t valueStart = j;
                while (j < m_n && m_p[j] != quote)
                    ++j;
                // Only the stored value is cut to the limit; the position has already passed the
                // whole of it.
                value.assign(m_p + valueStart, std::min(j - valueStart, kHtmlMaxAttributeChars));
                if (j < m_n)
                    ++j;
            } else {
                const size_t valueStart = j;
                // A slash does not end an unquoted value, so href=a/b.html stays in one piece.
                while (j < m_n && !IsSpace(m_p[j]) && m_p[j] != L'>')
                    ++j;
                value.assign(m_p + valueStart, std::min(j - valueStart, kHtmlMaxAttributeChars));
            }
        }
        if (!key.empty() && tag.attributes.size() < 64)
            tag.attributes.emplace_back(std::move(key), DecodeEntities(value.data(), value.size()));
    }
    i = j < m_n ? j + 1 : m_n;
    return true;
}

// Moves i past the first closing tag of that name without parsing what lies between, so a '<'
// inside a script does no harm. Nested elements of the same name are not counted, and without a
// closing tag the rest of the page is consumed.
void Parser::SkipRawText(size_t& i, const std::wstring& name)
{
    const std::wstring end = L"</" + name;
    while (i < m_n) {
        if (m_p[i] == L'<' && i + end.size() <= m_n && Lower(std::wstring(m_p + i, end.size())) == end) {
            while (i < m_n && m_p[i] != L'>')
                ++i;
            if (i < m_n)
                ++i;
            return;
        }
        ++i;
    }
}

std::wstring Parser::RawText(size_t& i, const std::wstring& name)
{
    const size_t start = i;
    SkipRawText(i, name);
    size_t end = i;
    // Back over the closing tag itself.
    if (end > start && m_p[end - 1] == L'>') {
        // SkipRawText gives only the position behind the '>', so the '<' is searched backwards:
        // "abc</textarea>" yields "abc".
        size_t k = end - 1;
        while (k > start && m_p[k] != L'<')
            --k;
        end = k;
    }
    return std::wstring(m_p + start, end - start);
}

// Records the field under the form open now (-1 for none) and adds a run that points to it by
// index. Hidden fields are in the list but have no run, so fields and runs do not pair off one to
// one.
void Parser::AddField(HtmlField field)
{
    if (m_doc.fields.size() >= kHtmlMaxFields)
        return;
    field.form = m_form;
    m_doc.fields.push_back(std::move(field));
    if (m_doc.fields.back().type == L"hidden")
        return;  // sent, never shown
    HtmlRun run;
    run.field = static_cast<int>(m_doc.fields.size()) - 1;
    AddRun(run);
    m_spacePending = false;
}

// Called with i just behind the SELECT tag; consumes everything up to and including its end. Other
// tags inside are skipped while their text goes to the latest option, and text before the first
// option is dropped.
void Parser::ReadSelect(size_t& i, const Tag& tag)
{
    HtmlField field;
    field.type = L"select";
    field.name = tag.Attribute(L"name");
    const std::wstring end = L"</select";
    int chosen = -1;
    while (i < m_n) {
        if (m_p[i] != L'<') {
            const size_t start = i;
            while (i < m_n && m_p[i] != L'<')
                ++i;
            if (!field.options.empty()) {
                std::wstring text = DecodeEntities(m_p + start, i - start);
                // Collapses blanks across pieces of text by looking at what the option already
                // holds: "  Big\n size" becomes "Big size".
                for (wchar_t c : text)
                    if (!IsSpace(c) || (!field.options.back().text.empty() && field.options.back().text.back() != L' '))
                        field.options.back().text += IsSpace(c) ? L' ' : c;
                if (field.options.back().text.size() > kHtmlMaxAttributeChars)
                    field.options.back().text.resize(kHtmlMaxAttributeChars);
            }
            continue;
        }
        Tag option;
        size_t j = i;
        if (!ReadTag(j, option)) {
            ++i;
            continue;
        }
        i = j;
        if (option.name == L"select")
            break;  // </select> (or a stray new one)
        if (option.name == L"option" && !option.closing && field.options.size() < kHtmlMaxOptions) {
            HtmlOption o;
            bool hasValue = false;
            for (const auto& a : option.attributes) {
                if (a.first == L"value") {
                    o.value = a.second;
                    hasValue = true;
                }
                // The first option marked wins. The option is not yet in the list, so the list's
                // size is its index.
                if (a.first == L"selected" && chosen < 0)
                    chosen = static_cast<int>(field.options.size());
            }
            o.text = L"";
            field.options.push_back(o);
            // A marker, because the option's text has not been read yet; it is replaced below once
            // the text is complete and trimmed. An explicit value="" is kept as empty.
            if (!hasValue)
                field.options.back().value = L"\x1F";  // the text stands for the value
        }
    }
    for (HtmlOption& o : field.options) {
        while (!o.text.empty() && o.text.back() == L' ')
            o.text.pop_back();
        if (o.value == L"\x1F")
            o.value = o.text;
    }
    // With nothing marked the first option is chosen. A list without options also gets 0, so check
    // the options before using the index.
    field.selected = std::max(chosen, 0);
    AddField(std::move(field));
}

// Gives 0 for left or justify, 1 for centre, 2 for right and -1 when no alignment is named.
// Searching inside the text makes surrounding blanks in a style's value harmless.
int AlignOf(const std::wstring& value)
{
    const std::wstring v = Lower(value);
    if (v.find(L"center") != std::wstring::npos || v.find(L"middle") != std::wstring::npos)
        return 1;
    if (v.find(L"right") != std::wstring::npos)
        return 2;
    return v.find(L"left") != std::wstring::npos || v.find(L"justify") != std::wstring::npos ? 0 : -1;
}

// The blocks that set the alignment of the paragraphs inside them (P closes a P still open).
void Parser::UpdateAlign(const Tag& tag)
{
    const std::wstring& n = tag.name;
    // Closing a block also ends the blocks left open inside it: with "<div align=right><p>x</div>"
    // both entries go. A closing tag that matches nothing changes nothing.
    auto popTo = [&](const std::wstring& name) {
        for (size_t k = m_aligns.size(); k-- > 0;)
            if (m_aligns[k].first == name) {
                m_aligns.resize(k);
                return;
            }
    };
    if (tag.closing) {
        popTo(n);
        return;
    }
    if (n == L"p" && !m_aligns.empty() && m_aligns.back().first == L"p")
        m_aligns.pop_back();
    int align = AlignOf(tag.Attribute(L"align"));
    const int styled = AlignOf(StyleValue(tag.Attribute(L"style"), L"text-align"));
    if (styled >= 0)
        align = styled;
    // An entry is pushed even when the tag names no alignment, repeating the one around it, so
    // that the closing tag has its own entry to remove.
    if (align < 0)
        align = n == L"center" ? 1 : CurrentAlign();
    if (m_aligns.size() < 64)
        m_aligns.emplace_back(n, align);
}

void Parser::UpdateFont(const Tag& tag)
{
    if (tag.closing) {
        if (!m_fonts.empty())
            m_fonts.pop_back();
        return;
    }
    // Starts from the enclosing FONT, so a tag that sets only the colour keeps size and face.
    FontState font = m_fonts.empty() ? FontState() : m_fonts.back();
    const std::wstring face = tag.Attribute(L"face");
    if (!face.empty())
        font.face = face.substr(0, std::min<size_t>(face.find(L','), 32));
    const std::wstring size = tag.Attribute(L"size");
    if (!size.empty()) {
        const int value = _wtoi(size.c_str());
        const int base = font.size > 0 ? font.size : 3;
        // A sign makes the size relative to the enclosing one, or to 3 outside any: "+2" gives 5,
        // and "-1" inside that gives 4. The result stays within 1 to 7, so "9" becomes 7.
        font.size = std::clamp(size[0] == L'+' || size[0] == L'-' ? base + value : value, 1, 7);
    }
    const std::wstring style = tag.Attribute(L"style");
    const unsigned color = ParseHtmlColor(tag.Attribute(L"color"));
    const unsigned styledColor = ParseHtmlColor(StyleValue(style, L"color"));
    if (styledColor != kHtmlNoColor)
        font.color = styledColor;
    else if (color != kHtmlNoColor)
        font.color = color;
    const unsigned background = ParseHtmlColor(StyleValue(style, L"background-color"));
    if (background != kHtmlNoColor)
        font.background = background;
    if (m_fonts.size() < 64)
        m_fonts.push_back(std::move(font));
}

void Parser::HandleTag(const Tag& tag)
{
    const std::wstring& n = tag.name;
    const bool open = !tag.closing;
    // Stops at zero, so a stray closing tag does not cancel the next opening one.
    auto count = [&](int& c) { c = open ? c + 1 : std::max(0, c - 1); };
    // Must come before the branches below: their NewParagraph stamps the alignment this has just
    // set or removed.
    if (n == L"p" || n == L"div" || n == L"center" || (n.size() == 2 && n[0] == L'h' && n[1] >= L'1' && n[1] <= L'6'))
        UpdateAlign(tag);
    if (n == L"title") {
        m_inTitle = open;
    } else if (n == L"head") {
        m_inHead = open;
    } else if (n == L"body") {
        // Ends the head even if its closing tag was left out; otherwise AddText would drop the
        // whole page.
        m_inHead = false;
    } else if (n == L"b" || n == L"strong") {
        count(m_bold);
    } else if (n == L"i" || n == L"em") {
        count(m_italic);
    } else if (n == L"u" || n == L"ins") {
        count(m_underline);
    } else if (n == L"strike" || n == L"s" || n == L"del") {
        count(m_strike);
    } else if (n == L"font") {
        UpdateFont(tag);
    } else if (n == L"pre") {
        count(m_pre);
        NewParagraph();
    } else if (n.size() == 2 && n[0] == L'h' && n[1] >= L'1' && n[1] <= L'6') {
        m_heading = open ? n[1] - L'0' : 0;
        NewParagraph();
    } else if (n == L"p" || n == L"div" || n == L"center" || n == L"blockquote" || n == L"dl" || n == L"dt" ||
               n == L"dd") {
        NewParagraph();
    } else if (n == L"ul" || n == L"ol") {
        count(m_list);
        m_list = std::min(m_list, 8);
        NewParagraph();
    } else if (n == L"li") {
        NewParagraph();
        if (open && m_doc.runCount < kHtmlMaxRuns) {
            HtmlRun bullet;
            bullet.text = L"\x2022 ";
            AddRun(bullet);
        }
    } else if (n == L"br" && open) {
        HtmlRun br;
        br.lineBreak = true;
        AddRun(br);
        m_spacePending = false;
    } else if (n == L"hr" && open) {
        NewParagraph();
        // Between cells there is no paragraph to carry the rule, so it is left out. Elsewhere the
        // rule gets a paragraph to itself and what follows starts a fresh one.
        if (OpenTable() == nullptr || Paragraphs() != nullptr) {
            CurrentParagraph().rule = true;
            NewParagraph();
        }
    } else if (n == L"form") {
        if (open) {
            HtmlForm form;
            form.action = tag.Attribute(L"action");
            if (IsHtmlScriptAddress(form.action))
                form.action.clear();
            form.method = Lower(tag.Attribute(L"method"));
            if (form.method != L"post")
                form.method = L"get";
            m_doc.forms.push_back(std::move(form));
            m_form = static_cast<int>(m_doc.forms.size()) - 1;
        } else {
            m_form = -1;
        }
    } else if (n == L"input" && open) {
        HtmlField field;
        field.type = Lower(tag.Attribute(L"type"));
        if (field.type.empty())
            field.type = L"text";
        field.name = tag.Attribute(L"name");
        field.value = tag.Attribute(L"value");
        for (const auto& a : tag.attributes)
            if (a.first == L"checked")
                field.checked = true;
        // A missing or unreadable size gives 0 from _wtoi.
        field.size = std::clamp(_wtoi(tag.Attribute(L"size").c_str()), 0, 200);
        AddField(std::move(field));
    } else if (n == L"a") {
        // An anchor without an address, such as a named one, leaves the link state as it is.
        if (open && !tag.Attribute(L"href").empty() && !IsHtmlScriptAddress(tag.Attribute(L"href"))) {
            m_doc.links.push_back({tag.Attribute(L"href"), tag.Attribute(L"target")});
            m_link = static_cast<int>(m_doc.links.size()) - 1;
        } else if (!open) {
            m_link = -1;
        }
    } else if (n == L"img" && open) {
        HtmlImage image;
        image.src = tag.Attribute(L"src");
        if (IsHtmlScriptAddress(image.src))
            image.src.clear();
        image.alt = tag.Attribute(L"alt");
        image.width = std::clamp(_wtoi(tag.Attribute(L"width").c_str()), 0, 4096);
        image.height = std::clamp(_wtoi(tag.Attribute(L"height").c_str()), 0, 4096);
        m_doc.images.push_back(std::move(image));
        HtmlRun run;
        run.image = static_cast<int>(m_doc.images.size()) - 1;
        run.link = m_link;
        AddRun(run);
    } else if (n == L"table") {
        if (open) {
            if (++m_tableDepth == 1) {
                // Drops the empty paragraph that the tag before may have opened, so no blank block
                // stands above the table.
                if (!m_doc.blocks.empty() && !m_doc.blocks.back().isTable &&
                    m_doc.blocks.back().paragraph.runs.empty() && !m_doc.blocks.back().paragraph.rule)
                    m_doc.blocks.pop_back();
                HtmlBlock block;
                block.isTable = true;
                block.table.border = std::clamp(_wtoi(tag.Attribute(L"border").c_str()), 0, 8);
                block.table.width = BoxWidth(tag);
                m_doc.blocks.push_back(std::move(block));
                m_inCell = false;
            } else {
                // A nested table makes no table of its own: it and its rows and cells only start
                // paragraphs in the outer table's open cell.
                NewParagraph();
            }
        } else if (m_tableDepth > 0) {
            if (--m_tableDepth == 0) {
                m_inCell = false;
                // Has to run before CurrentAlign is asked below, or the paragraph after the table
                // would take the last cell's alignment.
                PopCellAlign();
                m_rowAlign = -1;
                m_doc.blocks.emplace_back();
                m_doc.blocks.back().paragraph.align = CurrentAlign();
            } else {
                NewParagraph();
            }
        }
    } else if (n == L"tr" && m_tableDepth == 1) {
        if (open && m_cells < kHtmlMaxCells)
            OpenTable()->rows.emplace_back();
        // A row tag ends the cell before it even when the cell's own closing tag is missing.
        m_inCell = false;
        PopCellAlign();
        m_rowAlign = open ? AlignOf(tag.Attribute(L"align")) : -1;
    } else if ((n == L"td" || n == L"th") && m_tableDepth == 1) {
        HtmlTable* table = OpenTable();
        if (open && m_cells < kHtmlMaxCells) {
            // A cell without a row tag before it gets a row of its own making.
            if (table->rows.empty())
                table->rows.emplace_back();
            table->rows.back().cells.emplace_back();
            table->rows.back().cells.back().header = n == L"th";
            HtmlCell& cell = table->rows.back().cells.back();
            // A missing span reads as 0 and is lifted to 1.
            cell.span = std::clamp(_wtoi(tag.Attribute(L"colspan").c_str()), 1, 1000);
            cell.rowSpan = std::clamp(_wtoi(tag.Attribute(L"rowspan").c_str()), 1, 1000);
            cell.width = BoxWidth(tag);
            const std::wstring valign = Lower(tag.Attribute(L"valign"));
            cell.valign = valign == L"top" ? HtmlVAlign::Top : valign == L"bottom" ? HtmlVAlign::Bottom : HtmlVAlign::Middle;
            ++m_cells;
            m_inCell = true;
            // The cell's alignment, else its row's; a header centred. A table does not take
            // the alignment of what holds it, as browsers show pages without a doctype.
            PopCellAlign();
            int align = AlignOf(tag.Attribute(L"align"));
            const int styled = AlignOf(StyleValue(tag.Attribute(L"style"), L"text-align"));
            if (styled >= 0)
                align = styled;
            if (align < 0)
                align = m_rowAlign >= 0 ? m_rowAlign : n == L"th" ? 1 : 0;
            if (m_aligns.size() < 64)
                m_aligns.emplace_back(L"td", align);
        } else if (!open) {
            m_inCell = false;
            PopCellAlign();
        }
        m_spacePending = false;
    } else if ((n == L"tr" || n == L"td" || n == L"th") && m_tableDepth > 1) {
        NewParagraph();
    }
}

// Sorts the text into plain pieces, comments, declarations, elements with raw content and ordinary
// tags, then tidies the end of the document and the title.
void Parser::Run()
{
    const size_t n = std::min(m_n, kHtmlMaxChars);
    m_n = n;
    size_t i = 0;
    std::wstring text;
    while (i < n) {
        if (m_p[i] != L'<') {
            const size_t start = i;
            while (i < n && m_p[i] != L'<')
                ++i;
            AddText(std::wstring(m_p + start, i - start));
            continue;
        }
        if (i + 3 < n && m_p[i + 1] == L'!' && m_p[i + 2] == L'-' && m_p[i + 3] == L'-') {
            const wchar_t* end = nullptr;
            // The search starts behind the opening "<!--". A comment that is never closed swallows
            // the rest of the page.
            for (size_t k = i + 4; k + 2 < n; ++k)
                if (m_p[k] == L'-' && m_p[k + 1] == L'-' && m_p[k + 2] == L'>') {
                    end = m_p + k + 3;
                    break;
                }
            i = end != nullptr ? static_cast<size_t>(end - m_p) : n;
            continue;
        }
        if (i + 1 < n && (m_p[i + 1] == L'!' || m_p[i + 1] == L'?')) {
            while (i < n && m_p[i] != L'>')
                ++i;
            if (i < n)
                ++i;
            continue;
        }
        Tag tag;
        size_t j = i;
        if (!ReadTag(j, tag)) {
            AddText(L"<");
            ++i;
            continue;
        }
        i = j;
        // SELECT, TEXTAREA and the skipped elements are dealt with here because they consume text
        // behind the tag, and HandleTag has no access to the position.
        if (!tag.closing && tag.name == L"select") {
            ReadSelect(i, tag);
            continue;
        }
        if (!tag.closing && tag.name == L"textarea") {
            HtmlField field;
            field.type = L"textarea";
            field.name = tag.Attribute(L"name");
            field.value = RawText(i, tag.name);
            field.value = DecodeEntities(field.value.data(), std::min(field.value.size(), kHtmlMaxAttributeChars));
            AddField(std::move(field));
            continue;
        }
        if (!tag.closing && (tag.name == L"script" || tag.name == L"style" || tag.name == L"noscript" ||
                             tag.name == L"iframe" || tag.name == L"object" || tag.name == L"frameset" ||
                             tag.name == L"frame" || tag.name == L"embed" || tag.name == L"applet")) {
            SkipRawText(i, tag.name);
            continue;
        }
        HandleTag(tag);
    }
    // No empty paragraph at the end.
    while (!m_doc.blocks.empty() && !m_doc.blocks.back().isTable && m_doc.blocks.back().paragraph.runs.empty() &&
           !m_doc.blocks.back().paragraph.rule)
        m_doc.blocks.pop_back();
    // Titles hold no line breaks or runs of spaces.
    std::wstring title;
    // Done once at the end because the title may arrive in several pieces, and blanks may meet
    // where two of them join.
    for (wchar_t c : m_doc.title) {
        if (IsSpace(c)) {
            if (!title.empty() && title.back() != L' ')
                title += L' ';
        } else {
            title += c;
        }
    }
    while (!title.empty() && title.back() == L' ')
        title.pop_back();
    m_doc.title = title;
}

void AppendParagraphText(const HtmlParagraph& para, const CHtmlDocument& doc, std::wstring& out)
{
    // Pictures appear as their alternative text in brackets; fields leave nothing, as their runs
    // hold no text.
    for (const HtmlRun& run : para.runs) {
        if (run.lineBreak)
            out += L'\n';
        else if (run.image >= 0)
            out += L"[" + doc.images[run.image].alt + L"]";
        else
            out += run.text;
    }
}

}  // namespace

// All lists go together because runs refer to links, images and fields by index; keeping one list
// would leave indices pointing at the wrong entries.
void CHtmlDocument::Clear()
{
    title.clear();
    blocks.clear();
    links.clear();
    images.clear();
    forms.clear();
    fields.clear();
    runCount = 0;
}

void CHtmlDocument::Parse(const wchar_t* text, size_t length)
{
    Clear();
    // A null text leaves the document empty instead of keeping the previous page.
    if (text == nullptr)
        return;
    Parser(*this, text, length).Run();
}

// Writes a line for each paragraph and each table row, cells parted by '|': a row with "a" and "b"
// gives "a|b". Several paragraphs in a cell are joined by a blank, empty ones are skipped, and a
// rule becomes "----".
std::wstring CHtmlDocument::PlainText() const
{
    std::wstring out;
    for (const HtmlBlock& block : blocks) {
        if (!block.isTable) {
            if (block.paragraph.rule)
                out += L"----";
            AppendParagraphText(block.paragraph, *this, out);
            out += L'\n';
            continue;
        }
        for (const HtmlRow& row : block.table.rows) {
            for (size_t c = 0; c < row.cells.size(); ++c) {
                if (c > 0)
                    out += L'|';
                bool first = true;
                for (const HtmlParagraph& para : row.cells[c].paragraphs) {
                    std::wstring text;
                    AppendParagraphText(para, *this, text);
                    if (text.empty())
                        continue;
                    if (!first)
                        out += L' ';
                    out += text;
                    first = false;
                }
            }
            out += L'\n';
        }
    }
    return out;
}

// Picks the encoding in a fixed order: a UTF-8 byte order mark, then a UTF-8 charset named near
// the start, else the system's ANSI code page. The mark itself is not part of the text returned.
std::wstring DecodeHtmlBytes(const char* bytes, size_t length)
{
    if (bytes == nullptr || length == 0)
        return {};
    length = std::min(length, kHtmlMaxChars);
    UINT codePage = CP_ACP;
    if (length >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF && static_cast<unsigned char>(bytes[1]) == 0xBB &&
        static_cast<unsigned char>(bytes[2]) == 0xBF) {
        bytes += 3;
        length -= 3;
        codePage = CP_UTF8;
    } else {
        // A charset named in the first part of the page.
        std::string head(bytes, std::min<size_t>(length, 2048));
        for (char& c : head)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        // Two spellings are looked for: the bare one, as in a content attribute, and the one with
        // a double quote after the equals sign.
        if (head.find("charset=utf-8") != std::string::npos || head.find("charset=\"utf-8") != std::string::npos)
            codePage = CP_UTF8;
    }
    // A page that consists of the mark alone has nothing left to convert, and MultiByteToWideChar
    // treats a length of zero as an error.
    if (length == 0)
        return {};
    // The first call only measures, the second fills the buffer. With an explicit length no
    // terminating null is counted, so the string has exactly the converted characters.
    const int wide = ::MultiByteToWideChar(codePage, 0, bytes, static_cast<int>(length), nullptr, 0);
    if (wide <= 0)
        return {};
    std::wstring out(static_cast<size_t>(wide), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes, static_cast<int>(length), out.data(), wide);
    return out;
}
