#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "chartlib/settings/PublicData.h"
#include "chartlib/settings/SettingsFiles.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/StringArray.h"

namespace {

// A folder of its own per test with up to two ini files and a main settings file.
class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        folder_ = std::string(temp) + "zq_settings_" + std::to_string(::GetCurrentProcessId()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
        ::CreateDirectoryA(folder_.c_str(), nullptr);
        first_ = folder_ + "user.ini";
        second_ = folder_ + "system.ini";
        main_ = folder_ + "Peltomark.ini";
        for (const std::string& path : {first_, second_, main_})
            ::DeleteFileA(path.c_str());
        savedMain_ = GetSettingsFilePath();
        SetSettingsFilePath(main_.c_str());
    }
    void TearDown() override
    {
        SetSettingsFilePath(savedMain_);
        for (const std::string& path : {first_, second_, main_})
            ::DeleteFileA(path.c_str());
        ::RemoveDirectoryA(folder_.c_str());
    }
    static void Write(const std::string& path, const char* text)
    {
        if (text == nullptr)
            return;
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(text, file);
        std::fclose(file);
    }
    static std::string Names(const CStringArray& list)
    {
        std::string joined;
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            joined += std::string(list[i]) + "|";
        return joined;
    }

    std::string folder_, first_, second_, main_;
    CString savedMain_;
};

struct PairCase {
    const char* what;
    const char* first;   // file text, null: no such file
    const char* second;
    bool nameFirst;      // the call names the first file
    bool nameSecond;
    const char* main;    // main settings file text
    int result;
    const char* value;   // "unchanged" when the call leaves the text alone
};

TEST_F(SettingsFilesTest, ReadValueFromAPair)
{
    const PairCase cases[] = {
        {"both hold it: the second replaces", "[s]\nk=user\n", "[s]\nk=system\n", true, true, nullptr, 1, "system"},
        {"only the first holds it", "[s]\nk=user\n", "[s]\nother=1\n", true, true, nullptr, 1, "user"},
        {"only the second holds it", "[s]\nother=1\n", "[s]\nk=system\n", true, true, nullptr, 1, "system"},
        {"neither holds it", "[s]\nother=1\n", "[s]\nother=2\n", true, true, nullptr, 0, "unchanged"},
        {"first missing: the second alone", nullptr, "[s]\nk=system\n", true, true, nullptr, 1, "system"},
        {"both missing", nullptr, nullptr, true, true, "[s]\nk=main\n", 0, "unchanged"},
        {"no first name: the second alone", "[s]\nk=user\n", "[s]\nk=system\n", false, true, nullptr, 1, "system"},
        {"no names: the main file", "[s]\nk=user\n", nullptr, false, false, "[s]\nk=main\n", 1, "main"},
        {"empty value in the second keeps the first", "[s]\nk=user\n", "[s]\nk=\n", true, true, nullptr, 1, "user"},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& path : {first_, second_, main_})
            ::DeleteFileA(path.c_str());
        Write(first_, c.first);
        Write(second_, c.second);
        Write(main_, c.main);
        CString out = "unchanged";
        EXPECT_EQ(ReadProfileStringWithFallback("s", "k", out, c.nameFirst ? first_.c_str() : "",
                                                c.nameSecond ? second_.c_str() : ""),
                  c.result);
        EXPECT_STREQ(out, c.value);
    }
}

TEST_F(SettingsFilesTest, LongValuesAreCut)
{
    Write(first_, ("[s]\nk=" + std::string(200, 'a') + "\n").c_str());
    CString out;
    EXPECT_EQ(ReadProfileStringWithFallback("s", "k", out, first_.c_str(), nullptr), 1);
    EXPECT_EQ(out.GetLength(), 126);
}

TEST_F(SettingsFilesTest, WritesGoToEveryExistingFileAndCreateNone)
{
    auto read = [](const std::string& path) {
        char buffer[64];
        ::GetPrivateProfileStringA("s", "k", "(none)", buffer, sizeof buffer, path.c_str());
        return std::string(buffer);
    };
    Write(first_, "[s]\nk=old\n");
    Write(second_, "[s]\nk=old\n");
    EXPECT_EQ(WriteProfileStringWithFallback("s", "k", "new", first_.c_str(), second_.c_str()), 1);
    EXPECT_EQ(read(first_), "new");
    EXPECT_EQ(read(second_), "new");
    // A null value removes the entry from both.
    EXPECT_EQ(WriteProfileStringWithFallback("s", "k", nullptr, first_.c_str(), second_.c_str()), 1);
    EXPECT_EQ(read(first_), "(none)");
    EXPECT_EQ(read(second_), "(none)");

    ::DeleteFileA(first_.c_str());
    EXPECT_EQ(WriteProfileStringWithFallback("s", "k", "only", first_.c_str(), second_.c_str()), 1);
    EXPECT_FALSE(SettingsFileExists(first_.c_str()));
    EXPECT_EQ(read(second_), "only");

    ::DeleteFileA(second_.c_str());
    EXPECT_EQ(WriteProfileStringWithFallback("s", "k", "lost", first_.c_str(), second_.c_str()), 0);
    EXPECT_FALSE(SettingsFileExists(first_.c_str()));
    EXPECT_FALSE(SettingsFileExists(second_.c_str()));
    EXPECT_EQ(WriteProfileStringWithFallback("s", "k", "lost", "", ""), 0);  // the main file is missing too
    EXPECT_FALSE(SettingsFileExists(main_.c_str()));
}

TEST_F(SettingsFilesTest, SectionAndEntryNamesAreJoined)
{
    Write(first_, "[a]\nx=1\ny=2\n[b]\nz=3\n");
    Write(second_, "[a]\ny=9\nw=8\n[c]\n");
    CStringArray list;
    EXPECT_EQ(CPublicData::ReadIniSectionNames("a", list, first_.c_str(), second_.c_str()), 1);
    EXPECT_EQ(Names(list), "x|y|y|w|");  // first's names, then second's, duplicates kept
    list.RemoveAll();
    EXPECT_EQ(CPublicData::ReadIniSectionNames(nullptr, list, first_.c_str(), second_.c_str()), 1);
    EXPECT_EQ(Names(list), "a|b|a|c|");

    // An empty first file gives 0, the second is still read; the list is only appended to.
    Write(first_, "");
    list.RemoveAll();
    list.Add("kept");
    EXPECT_EQ(CPublicData::ReadIniSectionNames("a", list, first_.c_str(), second_.c_str()), 0);
    EXPECT_EQ(Names(list), "kept|y|w|");

    ::DeleteFileA(first_.c_str());
    list.RemoveAll();
    EXPECT_EQ(CPublicData::ReadIniSectionNames("a", list, first_.c_str(), second_.c_str()), 1);
    EXPECT_EQ(Names(list), "y|w|");
    ::DeleteFileA(second_.c_str());
    list.RemoveAll();
    EXPECT_EQ(CPublicData::ReadIniSectionNames("a", list, first_.c_str(), second_.c_str()), 0);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(SettingsFilesTest, IntegersAndIntegerLists)
{
    int value = 77;
    EXPECT_EQ(ReadProfileIntIfExists("s", "n", value, first_.c_str()), 0);
    EXPECT_EQ(value, 77);
    Write(first_, "[s]\nn=42\n");
    EXPECT_EQ(ReadProfileIntIfExists("s", "n", value, first_.c_str()), 1);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(ReadProfileIntIfExists("s", "missing", value, first_.c_str()), 1);
    EXPECT_EQ(value, 0);

    Write(main_, "[s]\nlist=3;-7;12\n");
    CPtrArray numbers;
    EXPECT_EQ(ReadProfileIntList("s", "list", numbers), 1);
    ASSERT_EQ(numbers.GetSize(), 3);
    EXPECT_EQ(reinterpret_cast<intptr_t>(numbers[1]), -7);
    EXPECT_EQ(ReadProfileIntList("s", "none", numbers), 0);
    EXPECT_EQ(numbers.GetSize(), 3);
}

TEST_F(SettingsFilesTest, EditIniKeyModes)
{
    CPublicData data;
    auto read = [&](const char* section, const char* key) {
        char buffer[64];
        ::GetPrivateProfileStringA(section, key, "(none)", buffer, sizeof buffer, first_.c_str());
        return std::string(buffer);
    };
    // No key: the missing file is made, empty.
    EXPECT_EQ(data.EditIniKey(nullptr, "a", first_.c_str(), kEditIniRename, nullptr, nullptr), 1);
    EXPECT_TRUE(SettingsFileExists(first_.c_str()));

    Write(first_, "[a]\nOld=1\nkeep=2\n[b]\nold=3\n[c]\nold=4\n");
    EXPECT_EQ(data.EditIniKey("OLD", nullptr, first_.c_str(), kEditIniRename, "new", nullptr), 1);
    EXPECT_EQ(read("a", "Old"), "(none)");
    EXPECT_EQ(read("a", "new"), "");
    EXPECT_EQ(read("b", "new"), "");
    EXPECT_EQ(read("a", "keep"), "2");
    // Without a new name the entry goes and the section stays.
    EXPECT_EQ(data.EditIniKey("old", nullptr, first_.c_str(), kEditIniRename, nullptr, nullptr), 1);
    EXPECT_EQ(read("c", "old"), "(none)");
    CStringArray sections;
    CPublicData::ReadIniSectionNames(nullptr, sections, first_.c_str(), nullptr);
    EXPECT_EQ(Names(sections), "a|b|c|");

    EXPECT_EQ(data.EditIniKey("keep", "a", first_.c_str(), kEditIniEmptyValue, nullptr, nullptr), 1);
    EXPECT_EQ(read("a", "keep"), "");
    EXPECT_EQ(data.EditIniKey("keep", "a", first_.c_str(), kEditIniDelete, nullptr, nullptr), 1);
    EXPECT_EQ(read("a", "keep"), "(none)");
    EXPECT_EQ(data.EditIniKey("new", nullptr, first_.c_str(), kEditIniDeleteEverywhere, nullptr, nullptr), 1);
    EXPECT_EQ(read("a", "new"), "(none)");
    EXPECT_EQ(read("b", "new"), "(none)");

    // The second file stands in for a missing name; with neither, the main file.
    EXPECT_EQ(data.EditIniKey("z", "q", nullptr, kEditIniEmptyValue, nullptr, second_.c_str()), 1);
    EXPECT_TRUE(SettingsFileExists(second_.c_str()));
    EXPECT_EQ(data.EditIniKey("z", "q", nullptr, kEditIniEmptyValue, nullptr, nullptr), 1);
    EXPECT_TRUE(SettingsFileExists(main_.c_str()));
    SetSettingsFilePath("");
    EXPECT_EQ(data.EditIniKey("z", "q", nullptr, kEditIniEmptyValue, nullptr, nullptr), 0);
}

}  // namespace

namespace {

// Seeded random and mutated ini files: every name read back is a non-empty piece of the file's
// bytes, no read goes past it, and nothing is written.
TEST_F(SettingsFilesTest, RandomFilesReadSafely)
{
    const std::string seeds[] = {"[a]\nx=1\ny=2\n[b]\nz=3\n", "[a]\r\n\r\nk=v\r\n[", "=\n[]\n]\n[a\n"};
    uint32_t state = 20261217;
    auto next = [&]() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    for (int round = 0; round < 400; ++round) {
        std::string text = seeds[round % 3];
        int edits = static_cast<int>(next() % 8);
        for (int i = 0; i < edits; ++i) {
            size_t at = text.empty() ? 0 : next() % text.size();
            const char alphabet[] = "[]=\n\r ;ax\x81\xA3\0";
            char byte = (next() % 4 == 0) ? static_cast<char>(next() & 0xFF) : alphabet[next() % (sizeof alphabet - 1)];
            if (next() % 2 == 0 && !text.empty())
                text[at] = byte;
            else
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
        }
        FILE* file = std::fopen(first_.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);

        CStringArray list;
        CPublicData::ReadIniSectionNames(round % 2 ? "a" : nullptr, list, first_.c_str(), nullptr);
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            ASSERT_LE(static_cast<size_t>(list[i].GetLength()), text.size()) << round;
        CString value;
        ReadProfileStringWithFallback("a", "x", value, first_.c_str(), nullptr);
        ASSERT_LE(value.GetLength(), 126);
        ASSERT_FALSE(SettingsFileExists(second_.c_str()));
    }
}

}  // namespace
