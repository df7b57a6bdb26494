// Text between the program's multibyte text (the ANSI code page) and the document model's wide
// strings: every character above 126 crosses as "&#x%04X;", so nothing depends on a guessed
// character set. Also the clipboard's "HTML Format", and the small text routines of the editing
// commands (URL decoding, enclosing tags, affixes, token ranges) and two registry writers.
#pragma once
#include <windows.h>
#include <oaidl.h>
#include <string>
#include "platform/classlib/String.h"

// Writes text[0..length) (up to a zero character) into out, which holds capacity bytes; the
// output is zero-terminated. 8 * length + 1 bytes always suffice; with less, it stops before a
// character that does not fit. Answers the bytes written (without the zero); *consumed, when
// given, the characters read.
int EscapeToCharRefs(LPCWSTR text, int length, LPSTR out, int capacity, int* consumed = nullptr);
// Takes the string over (it is freed) and answers its escaped text.
CString BstrToEscapedText(BSTR text);
// 0-15 for a hexadecimal digit, 0 for any other character.
int HexDigitValue(char c);
// The references "&#xHHHH;" of 7-bit text turned back into characters; other bytes as they
// are. Writes at most capacity - 1 characters and a zero; answers the characters written.
int UnescapeCharRefs(LPCSTR text, int length, LPWSTR out, int capacity);
CString EscapedTextToText(LPCSTR text);
// VT_I4 and VT_BOOL as "%d" (true is "-1"), a string in full, anything else empty.
CString VariantToText(const VARIANT& value);

// Puts the fragment on the clipboard as "HTML Format" (with its header) and the plain text as
// CF_TEXT. E_FAIL when the buffer or the clipboard cannot be had or the fragment is too long
// for the header's eight-digit numbers.
HRESULT CopyHtmlToClipboard(LPCSTR html, LPCSTR text);
// The header the clipboard format's numbers are written into.
constexpr char kHtmlClipHeader[] =
    "Version:0.9\r\nStartHTML:00000000\r\nEndHTML:00000000\r\nStartFragment:00000000\r\n"
    "EndFragment:00000000\r\n<html><body>\r\n<!--StartFragment -->\r\n";
constexpr char kHtmlClipFooter[] = "<!--EndFragment-->\r\n</body>\r\n</html>";
static_assert(sizeof kHtmlClipHeader - 1 == 134 && sizeof kHtmlClipFooter - 1 == 36);
// The number of the "HTML Format" clipboard format, registered once.
UINT HtmlClipboardFormat();

CString UnescapeUrl(LPCSTR text);
// The text between <tag ...> and </tag> when the trimmed text is enclosed by them, else the
// trimmed text.
CString StripEnclosingTag(LPCSTR html, LPCSTR tag);
// The text without the affix at its end (fromEnd) or start, matched without case.
CString RemoveAffix(LPCSTR text, LPCSTR affix, BOOL fromEnd);

struct TextRangeSpec {
    CString startToken;
    CString endToken;
    int foundStart = -1;
    int foundEnd = -1;
    int searchPos = 0;  // -1: no search
    int mode = -1;      // low 16 bits 1 (nearest start) or 2 (nested); high 16 bits 2: ignore case
};
// Finds the range from a start token to an end token (inner: without the tokens).
BOOL TextRangeFind(LPCSTR text, TextRangeSpec& range, CString& out, int inner);

// Create or open the key (read/write, non-volatile) and set the value; silent on failure.
void RegWriteString(HKEY root, LPCSTR subKey, LPCSTR name, LPCSTR value);
void RegWriteDword(HKEY root, LPCSTR subKey, LPCSTR name, DWORD value);

// Program text as wide text (the ANSI code page); a failed allocation raises the class
// library's memory exception.
std::wstring HtmlTextToWide(LPCSTR text);
// Wide text from the model as escaped multibyte text.
CString HtmlWideToEscaped(const std::wstring& text);
