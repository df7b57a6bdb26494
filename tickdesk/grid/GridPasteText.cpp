/*
 * Turns clipboard text into lines of trimmed fields with both dimensions capped. SplitPasteText
 * first shortens the text at a zero byte, then cuts lines and, inside each, fields, which Trimmed
 * copies without surrounding blanks. For example "a, b\tc\n\nd" gives {a, b, c}, {" "} and {d}.
 */
#include "tickdesk/grid/GridPasteText.h"
#include <cstring>

namespace {
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

CString Trimmed(const char* begin, const char* end)
{
    while (begin < end && IsBlank(*begin))
        ++begin;
    // The begin test keeps an all-blank field from running backwards past its start; it comes out
    // as an empty string.
    while (end > begin && IsBlank(end[-1]))
        --end;
    return CString(begin, static_cast<int>(end - begin));
}
}  // namespace

std::vector<std::vector<CString>> SplitPasteText(const char* text, size_t size, int maxLines, int maxFields)
{
    std::vector<std::vector<CString>> lines;
    if (text == nullptr || maxLines <= 0 || maxFields <= 0)
        return lines;
    if (const void* zero = std::memchr(text, 0, size))
        size = static_cast<size_t>(static_cast<const char*>(zero) - text);
    const char* p = text;
    const char* end = text + size;
    // Text ending in '\n' adds no extra line, because p then equals end.
    while (p < end && static_cast<int>(lines.size()) < maxLines) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (lineEnd == nullptr)
            lineEnd = end;
        std::vector<CString> fields;
        if (lineEnd == p) {
            fields.push_back(" ");
        } else {
            const char* field = p;
            for (const char* q = p;; ++q) {
                // The end test comes first, since lineEnd may be the end of the buffer, where *q
                // must not be read. Two separators in a row give an empty field, so later fields
                // keep their columns.
                if (q == lineEnd || *q == '\t' || *q == ',') {
                    // Fields past the limit are still scanned but dropped.
                    if (static_cast<int>(fields.size()) < maxFields)
                        fields.push_back(Trimmed(field, q));
                    if (q == lineEnd)
                        break;
                    field = q + 1;
                }
            }
        }
        lines.push_back(std::move(fields));
        p = lineEnd + 1;
    }
    return lines;
}
