// CHtmlDocument: a local page read into paragraphs of styled text runs, links, pictures,
// simple tables and form fields. Only this allow-list is kept: text, headings, bold and
// italic, line breaks, rules, lists, links, pictures, one level of tables and the fields of
// GET and POST forms. Scripts, styles, frames and objects are dropped, as are event
// attributes and "javascript:", "vbscript:" and "data:" addresses; nothing is ever fetched.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Style bits of a run.
constexpr unsigned kHtmlBold = 1;
constexpr unsigned kHtmlItalic = 2;
constexpr unsigned kHtmlHeading = 4;  // heading level in HtmlRun::level
constexpr unsigned kHtmlPre = 8;
constexpr unsigned kHtmlUnderline = 16;
constexpr unsigned kHtmlStrike = 32;
// A run's colour when the page gives none (colours are COLORREF values).
constexpr unsigned kHtmlNoColor = 0xFFFFFFFFu;

struct HtmlRun {
    std::wstring text;
    unsigned style = 0;
    int level = 0;     // heading 1..6
    int link = -1;     // index into links
    int image = -1;    // a picture instead of text
    int field = -1;    // a form field instead of text
    bool lineBreak = false;
    int size = 0;      // FONT size 1..7, 0 for the page's own
    std::wstring face;  // FONT face, empty for the page's own
    unsigned color = kHtmlNoColor;
    unsigned background = kHtmlNoColor;
};

struct HtmlParagraph {
    std::vector<HtmlRun> runs;
    bool rule = false;  // a horizontal rule
    int indent = 0;     // list depth
    int align = 0;      // 0 left, 1 centre, 2 right
};

// A width as a page gives it: pixels, a percentage of the width it sits in, or none (0).
struct HtmlLength {
    int value = 0;
    bool percent = false;
    bool IsAuto() const { return value <= 0; }
};

// Vertical alignment of a cell's content (middle unless the cell asks otherwise).
enum class HtmlVAlign { Middle, Top, Bottom };

struct HtmlCell {
    std::vector<HtmlParagraph> paragraphs;
    bool header = false;
    int span = 1;     // columns covered (colspan, 1 to 1000)
    int rowSpan = 1;  // rows covered (rowspan, 1 to 1000)
    HtmlLength width;  // the width attribute, or the style's width
    HtmlVAlign valign = HtmlVAlign::Middle;
};

struct HtmlRow {
    std::vector<HtmlCell> cells;
};

struct HtmlTable {
    std::vector<HtmlRow> rows;
    int border = 0;
    HtmlLength width;
};

// A width attribute ("120", "50%") or a style's width ("120px", "9pt", "30%"); none when it
// does not start with a number.
HtmlLength ParseHtmlLength(const std::wstring& text);
// A colour as a page writes it ("#ff0000", "ff0000", "red") as a COLORREF, or kHtmlNoColor.
unsigned ParseHtmlColor(const std::wstring& text);
// The width a style attribute's text sets ("width: 30%"), none when it sets no width.
HtmlLength HtmlStyleWidthOf(const std::wstring& style);

struct HtmlBlock {
    bool isTable = false;
    HtmlParagraph paragraph;
    HtmlTable table;
};

struct HtmlLink {
    std::wstring href;
    std::wstring target;
};

struct HtmlForm {
    std::wstring action;
    std::wstring method;  // lower case; "get" when not given
};

struct HtmlOption {
    std::wstring value;
    std::wstring text;
};

// One field of a form: INPUT (text, password, hidden, submit, checkbox, radio), SELECT or
// TEXTAREA ("select" and "textarea" as its type).
struct HtmlField {
    int form = -1;
    std::wstring type;
    std::wstring name;
    std::wstring value;
    bool checked = false;
    int size = 0;
    std::vector<HtmlOption> options;
    int selected = 0;
};

struct HtmlImage {
    std::wstring src;
    std::wstring alt;
    int width = 0;   // from the tag, 0 when not given
    int height = 0;
};

// Limits that keep a hostile or broken file from costing more than a page should.
constexpr size_t kHtmlMaxChars = 4u << 20;
constexpr size_t kHtmlMaxRuns = 200000;
constexpr size_t kHtmlMaxCells = 20000;
constexpr size_t kHtmlMaxAttributeChars = 4096;
constexpr size_t kHtmlMaxFields = 2000;
constexpr size_t kHtmlMaxOptions = 1000;

// The character references of a text piece decoded ("&amp;", "&nbsp;" as U+00A0, "&#20013;",
// "&#x4E2D;"); a reference that is not closed by ';' or not known stays as it is.
std::wstring DecodeHtmlEntities(const wchar_t* text, size_t length);

// Addresses that would run code instead of showing a page.
bool IsHtmlScriptAddress(const std::wstring& url);

class CHtmlDocument {
public:
    // Parses the text (at most kHtmlMaxChars are read); never fails, a broken page gives
    // what could be read of it.
    void Parse(const wchar_t* text, size_t length);
    void Parse(const std::wstring& text) { Parse(text.data(), text.size()); }
    void Clear();

    // The page's text in reading order, one line per paragraph or table row (tests, search).
    std::wstring PlainText() const;

    std::wstring title;
    std::vector<HtmlBlock> blocks;
    std::vector<HtmlLink> links;
    std::vector<HtmlImage> images;
    std::vector<HtmlForm> forms;
    std::vector<HtmlField> fields;
    size_t runCount = 0;
};

// The page's bytes as text: UTF-8 when it starts with the UTF-8 mark or names utf-8 as its
// charset, else the system's ANSI code page.
std::wstring DecodeHtmlBytes(const char* bytes, size_t length);
