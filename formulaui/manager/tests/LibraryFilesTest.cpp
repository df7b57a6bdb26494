// The library's block-file reader, the financial data reader and the character count.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/FormulaMessages.h"
#include "formula/engine/RecordBuffer.h"
#include "formulaui/manager/LibraryFiles.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/BlockFileReader.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockEntry.h"
#include "shared/market/tests/MarketFixture.h"
#include "shared/market/tests/MarketTempFolder.h"

namespace {

// Gives the four bytes of the value as they lie in memory. Windows is little-endian, so Word(888)
// is 78 03 00 00 and Word(165) is A5 00 00 00.
std::string Word(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), sizeof value); }
// A current-form block file is the mark followed by StockKey objects byte for byte, so these tests
// follow the layout of the struct itself.
std::string KeyBytes(MarketType type, const char* code) {
    const StockKey key = FixtureKey(type, code);
    return std::string(reinterpret_cast<const char*>(&key), sizeof key);
}
// An old-form member is 12 bytes with the six-character code at offset 2, here "zz600000zzzz". No
// terminator follows the code, so a reader that took more or fewer than six characters would show
// up in the codes.
std::string OldMember(const char* code) {
    std::string member(12, 'z');
    std::memcpy(&member[2], code, 6);
    return member;
}
std::vector<std::string> Texts(const CStringArray& array) {
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < array.GetSize(); ++i) texts.push_back(array[i].GetString());
    return texts;
}

// Gives each test its own program folder and freshly registered markets. The path helpers ask for
// the folders at the time of the call, so they are meant for use after SetUp has set the module
// folder.
class LibraryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a main window, names must come from the markets registered below.
        SetFormulaMainWindow(NULL);
        SetModuleFolder(temp_.Path().c_str());
        FreeAllMarkets();
        RegisterFixtureMarkets();
    }
    // Runs before temp_ is destroyed, so the module folder is reset while the temporary path still
    // exists.
    void TearDown() override {
        FreeAllMarkets();
        SetModuleFolder(nullptr);
    }
    std::string BlockPath(const char* name) const { return std::string(GetBlockFolder()) + name + ".blk"; }
    void WriteBlock(const char* name, const std::string& bytes) { MarketTempFolder::WriteBytes(BlockPath(name), bytes); }
    std::string FinancePath(const char* code) const {
        return std::string(GetFolderPath(kFolderFinancialData)) + code + ".dat";
    }
    // A zero-filled record with only the code and the number set. The number is unsigned so that a
    // test can store values above the signed range. The code must have at least six characters,
    // because six are copied.
    static std::string Record(const char* code, uint32_t number) {
        std::string record(kFinanceRecordSize, '\0');
        std::memcpy(&record[0], code, 6);
        std::memcpy(&record[kRecordDateOffset], &number, 4);
        return record;
    }
    static std::string ReadRunLog() { return MarketTempFolder::ReadBytes(std::string(GetRunLogPath())); }
    MarketTempFolder temp_;
};

TEST_F(LibraryFiles, BlockFilesAsOneTable) {
    const std::string pufa = KeyBytes(0x1101, "600000");
    const std::string shenfa = KeyBytes(0x1201, "000001");
    const std::string unknown = KeyBytes(0x1101, "699999");
    const StockKey pufaKey = FixtureKey(0x1101, "600000");
    // The same code under another market: finding a key needs both parts to match.
    const StockKey otherWord = FixtureKey(0x1201, "600000");
    using Strings = std::vector<std::string>;
    const struct {
        const char* what;
        std::string bytes;
        bool find;
        const StockKey* key;
        int result;
        // The two lists can differ in length: a member without a stock entry gives a code but no
        // name.
        Strings names, codes;
        std::string after;  // the file afterwards; empty: unchanged
    } cases[] = {
        {"mark only", Word(888), false, nullptr, 0, {}, {}, ""},
        {"a 5-byte trailing part ignored", Word(888) + pufa + shenfa + "12345", false, nullptr, 2, {"浦发银行", "深发展A"}, {"600000", "000001"}, ""},
        {"an unknown key reaches the codes only", Word(888) + unknown + pufa, false, nullptr, 2, {"浦发银行"}, {"699999", "600000"}, ""},
        {"find with the key twice", Word(888) + shenfa + pufa + pufa, true, &pufaKey, 1, {}, {}, ""},
        {"find: another market word", Word(888) + pufa, true, &otherWord, 0, {}, {}, ""},
        {"find without a key", Word(888) + pufa, true, nullptr, 0, {}, {}, ""},
        {"another mark", Word(887) + pufa, false, nullptr, 0, {}, {}, ""},
        {"old form, every code known: converted", Word(165) + OldMember("600000") + OldMember("000001") + "xyz", false, nullptr, 2,
         {"浦发银行", "深发展A"}, {"600000", "000001"}, Word(888) + pufa + shenfa},
        {"old form with an unknown code: left as it is", Word(165) + OldMember("600000") + OldMember("699999"), false, nullptr, 2,
         {"浦发银行"}, {"600000", "699999"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes the file anew, so a conversion in one case can't leak into the next.
        WriteBlock("b", c.bytes);
        CPtrArray entries;
        CStringArray names, codes;
        // The blanks around the name are intended: " b " must open b.blk.
        EXPECT_EQ(c.result, ReadBlockFileEx(&entries, " b ", c.find, c.key, &names, &codes));
        EXPECT_EQ(c.names, Texts(names));
        EXPECT_EQ(c.codes, Texts(codes));
        // Entries run parallel to the names, not to the codes, so an unknown member leaves no null
        // pointer among them.
        EXPECT_EQ(static_cast<INT_PTR>(c.names.size()), entries.GetSize());
        for (INT_PTR i = 0; i < entries.GetSize(); ++i)
            EXPECT_EQ(c.names[static_cast<size_t>(i)], static_cast<StockEntry*>(entries[i])->GetName().GetString());
        // Compares the whole file. In the conversion case 31 old bytes (mark, two members, "xyz")
        // become the new mark and two keys, and the trailing part is dropped.
        EXPECT_EQ(c.after.empty() ? c.bytes : c.after, MarketTempFolder::ReadBytes(BlockPath("b")));
    }
    // Without codes an unknown member is not counted.
    WriteBlock("b", Word(888) + unknown + pufa);
    // The same bytes give 2 in the table above, where a codes array takes the unknown code.
    EXPECT_EQ(1, ReadBlockFileEx(nullptr, "b", false, nullptr, nullptr, nullptr));
}

TEST_F(LibraryFiles, BlockNamesThatAreNoPlainNamesReadNothingAndReadOnlyFilesAreRead) {
    const std::string file = Word(888) + KeyBytes(0x1101, "600000");
    // A file beside the block folder that a name with a path would reach.
    MarketTempFolder::WriteBytes(temp_.Path() + "outside.blk", file);
    // The first two names would reach the file just written if they were simply appended to the
    // block folder. The blank name must count as empty once trimmed.
    for (const char* name : {"..\\outside", "../outside", "c:outside", "", "   ", "a\\b"}) {
        CStringArray codes;
        EXPECT_EQ(0, ReadBlockFileEx(nullptr, name, false, nullptr, nullptr, &codes)) << name;
        EXPECT_EQ(0, codes.GetSize()) << name;
    }
    EXPECT_EQ(0, ReadBlockFileEx(nullptr, nullptr, false, nullptr, nullptr, nullptr));
    WriteBlock("ro", file);
    // Reading a current-form file must not ask for write access, or this open would fail. The
    // attribute is set back at the end because Windows refuses to delete a read-only file.
    ASSERT_TRUE(::SetFileAttributesA(BlockPath("ro").c_str(), FILE_ATTRIBUTE_READONLY));
    CStringArray codes;
    EXPECT_EQ(1, ReadBlockFileEx(nullptr, "ro", false, nullptr, nullptr, &codes));
    ::SetFileAttributesA(BlockPath("ro").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The main window's answers: service 19 answers the default entry for an unknown key, and
// 65537 looks a bare code up in every market.
StockEntry* g_defaultEntry = nullptr;
int g_services19 = 0, g_servicesByCode = 0;
// Stands in for the main window and counts which service was asked. Neither branch reports a miss
// as null: the caller gets g_defaultEntry and has to recognise it.
LRESULT CALLBACK StockMain(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == g_msgCompileData && wp == 19) {
        ++g_services19;
        StockEntry* entry = FindStock(reinterpret_cast<const StockKey*>(lp), false);
        return reinterpret_cast<LRESULT>(entry != nullptr ? entry : g_defaultEntry);
    }
    if (m == g_msgCompileData && wp == kServiceFindByCode) {
        ++g_servicesByCode;
        StockKey key = {};
        // For this service lp is the address of a character pointer, not the text itself. The key
        // around the code stays zeroed, so its market is 0.
        key.SetCode(*reinterpret_cast<const char* const*>(lp));
        StockEntry* entry = FindStock(&key, false);
        return reinterpret_cast<LRESULT>(entry != nullptr ? entry : g_defaultEntry);
    }
    return ::DefWindowProcA(w, m, wp, lp);
}

// Two members with a market go to service 19 and the one with market 0 goes to the lookup by code.
// 699999 is answered with the default entry, so it adds a code but no name: three codes, two
// names.
TEST_F(LibraryFiles, WhileTheMainWindowAnswersItsTablesAreAskedAndItsDefaultEntryCountsAsNone) {
    StockEntry fallback;
    fallback.key = FixtureKey(0x1100, "1A0001");
    g_defaultEntry = &fallback;
    g_services19 = g_servicesByCode = 0;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &StockMain;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "LibraryFilesMain";
    ::RegisterClassA(&wc);
    // Created without WS_VISIBLE, so nothing appears on the screen.
    HWND main = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, wc.hInstance, nullptr);
    SetFormulaMainWindow(main);
    WriteBlock("m", Word(888) + KeyBytes(0x1101, "600000") + KeyBytes(0x1101, "699999") + KeyBytes(0, "000001"));
    CStringArray names, codes;
    EXPECT_EQ(3, ReadBlockFileEx(nullptr, "m", false, nullptr, &names, &codes));
    EXPECT_EQ((std::vector<std::string>{"浦发银行", "深发展A"}), Texts(names));
    EXPECT_EQ((std::vector<std::string>{"600000", "699999", "000001"}), Texts(codes));
    EXPECT_EQ(2, g_services19);
    EXPECT_EQ(1, g_servicesByCode) << "the market-0 key by its code";
    // Cleared before the window is destroyed, so no later lookup is sent to a dead handle.
    SetFormulaMainWindow(NULL);
    ::DestroyWindow(main);
}

TEST_F(LibraryFiles, SeededRandomBlockAndFinanceFilesNeitherTrapNorGetWritten) {
    // The fixed seed lets a failing round be repeated with the same build.
    std::mt19937 random(20261229);
    const StockKey key = FixtureKey(0x1101, "600000");
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(random() % 64, '\0');
        for (char& b : bytes) b = static_cast<char>(random());
        // Random bytes would hardly ever form a valid mark, so about half of the files with room
        // for one get 888 or 165. The rest test the refusal of other marks.
        if (bytes.size() >= 4 && random() % 2) std::memcpy(&bytes[0], random() % 2 ? "\x78\x03\0\0" : "\xA5\0\0\0", 4);
        WriteBlock("r", bytes);
        CPtrArray entries;
        CStringArray names, codes;
        const int count = ReadBlockFileEx(&entries, "r", false, nullptr, &names, &codes);
        ASSERT_GE(count, 0);
        // At most one member per 8 bytes: a 63-byte file may yield 7.
        ASSERT_LE(count, static_cast<int>(bytes.size() / 8));
        ASSERT_LE(ReadBlockFileEx(nullptr, "r", true, &key, nullptr, nullptr), 1);
        const std::string after = MarketTempFolder::ReadBytes(BlockPath("r"));
        // Only an old-form file whose codes all resolve is rewritten, into the current form.
        if (after != bytes) {
            ASSERT_TRUE(bytes.size() >= 4 && bytes[0] == '\xA5' && bytes[1] == '\0') << i;
            ASSERT_EQ(Word(888), after.substr(0, 4));
        }

        // Zero to three whole records, and in about a third of the rounds up to 485 extra bytes.
        // This yields empty, whole and broken files.
        std::string finance((random() % 4) * kFinanceRecordSize + (random() % 3 == 0 ? random() % 486 : 0), '\0');
        for (char& b : finance) b = static_cast<char>(random());
        MarketTempFolder::WriteBytes(FinancePath("600000"), finance);
        RecordBuffer block;
        const int read = ReadFinanceDataFile("600000", &block);
        ASSERT_EQ(!finance.empty() && finance.size() % kFinanceRecordSize == 0 ? 1 : 0, read) << i;
        ASSERT_EQ(read ? finance.size() : 0u, block.Bytes().size());
        // Sorting happens in the block only; the file keeps its order.
        ASSERT_EQ(finance, MarketTempFolder::ReadBytes(FinancePath("600000")));
    }
}

TEST_F(LibraryFiles, FinanceFilesAreReadWholeSortedAndThe003CodesFromTheir600File) {
    EXPECT_EQ(std::string(GetFolderPath(kFolderFinancialData)) + "600001.dat", std::string(GetFinanceFilePath("600001")));
    EXPECT_TRUE(GetFinanceFilePath("..\\a.b").IsEmpty());
    // Stored out of order on purpose. The last number would be negative as a signed value and sort
    // first; compared as unsigned it must come last.
    MarketTempFolder::WriteBytes(FinancePath("600001"),
                                 Record("600001", 20240301) + Record("600001", 20230101) + Record("600001", 0x80000000u));
    RecordBuffer block;
    // There is no 003001.dat here: the leading 003 is exchanged for 600, so 600001.dat is read.
    ASSERT_EQ(1, ReadFinanceDataFile("003001", &block));
    ASSERT_EQ(3, block.Count());
    EXPECT_EQ(20230101, block.DateOf(0));
    EXPECT_EQ(20240301, block.DateOf(1));
    uint32_t last = 0;
    std::memcpy(&last, block.Record(2) + kRecordDateOffset, 4);
    EXPECT_EQ(0x80000000u, last) << "the number is unsigned";

    // One byte too many makes the size no multiple of the record size, which refuses the whole
    // file. The block still holds the three records read above, so the count of 0 shows that a
    // refused read also empties it.
    MarketTempFolder::WriteBytes(FinancePath("600002"), Record("600002", 1) + "x");
    EXPECT_EQ(0, ReadFinanceDataFile("600002", &block));
    EXPECT_EQ(0, block.Count()) << "the block's data was freed";
    EXPECT_EQ(0, ReadFinanceDataFile("600009", &block)) << "missing";
    EXPECT_EQ(0, ReadFinanceDataFile("..\\..", &block));
    EXPECT_EQ(0, ReadFinanceDataFile(nullptr, &block));
    EXPECT_EQ(0, ReadFinanceDataFile("600001", nullptr));
}

TEST_F(LibraryFiles, AFailedFinanceReadWritesTheRunLogLine) {
    MarketTempFolder::WriteBytes(FinancePath("600003"), Record("600003", 1));
    // Share mode 0 denies every other open while the handle lives, so the read fails with Windows
    // error 32, a sharing violation. That is the number expected in the log line.
    HANDLE locked = ::CreateFileA(FinancePath("600003").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked);
    RecordBuffer block;
    EXPECT_EQ(0, ReadFinanceDataFile("600003", &block));
    ::CloseHandle(locked);
    const std::string log = ReadRunLog();
    EXPECT_NE(std::string::npos, log.find("ReDadov")) << log;
    EXPECT_NE(std::string::npos, log.find("FinanceStatmentFile")) << log;
    EXPECT_NE(std::string::npos, log.find("File:" + FinancePath("600003") + ", cause:11, Oserror:32")) << log;
}

TEST(LibraryText, CountMbcsCharactersTakesALeadByteWithItsTrailByte) {
    // A and B count one each, and the pair B0 A1 counts as one character.
    EXPECT_EQ(3, CountMbcsCharacters("AB\xB0\xA1"));
    EXPECT_EQ(0, CountMbcsCharacters(nullptr));
    EXPECT_EQ(0, CountMbcsCharacters(""));
    EXPECT_EQ(2, CountMbcsCharacters("A\xB0")) << "a lead byte at the end counts alone";
    EXPECT_EQ(2, CountMbcsCharacters("\xD6\xD0\xCE\xC4"));
}

}  // namespace
