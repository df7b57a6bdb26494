// The update files the server hands the update prompt: the answer's bytes, names that are
// no plain file names refused, and mutated requests read inside their bytes only.
#include <gtest/gtest.h>
#include "QuoteServerFixture.h"

#include <random>
#include "shared/market/tests/GuardedBuffer.h"
#include "tools/quoteserver/UpdateFiles.h"

namespace {

// Builds a well-formed 288-byte request, which the tests pass whole, cut short or mutated straight
// to AnswerUpdateFile. The fixture puts files both inside and outside the served folder, so that a
// refused name can be told from a missing file. Each call gives back an outcome, the answer's
// bytes and the name read from the request.
Bytes UpdateRequest(const std::string& name, uint32_t tag)
{
    Bytes p(288, 0);
    WriteU16(&p[0], kUpdateFileType);
    WriteU32(&p[4], tag);
    WriteU16(&p[16], 268);
    // The name field runs from 32 to the end (32 + 256 = 288), hence the cap; a shorter name is
    // ended by the zeros already there.
    std::memcpy(&p[32], name.data(), std::min<size_t>(name.size(), 256));
    return p;
}

class UpdateFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = root.Path() + "served\\";
        CreateDirectoryA(folder.c_str(), nullptr);
        CreateDirectoryA((folder + "sub").c_str(), nullptr);
        // This file and sub\b.dll really exist, so a refusal of their paths cannot be put down to
        // a missing file.
        MarketTempFolder::WriteBytes(root.File("outside.dll"), "not to be served");
        // The length is given because the text holds a zero byte: 2 + 1 + 7 = 10 bytes, where a
        // plain C string would end after MZ.
        MarketTempFolder::WriteBytes(folder + "a.exe", std::string("MZ\0program", 10));
        MarketTempFolder::WriteBytes(folder + "sub\\b.dll", "below");
    }
    MarketTempFolder root;
    std::string folder;
};

TEST_F(UpdateFiles, AnswersAPlainNameWithTheFileAndTheTag)
{
    Bytes answer;
    std::string name;
    ASSERT_EQ(AnswerUpdateFile(folder, UpdateRequest("a.exe", 0x1234).data(), 288, answer, name),
              UpdateFileOutcome::kAnswered);
    EXPECT_EQ(name, "a.exe");
    // The file's bytes start at 280, after their 32-bit count at 276. A wrong size ends the test
    // before the reads below can index past the answer.
    ASSERT_EQ(answer.size(), 280u + 10);
    EXPECT_EQ(ReadU16(&answer[0]), kUpdateFileType);
    EXPECT_EQ(ReadU32(&answer[4]), 0x1234u);
    EXPECT_EQ(ReadU32(&answer[276]), 10u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&answer[32]), "a.exe");
    EXPECT_EQ(std::string(answer.begin() + 280, answer.end()), std::string("MZ\0program", 10));
}

TEST_F(UpdateFiles, RefusesWhatIsNoPlainNameOfTheFolder)
{
    struct Case {
        std::string name;
        size_t length;
        std::string folder;
        UpdateFileOutcome outcome;
    } cases[] = {
        {"..\\outside.dll", 288, "", UpdateFileOutcome::kBadRequest},
        {"../outside.dll", 288, "", UpdateFileOutcome::kBadRequest},
        {"sub\\b.dll", 288, "", UpdateFileOutcome::kBadRequest},
        {"C:\\windows\\win.ini", 288, "", UpdateFileOutcome::kBadRequest},
        {"", 288, "", UpdateFileOutcome::kBadRequest},
        {"sub", 288, "", UpdateFileOutcome::kNotHeld},      // a folder
        {"c.dll", 288, "", UpdateFileOutcome::kNotHeld},
        {"a.exe", 32, "", UpdateFileOutcome::kBadRequest},  // ends before the name
        {"a.exe", 288, "-", UpdateFileOutcome::kBadRequest},  // the server has no update folder
    };
    for (const Case& c : cases) {
        // Starts non-empty, so that the check below shows the call cleared it.
        Bytes answer = {1};
        std::string name;
        const std::string served = c.folder == "-" ? std::string() : folder;
        EXPECT_EQ(AnswerUpdateFile(served, UpdateRequest(c.name, 7).data(), c.length, answer, name), c.outcome) << c.name;
        EXPECT_TRUE(answer.empty()) << c.name;
    }
    // A name cut by the end of the bytes is read as far as they go.
    Bytes answer;
    std::string name;
    // 35 - 32 leaves three bytes of the name: a plain name, but of no file in the folder.
    EXPECT_EQ(AnswerUpdateFile(folder, UpdateRequest("a.exe", 7).data(), 35, answer, name), UpdateFileOutcome::kNotHeld);
    EXPECT_EQ(name, "a.e");
}

TEST_F(UpdateFiles, MutatedRequestsStayInsideTheirBytes)
{
    std::mt19937 random(4011);
    GuardedBuffer guard;
    const Bytes base = UpdateRequest("a.exe", 99);
    const std::string served = std::string("MZ\0program", 10);
    for (int i = 0; i < 5000; ++i) {
        Bytes p = base;
        // One to six writes land in bytes 32 to 43: the name, its ending zero and a few bytes
        // beyond. About two thirds pick from the nine listed characters, so separators and dots
        // turn up often.
        for (int f = 0, n = 1 + static_cast<int>(random() % 6); f < n; ++f)
            p[32 + random() % 12] = static_cast<uint8_t>(random() % 3 == 0 ? random() : "a.exe\\/:."[random() % 9]);
        if (random() % 3 == 0)
            p.resize(random() % (p.size() + 1));
        // A shortened vector keeps its old storage, so a read past the end of p itself could go
        // unnoticed; the call gets the guard's pointer instead.
        const uint8_t* at = guard.Place(p.data(), p.size());
        Bytes answer;
        std::string name;
        if (AnswerUpdateFile(folder, at, p.size(), answer, name) != UpdateFileOutcome::kAnswered) {
            ASSERT_TRUE(answer.empty());
            continue;
        }
        // Only the one file of the folder is ever served, under its own name.
        ASSERT_EQ(name.find_first_of("\\/:"), std::string::npos) << name;
        ASSERT_EQ(std::string(answer.begin() + 280, answer.end()), served) << name;
    }
}

}  // namespace
