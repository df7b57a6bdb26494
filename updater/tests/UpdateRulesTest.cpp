// The rules of an update run: which program starts, which targets are allowed, the
// manifest's lines.
#include <gtest/gtest.h>
#include "updater/UpdateCommandLine.h"
#include "shared/market/UpdateManifest.h"
#include "shared/market/UpdatePaths.h"

TEST(UpdateRules, ProgramToStartTakesOnlyAPlainExeFromTheFirstArgument)
{
    // A leading - or / marks the program name. Whatever is not a plain .exe name, whether it has a
    // folder, a drive, another extension or nothing before the dot, falls back to Peltomark.exe.
    // The extension is matched without regard to case and the name is returned as typed.
    const struct { const char* cmd; const char* program; } cases[] = {
        {"", "Peltomark.exe"},
        {nullptr, "Peltomark.exe"},
        {"-", "Peltomark.exe"},
        {"/", "Peltomark.exe"},
        {"x /Other.exe", "Peltomark.exe"},   // only the first argument counts
        {"/Other.exe", "Other.exe"},
        {"-Other.EXE extra", "Other.EXE"},
        {"\"/Two Words.exe\"", "Two Words.exe"},
        {"/..\\evil.exe", "Peltomark.exe"},
        {"/sub\\Other.exe", "Peltomark.exe"},
        {"/C:Other.exe", "Peltomark.exe"},
        {"/Other.bat", "Peltomark.exe"},
        {"/.exe", "Peltomark.exe"},
        {"/行情.exe", "行情.exe"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(ProgramToStart(c.cmd), c.program) << (c.cmd ? c.cmd : "(null)");
}

TEST(UpdateRules, TargetsStayInsideTheInstallationFolder)
{
    // Both slashes separate folders. A colon is refused anywhere, which covers drives and streams
    // alike, and a trailing backslash is refused because no file name follows it.
    const struct { const char* path; bool safe; } cases[] = {
        {"d.cfg", true},
        {"Setting\\d.cfg", true},
        {"a/b/c.txt", true},
        {"", false},
        {"..\\x.cfg", false},
        {"Setting\\..\\..\\x.cfg", false},
        {"C:\\Windows\\x.dll", false},
        {"x.cfg:stream", false},
        {"\\\\server\\share\\x", false},
        {"\\x.cfg", false},
        {"Setting\\", false},
        {"a*.cfg", false},
        // The trail byte of this character is 0x5C, which is not a separator.
        {"\xB1\x5C.cfg", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeRelativeTarget(c.path), c.safe) << c.path;
}

// The first dot counts, not the last, so x.y.exe gives "y.exe". Without a dot the result is an
// empty string.
TEST(UpdateRules, ExtensionIsWhatFollowsTheFirstDot)
{
    EXPECT_STREQ(FirstDotExtension("A.DLL"), "DLL");
    EXPECT_STREQ(FirstDotExtension("x.y.exe"), "y.exe");
    EXPECT_STREQ(FirstDotExtension("noext"), "");
}

TEST(UpdateRules, ManifestLinesAreCheckedWhole)
{
    const std::string digest(64, 'a');
    // Returns the verdict together with the number of entries, so a case can also check what a
    // refused manifest leaves behind.
    auto parse = [](const std::string& text, CString& why) {
        UpdateManifest m;
        bool ok = m.Parse(ByteVector(text.begin(), text.end()), why);
        return std::make_pair(ok, m.Entries().size());
    };
    CString why;
    // Comment lines, blank lines, both kinds of line end and upper-case digests are accepted; two
    // of the four lines are entries.
    auto good = parse("# comment\r\nA.DLL\tA.DLL\t" + std::string(64, 'A') + "\r\n\r\nd.cfg\tSetting\\d.cfg\t" + digest + "\n", why);
    EXPECT_TRUE(good.first);
    EXPECT_EQ(good.second, 2u);
    const std::string bad[] = {
        "A.DLL\tA.DLL\n",                                  // no digest
        "A.DLL\tA.DLL\t" + std::string(63, 'a') + "\n",    // short digest
        "A.DLL\tA.DLL\t" + std::string(64, 'g') + "\n",    // not hexadecimal
        "A.DLL\t..\\A.DLL\t" + digest + "\n",              // leaves the folder
        "sub\\A.DLL\tA.DLL\t" + digest + "\n",             // a name with a folder
        "A.DLL\tA.DLL\t" + digest + "\na.dll\tA.DLL\t" + digest + "\n",  // listed twice
        "A.DLL\tA.DLL\t" + digest + "\textra\n",
    };
    for (const std::string& text : bad) {
        // A fresh string for each case, so a reason left by an earlier one cannot satisfy the
        // check below.
        CString reason;
        auto r = parse(text, reason);
        EXPECT_FALSE(r.first) << text;
        // In the duplicate case the first line is valid by itself, yet its entry must not survive:
        // a manifest is taken whole or not at all.
        EXPECT_EQ(r.second, 0u);
        EXPECT_FALSE(reason.IsEmpty());
    }
}
