// Malformed formula text and combination-condition archives: never a crash, a trap or a read
// past the input. Seeded, so a failure repeats.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include "formula/engine/UnionCondition.h"
#include "platform/classlib/Exception.h"
#include "CompilerFixture.h"
#include "EngineTestUtil.h"

namespace {

const char* const kSeeds[] = {
    "MA5:MA(C,5); MA10:MA(C,10);",
    "X:=(C+O)/2; IF(X>C,1,0);",
    "\"MACD.DIF#WEEK\"+\"000001$CLOSE\";",
    "ＭＡ（Ｃ，５）＞Ｏ　或　Ｃ＜＝Ｏ；",
    "{c} A /* b */ // d\n|A-B| AND !C OR SIN(A)^2;",
    "'text', \"TECH.MACD.DEA\"(12,26);",
};

// Bytes that matter to the scanner: operators, quotes, digits, letters, GBK lead and trail bytes.
const char kAlphabet[] = "()|&!<>=+-*/^:;,.$#'\"{}ABCMOab059_ \t\r\n\xA3\xA1\xD6\xB0\xBB\xF2\x81\x40\xFE";

std::string RandomText(std::mt19937& rng) {
    std::uniform_int_distribution<int> length(0, 120);
    std::uniform_int_distribution<int> pick(0, sizeof(kAlphabet) - 2);
    std::uniform_int_distribution<int> anyByte(1, 255);
    std::string text;
    int n = length(rng);
    for (int i = 0; i < n; ++i) text += (rng() % 4 == 0) ? static_cast<char>(anyByte(rng)) : kAlphabet[pick(rng)];
    return text;
}

std::string Mutate(std::string text, std::mt19937& rng) {
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !text.empty(); ++e) {
        size_t at = rng() % text.size();
        switch (rng() % 4) {
            case 0: text.erase(at, 1); break;
            case 1: text.insert(at, 1, kAlphabet[rng() % (sizeof(kAlphabet) - 1)]); break;
            case 2: text[at] = static_cast<char>(1 + rng() % 255); break;
            default: text = text.substr(0, at); break;
        }
    }
    return text;
}

}  // namespace

class CompilerFuzz : public CompilerFixture {
protected:
    // Through the normal entry, and once more as a source without its end marks.
    void CompileBoth(const std::string& text) {
        {
            CExpression formula;
            Compile(formula, text.c_str());
            // Only an empty source compiles to nothing without an error.
            if (formula.GetTree() == nullptr && !text.empty()) {
                EXPECT_GT(GetCompileErrorCount(), 0) << text;
            }
        }
        CExpression bare;
        bare.m_source = CString(text.data(), static_cast<int>(text.size()));
        ClearCompileErrors();
        bare.Compile();
        ClearCompileErrors();
    }
};

TEST_F(CompilerFuzz, MalformedTextGivesErrorsNeverACrash) {
    std::mt19937 rng(20261216);
    for (int i = 0; i < 1500; ++i) CompileBoth(RandomText(rng));
    for (int i = 0; i < 1500; ++i) CompileBoth(Mutate(kSeeds[i % (sizeof(kSeeds) / sizeof(kSeeds[0]))], rng));
    for (int depth : {1, 5, 50, 150, 400}) {
        CompileBoth(std::string(depth, '('));
        CompileBoth(std::string(depth, ')'));
        CompileBoth(std::string(depth, '|') + "A");
        CompileBoth(std::string(depth, '-') + "1");
        CompileBoth(std::string(depth, '!') + "A");
        CompileBoth("MA(" + std::string(depth, '(') + "C,5");
    }
    // A lone lead byte of a double-byte character at the very end.
    for (const char* text : {"A+\xD6", "\xD6", "MA(C,\xA3", "\"MACD.\xB0", "'\xF2", "X:\x81", "{\xFE", "A//\xD6"})
        CompileBoth(text);
}

TEST(UnionConditionFuzz, MutatedArchivesLoadOrRaiseTheArchiveError) {
    UnionCondition source;
    source.m_name = "组合条件一";
    Bytes good = StoreBytes([&](CArchive& ar) { source.Serialize(ar); });
    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        Bytes bytes = good;
        if (i % 3 == 0) {
            bytes.resize(rng() % 64);
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
        } else {
            for (int e = 0; e < 3; ++e) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
        }
        UnionCondition loaded;
        try {
            LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
        } catch (CException* e) {
            e->Delete();
        }
    }
}
