/*
 * Takes a web archive apart as text and returns its first text/html part. ReadHeaders turns a
 * header block into one string in which each header starts after a newline; Header looks names up
 * in that form and Parameter picks a value out of the result. ExtractMhtHtml walks from boundary
 * mark to boundary mark with these and hands the chosen body to DecodeBody.
 */
#include "platform/html/HtmlMht.h"
#include <cctype>
#include <cstring>

namespace {

// The length stays the same, so a position found in the lowered copy is valid in the original. The
// unsigned char cast matters because tolower is undefined for negative values.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Headers up to the first blank line, with folded lines joined; pos moves past the blank line.
std::string ReadHeaders(const std::string& text, size_t& pos)
{
    // "A: 1", then the folded line " b", then a blank line give "\nA: 1 b\n". Header relies on
    // both the newline in front and the one at the end.
    std::string headers;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline ends at the text's end, and pos then stops the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end < text.size() ? end + 1 : end;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            break;
        if ((line[0] == ' ' || line[0] == '\t') && !headers.empty())
            headers += line;
        else
            headers += "\n" + line;
    }
    return headers + "\n";
}

// The value of a header (lower-cased name), empty when missing.
std::string Header(const std::string& headers, const char* name)
{
    const std::string lower = Lower(headers);
    // The newline in front makes the name match only at the start of a header, not inside another
    // one's value.
    const std::string key = std::string("\n") + name + ":";
    const size_t at = lower.find(key);
    if (at == std::string::npos)
        return {};
    const size_t start = at + key.size();
    const size_t end = headers.find('\n', start);
    std::string value = headers.substr(start, end - start);
    while (!value.empty() && (value[0] == ' ' || value[0] == '\t'))
        value.erase(0, 1);
    return value;
}

// A parameter of a header value ("boundary", "charset"), quotes removed.
std::string Parameter(const std::string& value, const char* name)
{
    const std::string lower = Lower(value);
    const std::string key = std::string(name) + "=";
    size_t at = lower.find(key);
    if (at == std::string::npos)
        return {};
    at += key.size();
    // A quoted value may hold semicolons and blanks. Without a closing quote the rest of the value
    // is taken.
    if (at < value.size() && value[at] == '"') {
        const size_t end = value.find('"', at + 1);
        return value.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    }
    const size_t end = value.find_first_of("; \t", at);
    return value.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

std::string DecodeBody(const std::string& headers, const std::string& body)
{
    // With a missing or different encoding, such as 7bit or 8bit, the body is returned unchanged.
    const std::string encoding = Lower(Header(headers, "content-transfer-encoding"));
    if (encoding.find("quoted-printable") != std::string::npos)
        return DecodeQuotedPrintable(body);
    if (encoding.find("base64") != std::string::npos)
        return DecodeBase64(body);
    return body;
}

bool IsHtmlPart(const std::string& headers)
{
    return Lower(Header(headers, "content-type")).find("text/html") != std::string::npos;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string DecodeQuotedPrintable(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '\n') {  // soft line break
            i += 1;
            continue;
        }
        if (i + 2 < text.size() && text[i + 1] == '\r' && text[i + 2] == '\n') {
            i += 2;
            continue;
        }
        // Positions past the end count as no digit. An equals sign without two hex digits is kept
        // as it stands, so a text ending in "=4" comes out as "=4".
        const int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) {
            out += '=';
            continue;
        }
        // "=E4" gives 14 * 16 + 4 = 228, a single byte; the charset is left to the caller.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::string DecodeBase64(const std::string& text)
{
    std::string out;
    // Only the lowest count bits are still waiting for output; older ones stay above them and are
    // masked off. "TWE=" has the values 19, 22 and 4: after W there are 12 bits, giving 77 (M)
    // with 4 left, and after E there are 10, giving 97 (a). The padding ends the loop and drops
    // the last 2 bits.
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=')
            break;
        else
            continue;  // line breaks and blanks
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

bool ExtractMhtHtml(const std::string& archive, std::string& html, std::string& charset)
{
    // On a false return html and charset are left as the caller passed them.
    size_t pos = 0;
    const std::string root = ReadHeaders(archive, pos);
    const std::string boundary = Parameter(Header(root, "content-type"), "boundary");
    // Without a boundary the file is a single message, accepted only when its own headers say
    // text/html.
    if (boundary.empty()) {
        if (!IsHtmlPart(root))
            return false;
        html = DecodeBody(root, archive.substr(pos));
        charset = Parameter(Header(root, "content-type"), "charset");
        return true;
    }
    const std::string mark = "--" + boundary;
    size_t at = archive.find(mark, pos);
    while (at != std::string::npos) {
        size_t partStart = at + mark.size();
        if (archive.compare(partStart, 2, "--") == 0)
            return false;  // the closing mark
        // The rest of the mark's line is skipped, so the part's headers start on the line after
        // it.
        const size_t lineEnd = archive.find('\n', partStart);
        if (lineEnd == std::string::npos)
            return false;
        partStart = lineEnd + 1;
        // A part with no mark after it runs to the end of the archive, and the loop ends once it
        // has been looked at.
        const size_t next = archive.find(mark, partStart);
        const std::string part = archive.substr(partStart, next == std::string::npos ? std::string::npos : next - partStart);
        size_t inPart = 0;
        const std::string headers = ReadHeaders(part, inPart);
        if (IsHtmlPart(headers)) {
            // The line break before the next mark separates the parts; all line breaks at the
            // body's end are dropped with it.
            std::string body = part.substr(inPart);
            while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
                body.pop_back();
            html = DecodeBody(headers, body);
            charset = Parameter(Header(headers, "content-type"), "charset");
            return true;
        }
        at = next;
    }
    return false;
}
