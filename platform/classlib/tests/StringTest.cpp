// CString over GBK bytes: cuts, trims, searches and case changes that respect double-byte
// characters; formatting; the writable buffer.
#include "platform/classlib/String.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

// "乗" is 0x81 0x5C and "丂" is 0x81 0x40: GBK characters whose second byte is an ASCII
// character ('\\' and '@'). "丏" is 0x81 0x61 ('a').
const char kBackslashTrail[] = "\x81\x5C";
const char kATrail[] = "\x81\x61";

TEST(StringTest, BasicsAndComparisons)
{
    CString s("abc");
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_FALSE(s.IsEmpty());
    EXPECT_EQ(s[1], 'b');
    // An index past the end reads as the ending zero.
    EXPECT_EQ(s.GetAt(5), '\0');
    s.SetAt(0, 'x');
    EXPECT_STREQ(s, "xbc");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_STREQ(s, "");
    // The cast picks the constructor that takes a pointer; null gives an empty string.
    EXPECT_STREQ(CString((LPCSTR) nullptr), "");
    EXPECT_STREQ(CString('-', 3), "---");
    EXPECT_STREQ(CString("abcdef", 2), "ab");

    CString a("abc"), b("ABD");
    EXPECT_LT(a.Compare("abd"), 0);
    EXPECT_GT(a.Compare("ABC"), 0);
    EXPECT_LT(a.CompareNoCase(b), 0);
    EXPECT_EQ(a.CompareNoCase("ABC"), 0);
    EXPECT_EQ(CString("中a").CompareNoCase("中A"), 0);
    EXPECT_NE(CString(kATrail).CompareNoCase("\x81\x41"), 0);  // a trail byte is no letter
    EXPECT_GT(CString("\xB0\xA1").Compare("a"), 0);           // bytes compare unsigned
    EXPECT_TRUE(a == "abc");
    EXPECT_TRUE("abc" == a);
    EXPECT_TRUE(a != b);
    // Case counts here: 'A' is 0x41 and 'a' is 0x61, so "ABD" comes before "abc".
    EXPECT_TRUE(b < a);
    EXPECT_TRUE(a > "ab");
    EXPECT_EQ(CString("b").Collate("a") > 0, true);

    CString sum = a + "-" + b + '!';
    EXPECT_STREQ(sum, "abc-ABD!");
    sum += sum;  // appending itself
    EXPECT_STREQ(sum, "abc-ABD!abc-ABD!");
    EXPECT_STREQ('<' + a, "<abc");
}

TEST(StringTest, EqualityComparesEveryByteOfTwoStrings)
{
    // The length is passed because a constructor given the pointer alone would have to stop at the
    // inner zero. A comparison that stopped there would find all three equal to "x".
    const CString a("x\0y", 3), b("x\0z", 3), c("x\0y", 3);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(a == c);
    EXPECT_FALSE(a == CString("x"));
}

TEST(StringTest, CutsNeverSplitADoubleByteCharacter)
{
    const CString s("中文abc");  // bytes: 中 0-1, 文 2-3, a b c
    // A cut is measured in bytes and then moved to a character boundary. An end inside a character
    // drops it: Left(3) keeps 中 only. A start inside one moves on: Mid(1) begins at byte 2. The
    // end counts from the start as asked, so Mid(1, 3) ends at byte 4 and gives 文. A negative
    // start becomes 0 before the count is applied. Right(4) would start at byte 3, inside 文, and
    // so begins at 4.
    struct {
        CString got;
        const char* expected;
    } cases[] = {
        {s.Left(1), ""},        {s.Left(2), "中"},   {s.Left(3), "中"},     {s.Left(100), "中文abc"},
        {s.Mid(1), "文abc"},   {s.Mid(2), "文abc"}, {s.Mid(1, 3), "文"},  {s.Mid(3, 2), "a"},
        {s.Mid(-4, 2), "中"},  {s.Mid(9), ""},      {s.Mid(2, -1), ""},   {s.Right(4), "abc"},
        {s.Right(5), "文abc"}, {s.Right(0), ""},    {s.Right(99), "中文abc"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.got, c.expected);
}

TEST(StringTest, TrimsTakeWholeCharactersOnly)
{
    CString s(" \t中文 \r\n");
    s.Trim();
    EXPECT_STREQ(s, "中文");

    // The second byte of "乗" is '\\' and of "丏" is 'a': neither may be trimmed away.
    CString t = CString("x") + kBackslashTrail;
    t.TrimRight('\\');
    EXPECT_STREQ(t, CString("x") + kBackslashTrail);
    // The bytes are 81 61 61 61. Only the last two are letters, so a trim that looked at bytes
    // from the end would take one too many and leave a lone lead byte.
    CString u = CString(kATrail) + "aa";
    u.TrimRight("a");
    EXPECT_STREQ(u, kATrail);
    // The string starts with the lead byte 0x81, so there is nothing to trim on the left.
    u.TrimLeft("\x61");
    EXPECT_STREQ(u, kATrail);

    // A double-byte character in the set is trimmed whole.
    CString w("　　标题　");
    w.Trim("　");
    EXPECT_STREQ(w, "标题");
    CString x("--中--");
    x.TrimLeft('-');
    EXPECT_STREQ(x, "中--");
    x.TrimRight('-');
    EXPECT_STREQ(x, "中");
    CString blank("   ");
    // A string of blanks only trims to empty, and the call returns a string that can be used
    // directly.
    EXPECT_STREQ(blank.TrimRight(), "");
}

TEST(StringTest, SearchesStartOnCharacterBoundaries)
{
    CString s = CString("x") + kATrail + "a\\" + kBackslashTrail;  // x 丏 a \ 乗
    EXPECT_EQ(s.Find('a'), 3);
    EXPECT_EQ(s.Find('a', 2), 3);   // a start inside a character moves to the next one
    EXPECT_EQ(s.Find('\\'), 4);
    // The last byte, at 6, equals '\\' but is the second half of 乗, so the backslash at 4 is the
    // answer.
    EXPECT_EQ(s.ReverseFind('\\'), 4);
    EXPECT_EQ(s.Find("a\\"), 3);
    EXPECT_EQ(s.Find(kBackslashTrail), 5);
    EXPECT_EQ(s.Find("zz"), -1);
    EXPECT_EQ(s.Find('x', 99), -1);
    // The earliest match in the string counts, not the order of the set: 'a' at 3 comes before
    // '\\' at 4.
    EXPECT_EQ(s.FindOneOf("\\a"), 3);
    // The set holds one double-byte character, so its second byte does not match the plain
    // backslash at 4.
    EXPECT_EQ(s.FindOneOf(kBackslashTrail), 5);
    EXPECT_EQ(CString("abc").FindOneOf("xyz"), -1);
    EXPECT_STREQ(CString("123abc").SpanIncluding("0123456789"), "123");
    EXPECT_STREQ(CString("中文,x").SpanExcluding(","), "中文");
}

TEST(StringTest, CaseChangesTouchAsciiLettersOnly)
{
    // Raising the trail byte 0x61 to 0x41 would turn 丏 into another character.
    CString s = CString("ab") + kATrail + "中Z";
    s.MakeUpper();
    EXPECT_STREQ(s, CString("AB") + kATrail + "中Z");
    s.MakeLower();
    EXPECT_STREQ(s, CString("ab") + kATrail + "中z");
    CString r("ab中");
    // The order of characters is reversed, but the two bytes of 中 keep theirs.
    EXPECT_STREQ(r.MakeReverse(), "中ba");
}

TEST(StringTest, ReplaceRemoveInsertDelete)
{
    CString s = CString("a") + kATrail + "a";
    // Two matches, not three: the 0x61 inside 丏 is left alone.
    EXPECT_EQ(s.Replace('a', 'b'), 2);
    EXPECT_STREQ(s, CString("b") + kATrail + "b");
    EXPECT_EQ(s.Remove('b'), 2);
    EXPECT_STREQ(s, kATrail);

    CString t("one,two,,three");
    // Each one-byte comma becomes a two-byte character, so the text grows while it is replaced.
    EXPECT_EQ(t.Replace(",", "；"), 3);
    EXPECT_STREQ(t, "one；two；；three");
    EXPECT_EQ(t.Replace("；；", ""), 1);
    EXPECT_STREQ(t, "one；twothree");
    // An empty search text matches nothing and leaves the string as it is.
    EXPECT_EQ(t.Replace("", "x"), 0);
    EXPECT_EQ(CString(kATrail).Replace("a", "b"), 0);

    CString u("abc");
    // Insert returns the new length in bytes: 3 + 2 = 5.
    EXPECT_EQ(u.Insert(1, "中"), 5);
    EXPECT_STREQ(u, "a中bc");
    // An index past the end appends.
    EXPECT_EQ(u.Insert(99, '!'), 6);
    EXPECT_STREQ(u, "a中bc!");
    // The count is in bytes as well, so 2 removes the one character 中.
    EXPECT_EQ(u.Delete(1, 2), 4);
    EXPECT_STREQ(u, "abc!");
    // A count that runs past the end is cut to what is there: "c!" goes and 2 bytes stay.
    EXPECT_EQ(u.Delete(2, 99), 2);
    EXPECT_STREQ(u, "ab");
    EXPECT_EQ(u.Delete(5), 2);
}

TEST(StringTest, FormatWritesAnyLength)
{
    CString s;
    s.Format("%d-%s-%.2f-%05X-%c", 42, "中", 1.5, 0xBEEF, 'q');
    EXPECT_STREQ(s, "42-中-1.50-0BEEF-q");
    // The argument points into the string being written, so the old text must stay readable until
    // the result is complete.
    s.Format("[%s]", (LPCSTR)s);  // its own text as an argument
    EXPECT_STREQ(s, "[42-中-1.50-0BEEF-q]");
    std::string big(5000, 'z');
    s.Format("%s%lld", big.c_str(), -12345678901LL);
    // -12345678901 takes 12 characters, the sign and 11 digits.
    EXPECT_EQ(s.GetLength(), 5000 + 12);
    s.AppendFormat("%u", 7u);
    EXPECT_EQ(s.Right(3), CString("017"));
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(StringTest, BufferIsWrittenAndReleased)
{
    CString s("ab");
    char* p = s.GetBuffer(10);
    EXPECT_STREQ(p, "ab");
    // Ten characters and the ending zero, so GetBuffer(10) must leave room for 11 bytes.
    std::strcpy(p, "0123456789");
    // Without a length, the new one is measured up to the ending zero; the string does not know
    // what was written through the pointer.
    s.ReleaseBuffer();
    EXPECT_EQ(s.GetLength(), 10);
    s.GetBuffer(0);
    // A given length cuts the text there.
    s.ReleaseBuffer(4);
    EXPECT_STREQ(s, "0123");

    CString t;
    char* q = t.GetBufferSetLength(3);
    q[0] = 'x';
    q[1] = 'y';
    q[2] = 'z';
    t.ReleaseBuffer(3);
    EXPECT_STREQ(t, "xyz");
    EXPECT_STREQ(t.GetBuffer(), "xyz");
    t.ReleaseBuffer(-1);
    EXPECT_EQ(t.GetLength(), 3);

    // A copy taken before writing keeps the old text.
    CString orig("keep");
    CString copy = orig;
    // Asking for the writable buffer must give this string a text of its own, whatever the two
    // shared before.
    copy.GetBuffer(0)[0] = 'K';
    copy.ReleaseBuffer();
    EXPECT_STREQ(orig, "keep");
    EXPECT_STREQ(copy, "Keep");
}

TEST(StringTest, LoadsStringResources)
{
    CString s;
    EXPECT_TRUE(s.LoadString(29101));
    EXPECT_STREQ(s, "行情数据");
    // MAKEINTRESOURCE makes a pointer whose value is just the id; the constructor must load the
    // resource instead of reading from that address.
    EXPECT_STREQ(CString(MAKEINTRESOURCEA(29101)), "行情数据");
    // The unsigned first argument picks the overload that takes its format from the string table.
    s.Format(29102U, 3);
    EXPECT_STREQ(s, "3只股票");
    // A failed load also clears the text left from the call before.
    EXPECT_FALSE(s.LoadString(29999));
    EXPECT_TRUE(s.IsEmpty());
}

}  // namespace
