/*
 * Walks the page once from left to right, copying text as it stands and writing each kept tag anew
 * from its parsed name and attributes. FilterInfoHtml gives each "<" that opens no comment to
 * ReadTag, then the name lists decide whether the tag is rebuilt, dropped alone or dropped with
 * its content. KeptAttribute is the single gate for attributes and asks the two address checks
 * about href and src. The lists hold lower-case names and compare exactly, so they depend on
 * ReadTag lowering what it reads.
 */
#include "tickdesk/info/InfoHtmlFilter.h"
#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>
#include <vector>
#include "tickdesk/info/ZqLinkGrammar.h"

namespace {

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names)
{
    for (const char* candidate : names)
        if (name == candidate)
            return true;
    return false;
}

bool IsKeptElement(const std::string& name)
{
    return IsOneOf(name, {"p", "br", "font", "b", "i", "u", "strong", "em", "ul", "ol", "li", "dl", "dt", "dd",
                          "table", "tr", "td", "th", "thead", "tbody", "tfoot", "caption", "hr", "img", "a", "pre",
                          "div", "span", "center", "sub", "sup", "blockquote", "h1", "h2", "h3", "h4", "h5", "h6"});
}

// Elements whose content goes with them.
bool IsDroppedWithContent(const std::string& name)
{
    return IsOneOf(name, {"script", "style", "iframe", "frame", "frameset", "object", "embed", "applet", "noscript",
                          "noframes", "xml", "head", "title", "textarea", "select", "svg", "math", "template"});
}

bool IsKeptAttribute(const std::string& name)
{
    return IsOneOf(name, {"align", "valign", "width", "height", "border", "cellspacing", "cellpadding", "colspan",
                          "rowspan", "color", "face", "size", "bgcolor", "nowrap", "noshade", "alt", "type", "start",
                          "href", "src"});
}

struct Tag {
    bool closing = false;
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    // Set only when ReadTag returns true.
    size_t end = 0;  // past the '>'
};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
// "/" counts as space between attributes, so "<br/>" reads like "<br>" and is written back without
// the slash.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '/'; }

// Reads the tag at html[at] == '<'; false when what follows is no tag (then it is text).
bool ReadTag(const std::string& html, size_t at, Tag& tag)
{
    size_t i = at + 1;
    if (i < html.size() && html[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const size_t nameStart = i;
    while (i < html.size() && IsNameChar(html[i]))
        ++i;
    // No letter or digit directly after "<" or "</" means no tag: the "<" of "a < b" ends here.
    if (i == nameStart)
        return false;
    tag.name = Lower(html.substr(nameStart, i - nameStart));
    while (i < html.size()) {
        while (i < html.size() && IsSpace(html[i]))
            ++i;
        if (i >= html.size())
            break;
        if (html[i] == '>') {
            tag.end = i + 1;
            return true;
        }
        const size_t keyStart = i;
        while (i < html.size() && !IsSpace(html[i]) && html[i] != '>' && html[i] != '=')
            ++i;
        std::string key = Lower(html.substr(keyStart, i - keyStart));
        std::string value;
        // Spaces may stand on both sides of "=". Without a "=" the value stays empty, and the next
        // word starts a new attribute: "nowrap width=5" gives two.
        while (i < html.size() && (html[i] == ' ' || html[i] == '\t' || html[i] == '\r' || html[i] == '\n'))
            ++i;
        if (i < html.size() && html[i] == '=') {
            ++i;
            while (i < html.size() && (html[i] == ' ' || html[i] == '\t' || html[i] == '\r' || html[i] == '\n'))
                ++i;
            if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
                const char quote = html[i++];
                // The value runs to the same kind of quote, so a ">" inside it does not end the
                // tag.
                const size_t close = html.find(quote, i);
                if (close == std::string::npos)
                    return false;  // an unclosed quote: no tag
                value = html.substr(i, close - i);
                i = close + 1;
            } else {
                const size_t valueStart = i;
                while (i < html.size() && html[i] != ' ' && html[i] != '\t' && html[i] != '\r' && html[i] != '\n' &&
                       html[i] != '>')
                    ++i;
                value = html.substr(valueStart, i - valueStart);
            }
        }
        if (!key.empty())
            tag.attributes.emplace_back(std::move(key), std::move(value));
        else if (i < html.size() && html[i] != '>')
            ++i;
    }
    return false;
}

// Entities and control characters are taken out before a scheme is judged, so that
// "jav&#x09;ascript:" or "java\tscript:" cannot pass as a relative name.
std::string Normalised(const std::string& address)
{
    std::string out;
    // Drops spaces and control characters and lowers the rest, so "Java Script:" is judged as
    // "javascript:". The result serves only for judging; the page keeps the address as written.
    for (char c : address)
        if (static_cast<unsigned char>(c) > ' ')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// An entity already written ("&amp;", "&#39;") is kept, so that a filtered page filters to
// itself.
bool IsEntityAt(const std::string& text, size_t at)
{
    size_t i = at + 1;
    if (i < text.size() && text[i] == '#')
        ++i;
    const size_t start = i;
    // One to 10 letters or digits must lead up to the ";". In "a=1&b=2" the "=" comes first, so
    // that "&" is no entity and gets escaped.
    while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i])) && i - start < 10)
        ++i;
    return i > start && i < text.size() && text[i] == ';';
}

std::string EscapeAttribute(const std::string& value)
{
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '&' && IsEntityAt(value, i))
            out += c;
        else if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

std::string KeptAttribute(const std::string& tag, const std::string& key, const std::string& value)
{
    if (!IsKeptAttribute(key))
        return {};
    // An address attribute counts only on its own element: href on "a", src on "img". Another
    // attribute that carries an address would need a test of its own here as well as its place in
    // the list.
    if (key == "href" && (tag != "a" || !IsAllowedLinkAddress(value)))
        return {};
    if (key == "src" && (tag != "img" || !IsRelativeLocalSource(value)))
        return {};
    // The value is put in double quotes whatever it had before, which is why EscapeAttribute must
    // turn an inner double quote into an entity. An attribute without a value comes out as
    // nowrap="".
    return " " + key + "=\"" + EscapeAttribute(value) + "\"";
}

}  // namespace

std::string EscapeHtmlText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        // Every "&" is escaped, even one that starts an entity: "&amp;" becomes "&amp;amp;". Use
        // this once, on plain text, and not on markup.
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

bool IsAllowedLinkAddress(const std::string& address)
{
    if (address.find('&') != std::string::npos && address.find("&#") != std::string::npos)
        return false;  // an entity could hide a scheme
    const std::string plain = Normalised(address);
    for (const char* scheme : {"javascript:", "vbscript:", "file:", "data:", "about:"})
        if (plain.find(scheme) != std::string::npos)
            return false;
    if (plain.rfind("http:", 0) == 0 || plain.rfind("https:", 0) == 0)
        return true;
    // The link words are matched against the address as written, not the lowered copy.
    return IsCommandLink(address.c_str());
}

bool IsRelativeLocalSource(const std::string& source)
{
    const std::string plain = Normalised(source);
    // A ":" would bring in a scheme or a drive letter, an "&" an entity that could stand for one,
    // and a leading slash a root or a network share.
    if (plain.empty() || plain.find(':') != std::string::npos || plain.find('&') != std::string::npos ||
        plain[0] == '/' || plain[0] == '\\')
        return false;
    for (size_t at = 0; (at = plain.find("..", at)) != std::string::npos; ++at) {
        // Only a ".." that is a whole path part is refused. In "img/../x" it is found at 4 with a
        // slash on both sides; in "a..b.gif" a letter precedes it, so the name passes.
        const bool startsPart = at == 0 || plain[at - 1] == '/' || plain[at - 1] == '\\';
        const bool endsPart = at + 2 == plain.size() || plain[at + 2] == '/' || plain[at + 2] == '\\';
        if (startsPart && endsPart)
            return false;
    }
    return true;
}

std::string FilterInfoHtml(const std::string& html)
{
    std::string out;
    out.reserve(html.size());
    size_t i = 0;
    while (i < html.size()) {
        const size_t open = html.find('<', i);
        if (open == std::string::npos) {
            out.append(html, i, std::string::npos);
            break;
        }
        out.append(html, i, open - i);
        // Comments are taken before ReadTag because they may hold ">" and whole tags. One that is
        // never closed takes the rest of the page with it.
        if (html.compare(open, 4, "<!--") == 0) {
            const size_t close = html.find("-->", open + 4);
            i = close == std::string::npos ? html.size() : close + 3;
            continue;
        }
        // ReadTag sets and appends but clears nothing, so each "<" needs a new Tag; a reused one
        // would keep its closing flag and old attributes.
        Tag tag;
        if (!ReadTag(html, open, tag)) {
            // A "<" that starts no tag, or a tag never closed: the rest cannot be trusted
            // as markup, so it stays text.
            const size_t close = html.find('>', open);
            // Declarations such as a doctype fail in ReadTag because "!" and "?" are no name
            // characters; they are dropped up to the next ">".
            if (open + 1 < html.size() && (html[open + 1] == '!' || html[open + 1] == '?')) {
                i = close == std::string::npos ? html.size() : close + 1;
                continue;
            }
            out += "&lt;";
            // Only the "<" is used up, so tags further on are still found.
            i = open + 1;
            continue;
        }
        i = tag.end;
        if (IsDroppedWithContent(tag.name)) {
            if (tag.closing)
                continue;
            // Lowering changes no lengths, so positions in this copy are offsets from i. In
            // "x<script>1</script>y" i is 9 and the ">" is at 9 in the copy, so i becomes 19, the
            // "y".
            const std::string lowerRest = Lower(html.substr(i));
            const size_t close = lowerRest.find("</" + tag.name);
            if (close == std::string::npos) {
                i = html.size();
                continue;
            }
            const size_t gt = lowerRest.find('>', close);
            i += gt == std::string::npos ? lowerRest.size() : gt + 1;
            continue;
        }
        // Only the tag itself goes; the text inside stays: "<form>a</form>" leaves "a".
        if (!IsKeptElement(tag.name))
            continue;
        if (tag.closing) {
            out += "</" + tag.name + ">";
            continue;
        }
        out += "<" + tag.name;
        for (const auto& [key, value] : tag.attributes)
            out += KeptAttribute(tag.name, key, value);
        out += ">";
    }
    return out;
}
