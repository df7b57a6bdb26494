/*
 * Checks the conversions between wide text, ANSI bytes and character references, the small tag and
 * token routines, the registry writers, the load stream and the HTML clipboard export. Two local
 * helpers supply escaped text and code page bytes, so the conversions are compared with results
 * obtained by another path. Random tests with fixed seeds look for round-trip losses and positions
 * outside the text. The registry and clipboard tests work on the user's real registry hive and the
 * shared clipboard, so what they leave there or find there matters.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include "tickdesk/info/HtmlLoadStream.h"
#include "tickdesk/info/HtmlTextHelpers.h"

namespace {

std::string Escape(const std::wstring& text)
{
    // One character grows to at most 8 bytes, as in &#x4E2D;, and one more byte holds the
    // terminator. The length is passed on its own, so an embedded zero reaches the function.
    std::string out(text.size() * 8 + 1, '\0');
    const int n = EscapeToCharRefs(text.c_str(), static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// Converts through the system's ANSI code page, so the bytes follow the machine's setting. The
// first call measures; with an explicit length no terminator is counted. An empty text measures 0
// and gives an empty string.
std::string Gbk(const std::wstring& text)
{
    const int n = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

TEST(HtmlTextHelpers, EscapeWritesReferencesAbove126)
{
    char out[32];
    // The filler makes a write past the stated size visible, as out[8] shows further down.
    memset(out, 'Z', sizeof out);
    int consumed = 0;
    EXPECT_EQ(EscapeToCharRefs(L"A\u4E2D", 2, out, 17, &consumed), 9);
    EXPECT_STREQ(out, "A&#x4E2D;");
    EXPECT_EQ(consumed, 2);
    // 126 is the last character written as it is; 127 already becomes a reference with four
    // digits.
    EXPECT_EQ(Escape(L"~\x7F"), "~&#x007F;");
    EXPECT_EQ(Escape(std::wstring(L"ab\0cd", 5)), "ab");  // stops at a zero character
    // A short buffer never overflows: the reference that does not fit is left out.
    memset(out, 'Z', sizeof out);
    // After A and the terminator, 6 of the 8 bytes are left, too few for an 8-byte reference. It
    // is dropped whole, and consumed tells the caller to resume at character 1.
    EXPECT_EQ(EscapeToCharRefs(L"A\u4E2D", 2, out, 8, &consumed), 1);
    EXPECT_STREQ(out, "A");
    EXPECT_EQ(out[8], 'Z');
    EXPECT_EQ(consumed, 1);
}

TEST(HtmlTextHelpers, UnescapeAndTextConversions)
{
    const std::string zhong = Gbk(L"\u4E2D");
    EXPECT_EQ(std::string(EscapedTextToText("&#x4e2d;")), zhong);
    EXPECT_EQ(std::string(EscapedTextToText("a&#x4E2D;b")), "a" + zhong + "b");
    EXPECT_EQ(std::string(EscapedTextToText("x&#x4E2D")), "x&#x4E2D");  // seven bytes at the end stay
    EXPECT_EQ(std::string(EscapedTextToText("&#x4E2D;&#x4E2D;")), zhong + zhong);
    // Read as 0x0040, which is the @ sign.
    EXPECT_EQ(std::string(EscapedTextToText("&#x004g;")), "@");  // a non-digit counts 0
    EXPECT_EQ(HexDigitValue('f'), 15);
    EXPECT_EQ(HexDigitValue('G'), 0);
    wchar_t small[3];
    // Three places hold two characters and the terminator; the rest of the input is cut off.
    EXPECT_EQ(UnescapeCharRefs("abcdef", 6, small, 3), 2);
    EXPECT_EQ(std::wstring(small), L"ab");

    VARIANT v;
    ::VariantInit(&v);
    // VARIANT_TRUE is -1, and that number is what the text shows. A type without a conversion,
    // like the double below, gives an empty text instead of an error.
    v.vt = VT_BOOL;
    v.boolVal = VARIANT_TRUE;
    EXPECT_STREQ(VariantToText(v), "-1");
    v.vt = VT_I4;
    v.lVal = -42;
    EXPECT_STREQ(VariantToText(v), "-42");
    v.vt = VT_R8;
    v.dblVal = 1.5;
    EXPECT_STREQ(VariantToText(v), "");
    v.vt = VT_BSTR;
    v.bstrVal = ::SysAllocString(L"\u4E2D\u6587\u5B57");
    EXPECT_EQ(std::string(VariantToText(v)), Gbk(L"\u4E2D\u6587\u5B57"));
    ::VariantClear(&v);

    BSTR owned = ::SysAllocString(L"\u4E2Dx");
    EXPECT_STREQ(BstrToEscapedText(owned), "&#x4E2D;x");
    EXPECT_STREQ(BstrToEscapedText(nullptr), "");
}

TEST(HtmlTextHelpers, EscapeRoundTripsEveryText)
{
    std::mt19937 rng(119);
    for (int round = 0; round < 3000; ++round) {
        std::wstring text;
        const size_t n = rng() % 200;
        for (size_t i = 0; i < n; ++i) {
            // Mixes plain ASCII, which passes unchanged, with ideographs and arbitrary code units,
            // which mostly become references. Zero is never drawn, because escaping stops at it.
            switch (rng() % 3) {
            case 0: text += static_cast<wchar_t>(1 + rng() % 126); break;
            case 1: text += static_cast<wchar_t>(0x4E00 + rng() % 0x5000); break;
            default: text += static_cast<wchar_t>(1 + rng() % 0xFFFE); break;
            }
        }
        // A literal reference in the text would read back as its character: not a text the
        // editor escapes (the model writes '&' as "&amp;").
        if (text.find(L"&#x") != std::wstring::npos)
            continue;
        const std::string escaped = Escape(text);
        for (char c : escaped)
            ASSERT_LT(static_cast<unsigned char>(c), 128u);
        // Unescaping never yields more characters than there were bytes, so the escaped length
        // plus a terminator is enough.
        std::wstring back(escaped.size() + 1, L'\0');
        const int m = UnescapeCharRefs(escaped.c_str(), static_cast<int>(escaped.size()), back.data(),
                                       static_cast<int>(back.size()));
        back.resize(static_cast<size_t>(m));
        ASSERT_EQ(back, text) << "round " << round;
        ASSERT_EQ(std::string(EscapedTextToText(escaped.c_str())), Gbk(text));
    }
}

TEST(HtmlTextHelpers, SmallTextRoutines)
{
    // An escape needs two hex digits after the percent sign; the cut-off %2 and the %zz below stay
    // as they are.
    EXPECT_STREQ(UnescapeUrl("a%20b%2"), "a b%2");
    EXPECT_STREQ(UnescapeUrl("%41%4a"), "AJ");
    EXPECT_STREQ(UnescapeUrl("%zz%"), "%zz%");
    // Outer blanks and line ends are trimmed, then the opening tag goes with its attributes and
    // the closing tag is matched without regard to case. When the closing tag is missing, as in
    // the next line, the opening tag stays too and just the trimming is done.
    EXPECT_STREQ(StripEnclosingTag("  <p class=x>t</P>\r\n", "p"), "t");
    EXPECT_STREQ(StripEnclosingTag(" <p class=x>t\r\n", "p"), "<p class=x>t");
    EXPECT_STREQ(StripEnclosingTag("<p</p>", "p"), "<p");
    // TRUE removes the affix at the end, FALSE at the start, ignoring case. Text without the affix
    // at that end comes back unchanged.
    EXPECT_STREQ(RemoveAffix("x</Td>", "</TD>", TRUE), "x");
    EXPECT_STREQ(RemoveAffix("<TD>x", "<td>", FALSE), "x");
    EXPECT_STREQ(RemoveAffix("x", "<td>", FALSE), "x");
    EXPECT_STREQ(RemoveAffix("x</Td>", "</TD>", FALSE), "x</Td>");
}

TEST(HtmlTextHelpers, TextRangeFindNearestAndNested)
{
    TextRangeSpec find;
    find.startToken = "<table";
    find.endToken = ">";
    find.mode = 0x20001;
    CString out;
    // The last argument 1 leaves the tokens out of the result: "<TABLE" fills positions 0 to 5, so
    // the find runs from 6 up to but not including the > at 8. With 0, as in the nested search
    // below, the tokens are part of it.
    ASSERT_TRUE(TextRangeFind("<TABLE a><TABLE b>x</TABLE>", find, out, 1));
    EXPECT_STREQ(out, " a");
    EXPECT_EQ(find.foundStart, 6);
    EXPECT_EQ(find.foundEnd, 8);

    const char* nested = "<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>tail";
    TextRangeSpec n;
    n.startToken = "<table";
    n.endToken = "</table>";
    // Mode 2 pairs each inner start with its own end, so the find closes at the outer </table> and
    // leaves out just the four letters of "tail".
    n.mode = 2;
    ASSERT_TRUE(TextRangeFind(nested, n, out, 0));
    EXPECT_EQ(std::string(out), std::string(nested, strlen(nested) - 4));
    EXPECT_EQ(n.foundStart, 0);

    // Unbalanced nesting: both positions -1.
    TextRangeSpec u = n;
    u.foundStart = u.foundEnd = 5;
    EXPECT_FALSE(TextRangeFind("<table><table></table>", u, out, 0));
    EXPECT_EQ(u.foundStart, -1);
    EXPECT_EQ(u.foundEnd, -1);

    // Refused specs and missing tokens leave the find alone.
    const struct {
        int mode, searchPos;
        const char* text;
    } kRefused[] = {{3, 0, "<table>"}, {1, -1, "<table>"}, {1, 0, ""}, {1, 0, "no tokens"}, {1, 0, "<table"}};
    for (const auto& r : kRefused) {
        TextRangeSpec s;
        s.startToken = "<table";
        s.endToken = ">";
        s.mode = r.mode;
        s.searchPos = r.searchPos;
        s.foundStart = s.foundEnd = 7;
        EXPECT_FALSE(TextRangeFind(r.text, s, out, 0)) << r.text;
        EXPECT_EQ(s.foundStart, 7);
    }
    // Case matters without the high bits.
    TextRangeSpec c;
    c.startToken = "<table";
    c.endToken = ">";
    c.mode = 1;
    EXPECT_FALSE(TextRangeFind("<TABLE a>", c, out, 1));
}

TEST(HtmlTextHelpers, TextRangeFindStaysInsideRandomText)
{
    std::mt19937 rng(4);
    const char* pieces[] = {"<table", "</table>", ">", "<TABLE", "x", " "};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        for (int i = rng() % 30; i > 0; --i)
            text += pieces[rng() % 6];
        TextRangeSpec s;
        s.startToken = "<table";
        s.endToken = rng() % 2 ? ">" : "</table>";
        s.mode = (rng() % 2 ? 0x20000 : 0) | static_cast<int>(1 + rng() % 2);
        // Runs from -5 to 34, so searches also begin before the text and, for short texts, behind
        // it.
        s.searchPos = static_cast<int>(rng() % 40) - 5;
        CString out;
        if (TextRangeFind(text.c_str(), s, out, static_cast<int>(rng() % 2))) {
            ASSERT_GE(s.foundStart, 0);
            ASSERT_LE(s.foundStart, s.foundEnd);
            ASSERT_LE(s.foundEnd, static_cast<int>(text.size()));
            // Holds with and without the tokens in the result: the positions always describe
            // exactly the text handed out.
            ASSERT_EQ(out.GetLength(), s.foundEnd - s.foundStart);
        }
    }
}

TEST(HtmlTextHelpers, RegistryWritersCreateTheKey)
{
    const char* key = "Software\\PeltomarkTests\\HtmlEditor";
    RegWriteString(HKEY_CURRENT_USER, key, "Text", "\xD6\xD0 value");
    RegWriteDword(HKEY_CURRENT_USER, key, "Number", 0x12345678);
    char text[64] = {};
    DWORD size = sizeof text, type = 0;
    ASSERT_EQ(::RegGetValueA(HKEY_CURRENT_USER, key, "Text", RRF_RT_ANY, &type, text, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_STREQ(text, "\xD6\xD0 value");
    // Two bytes for the character, six for " value" and one for the terminator, which the registry
    // counts as well.
    EXPECT_EQ(size, 9u);
    DWORD number = 0;
    size = sizeof number;
    ASSERT_EQ(::RegGetValueA(HKEY_CURRENT_USER, key, "Number", RRF_RT_REG_DWORD, &type, &number, &size), ERROR_SUCCESS);
    EXPECT_EQ(number, 0x12345678u);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, key);
    RegWriteDword(HKEY_CURRENT_USER, nullptr, nullptr, 1);  // no key to make: nothing happens
}

TEST(HtmlLoadStream, ReadsInPiecesAndRewinds)
{
    CHtmlLoadStream stream;
    stream.SetText("abcdefg");
    EXPECT_EQ(stream.GetSize(), 7u);
    char buffer[16] = {};
    ULONG read = 99;
    EXPECT_EQ(stream.Read(buffer, 3, &read), S_OK);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(stream.Read(buffer + 3, 3, &read), S_OK);
    EXPECT_EQ(read, 3u);
    // Ten bytes are asked for and one is left: a short read is still S_OK. S_FALSE comes only when
    // nothing could be read.
    EXPECT_EQ(stream.Read(buffer + 6, 10, &read), S_OK);
    EXPECT_EQ(read, 1u);
    EXPECT_STREQ(buffer, "abcdefg");
    EXPECT_EQ(stream.Read(buffer, 10, &read), S_FALSE);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(stream.Read(buffer, 0, &read), S_FALSE);  // rewinds
    EXPECT_EQ(stream.Read(buffer, 2, &read), S_OK);
    EXPECT_EQ(std::string(buffer, 2), "ab");
    // Preset to a non-zero value to show that a failing read still resets the count; the pointer
    // for QueryInterface below is preset for the same reason.
    read = 5;
    EXPECT_EQ(stream.Read(nullptr, 2, &read), E_POINTER);
    EXPECT_EQ(read, 0u);
    void* other = &stream;
    EXPECT_EQ(stream.QueryInterface(IID_IStream, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // The counts stay at 1 and Release deletes nothing, so the stream can live on the stack as it
    // does here. Its lifetime is up to the code that declares it.
    EXPECT_EQ(stream.AddRef(), 1u);
    EXPECT_EQ(stream.Release(), 1u);
    EXPECT_EQ(stream.Seek({}, STREAM_SEEK_SET, nullptr), E_NOTIMPL);
    EXPECT_EQ(stream.Write("x", 1, nullptr), E_NOTIMPL);
    stream.SetText("");
    EXPECT_EQ(stream.Read(buffer, 4, &read), S_FALSE);
}

// The clipboard's bytes.
std::string ClipboardBytes(UINT format)
{
    // The bytes are copied while the clipboard is open and the memory locked; the handle belongs
    // to the clipboard and is not freed. Copying stops at the first zero. The two marker texts
    // tell a clipboard that could not be opened from a format that is absent.
    std::string out;
    if (!::OpenClipboard(nullptr))
        return "<not opened>";
    if (HANDLE h = ::GetClipboardData(format)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
            out = p;
            ::GlobalUnlock(h);
        }
    } else {
        out = "<none>";
    }
    ::CloseClipboard();
    return out;
}

TEST(HtmlClipboard, HeaderNumbersFragmentAndPlainText)
{
    const std::string header =
        "Version:0.9\r\nStartHTML:00000097\r\nEndHTML:%08u\r\nStartFragment:00000111\r\nEndFragment:%08u\r\n"
        "<html><body>\r\n<!--StartFragment -->\r\n";
    const std::string footer = "<!--EndFragment-->\r\n</body>\r\n</html>";
    const char* kFragments[] = {"", "<B>x</B>", "<P>\xD6\xD0\xCE\xC4</P>", "<!--EndFragment--> in the text"};
    for (const char* fragment : kFragments) {
        const size_t n = strlen(fragment);
        ASSERT_EQ(CopyHtmlToClipboard(fragment, "plain \xD6\xD0"), S_OK);
        char expectedHeader[256];
        // The header lines take 97 bytes, and the fragment marker starts 14 bytes later at 111.
        // That marker's line ends at 134, then come the n bytes of the fragment and a line end, so
        // the end marker is at 136 + n; the 36 bytes of the footer bring the end to 172 + n. For
        // <B>x</B> with n = 8 that is 144 and 180. n counts bytes, not characters.
        snprintf(expectedHeader, sizeof expectedHeader, header.c_str(), static_cast<unsigned>(172 + n),
                 static_cast<unsigned>(136 + n));
        const std::string expected = expectedHeader + std::string(fragment) + "\r\n" + footer;
        EXPECT_EQ(ClipboardBytes(HtmlClipboardFormat()), expected) << fragment;
        EXPECT_EQ(expected.substr(97, 6), "<html>");
        EXPECT_EQ(expected.substr(111, 13), "<!--StartFrag");
        EXPECT_EQ(expected.substr(136 + n, 11), "<!--EndFrag");
        EXPECT_EQ(expected.size(), 172 + n);
        EXPECT_EQ(ClipboardBytes(CF_TEXT), "plain \xD6\xD0");
    }
    EXPECT_EQ(HtmlClipboardFormat(), ::RegisterClipboardFormatA("HTML Format"));
}

TEST(HtmlClipboard, FailsWhileAnotherWindowHoldsIt)
{
    HANDLE held = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> opened{false};
    // The clipboard is held by a window of another thread, so the copy in this thread meets a real
    // conflict. Opening, closing and destroying the window all stay in the holder thread, since a
    // window can be destroyed only by the thread that created it.
    std::thread holder([&] {
        HWND wnd = ::CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // Stored before held is signalled, so the main thread reads the final value after its
        // wait.
        opened = wnd != nullptr && ::OpenClipboard(wnd);
        ::SetEvent(held);
        if (opened) {
            ::WaitForSingleObject(done, 30000);
            ::CloseClipboard();
        }
        if (wnd != nullptr)
            ::DestroyWindow(wnd);
    });
    ASSERT_EQ(::WaitForSingleObject(held, 30000), WAIT_OBJECT_0);
    if (!opened) {
        // A holder that failed to open the clipboard does not wait for done, so it can be joined
        // without signalling it.
        holder.join();
        FAIL() << "the other window could not open the clipboard";
    }
    EXPECT_EQ(CopyHtmlToClipboard("<B>x</B>", "x"), E_FAIL);
    ::SetEvent(done);
    // Joining first makes sure that the holder has closed the clipboard before the second copy,
    // which is expected to succeed.
    holder.join();
    ::CloseHandle(held);
    ::CloseHandle(done);
    EXPECT_EQ(CopyHtmlToClipboard("<B>x</B>", "x"), S_OK);  // and it was closed on the way out
    EXPECT_EQ(ClipboardBytes(CF_TEXT), "x");
}

}  // namespace
