// Damaged and random archives into the formula object and the value nodes, and damaged record
// and block files into the record-file readers: nothing may crash, trap or read past its input.
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include "CountingAllocator.h"
#include "EngineTestUtil.h"
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/FormulaSeries.h"
#include "formula/engine/NumericValue.h"
#include "formula/engine/RecordBuffer.h"
#include "formula/engine/ZqDataSource.h"
#include "platform/classlib/ArchiveException.h"
#include "platform/classlib/MemoryException.h"
#include "shared/market/ProgramFolders.h"

namespace {

// The bytes arrive by value, so the seed they were copied from stays intact for later rounds. One
// to six edits are applied, each to the result of the one before.
Bytes Mutate(Bytes bytes, std::mt19937& rng) {
    int edits = 1 + static_cast<int>(rng() % 6);
    for (int i = 0; i < edits; ++i) {
        switch (rng() % 5) {
            case 0:
                if (!bytes.empty()) bytes[rng() % bytes.size()] = static_cast<uint8_t>(rng());
                break;
            case 1:
                // The new length is 0 to size - 1, so this cuts off at least one byte and may
                // leave nothing. That is why the other cases test for an empty vector before
                // taking a remainder by its size.
                if (!bytes.empty()) bytes.resize(rng() % bytes.size());
                break;
            // The new byte lands in front of an existing one, never at the very end. An empty
            // vector skips the remainder, which would divide by zero.
            case 2: bytes.insert(bytes.begin() + (bytes.empty() ? 0 : rng() % bytes.size()), static_cast<uint8_t>(rng())); break;
            case 3:
                // Sets a byte to one of its extremes, which pushes a length or count that it
                // belongs to towards zero or its limit.
                if (!bytes.empty()) bytes[rng() % bytes.size()] = (rng() % 2) ? 0xFF : 0x00;
                break;
            default:
                if (bytes.size() > 2) bytes.erase(bytes.begin() + rng() % bytes.size());
                break;
        }
    }
    return bytes;
}

// The length runs from 0 to maxLength - 1, so maxLength must not be zero.
Bytes RandomBytes(std::mt19937& rng, size_t maxLength) {
    Bytes bytes(rng() % maxLength);
    for (auto& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

// Two starting points for Mutate: a formula with texts, a password and two bounded parameters, and
// one that has a name and nothing else set.
std::vector<Bytes> ArchiveSeeds() {
    std::vector<Bytes> seeds;
    CExpression f;
    f.SetName("FUZZ");
    f.m_kind = 1;
    f.SetSource("X:MA(C,N);");
    f.SetDescription("描述");
    f.SetPassword("pw");
    for (const char* name : {"N", "M"}) {
        auto* p = new CNumericValue();
        p->SetValue(5);
        p->SetMinimum(1);
        p->SetMaximum(100);
        p->SetDescription("d");
        f.AddParameter(name, p);
    }
    seeds.push_back(StoreBytes([&](CArchive& ar) { f.Serialize(ar); }));
    CExpression plain;
    plain.SetName("P");
    seeds.push_back(StoreBytes([&](CArchive& ar) { plain.Serialize(ar); }));
    return seeds;
}

// Loads the bytes into each reader; an archive error is a clean failure.
template <typename Fn>
void LoadCleanly(const Bytes& bytes, Fn load) {
    // The class library throws exceptions by pointer, so each handler must hand its object back
    // with Delete. Any other exception type passes through and fails the test.
    try {
        LoadBytes(bytes, load);
    } catch (CArchiveException* e) {
        EXPECT_NE(CArchiveException::none, e->m_cause);
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
    }
}

TEST(EngineFuzz, DamagedArchivesIntoFormulasAndValueNodes) {
    // The fixed seed makes each run draw the same sequence, so a failing round can be repeated.
    std::mt19937 rng(8012026);
    std::vector<Bytes> seeds = ArchiveSeeds();
    for (int round = 0; round < 2500; ++round) {
        // Rounds 4, 9, 14 and so on load pure noise of up to 199 bytes. The others damage a seed
        // picked by parity: round 6 takes seed 0, round 7 takes seed 1.
        Bytes bytes = (round % 5 == 4) ? RandomBytes(rng, 200) : Mutate(seeds[round % seeds.size()], rng);
        auto formula = std::make_unique<CExpression>();
        LoadCleanly(bytes, [&](CArchive& ar) { formula->Serialize(ar); });
        // Whatever loaded stays usable (the password checks cost a key derivation each).
        formula->GetParamPromptLines();
        CString result;
        formula->Find("X", result, 0x3E00);
        // Round 0 and each eighth round after it also check the password and store the formula
        // again, so whatever a damaged archive left in the fields must survive being written.
        if (round % 8 == 0) {
            formula->CheckPassword("pw");
            Bytes again = StoreBytes([&](CArchive& ar) { formula->Serialize(ar); });
            EXPECT_FALSE(again.empty());
        }

        // The same bytes go on to two value nodes, although the seeds were stored by a formula, so
        // even an undamaged stretch is foreign input here.
        CNumericValue numeric;
        LoadCleanly(bytes, [&](CArchive& ar) { numeric.Serialize(ar); });
        CExpValue node;
        LoadCleanly(bytes, [&](CArchive& ar) { node.Serialize(ar); });
        node.GetKey();
    }
}

TEST(EngineFuzz, DamagedRecordAndBlockFiles) {
    // Declared ahead of the loop, so the series and buffers of each round are destroyed before the
    // balance is checked at the end.
    CountingAllocator allocator;
    EngineTempFolder temp;
    // The module folder is set before the two folder paths are asked for, and it is reset after
    // the last round.
    SetModuleFolder(temp.Path().c_str());
    std::mt19937 rng(20261217);
    const std::string financial = std::string(GetFolderPath(kFolderFinancialData));
    const std::string blocks = std::string(GetFolderPath(kFolderPlainBlock));
    const char* codes[] = {"600000", "600001", "000001"};
    for (int round = 0; round < 250; ++round) {
        // Record files: whole random records with plausible codes and dates, or plain noise.
        for (const char* code : codes) {
            Bytes file;
            // Zero to three records; with zero the file is written empty, unless Mutate later adds
            // to it.
            int records = static_cast<int>(rng() % 4);
            for (int r = 0; r < records; ++r) {
                Bytes record(kFinanceRecordSize);
                for (auto& b : record) b = static_cast<uint8_t>(rng());
                // Code and date are set by separate draws, so a record can pair a matching code
                // with a noise date or the other way round.
                if (rng() % 2) std::memcpy(record.data(), code, 6);
                // The sum is plain arithmetic, not a calendar: a draw of 31 gives 19700132, which
                // is no real day. The highest value is 20300100.
                int32_t date = 19700101 + static_cast<int32_t>(rng() % 600000);
                if (rng() % 2) std::memcpy(record.data() + kRecordDateOffset, &date, 4);
                file.insert(file.end(), record.begin(), record.end());
            }
            // About a quarter of the files are damaged further, so their length need not be a
            // whole number of records.
            if (rng() % 4 == 0) file = Mutate(file, rng);
            EngineTempFolder::WriteFile(financial + code + ".dat", file.data(), file.size());
        }
        Bytes block = RandomBytes(rng, 64);
        // Half of the blocks with room for it get a leading mark and a six-character code at
        // offset 2 of each whole 8-byte entry. In 63 bytes the entries start at 4, 12 and so on to
        // 52, seven in all, and the last three bytes stay noise.
        if (rng() % 2 && block.size() >= 4) {
            int32_t mark = 888;
            std::memcpy(block.data(), &mark, 4);
            for (size_t at = 4; at + 8 <= block.size(); at += 8) std::memcpy(block.data() + at + 2, codes[rng() % 3], 6);
        }
        EngineTempFolder::WriteFile(blocks + "B.blk", block.data(), block.size());

        CZqDataSource source;
        RecordBuffer buffer;
        int32_t from = 19700101 + static_cast<int32_t>(rng() % 300000);
        // The end date is the start plus 0 to 299999, so the range is never reversed. The returned
        // count must agree with what the buffer holds.
        int32_t count = source.LoadRecordFiles("B", from, from + static_cast<int32_t>(rng() % 300000), &buffer);
        EXPECT_EQ(buffer.Count(), count);
        FormulaSeries index(0u);
        // Half of the rounds leave the index series empty; the others give it one to five
        // elements, of which about two in three carry an attachment with a random tag.
        if (rng() % 2) {
            index.SetSize(1 + static_cast<int32_t>(rng() % 5), CalcValue());
            for (int32_t i = 0; i < index.count; ++i)
                if (rng() % 3) index.elements[i].SetAttachment(nullptr, true)->tag = static_cast<double>(rng() % 400000);
        }
        FormulaSeries result(0u);
        source.ReadRecordField(std::to_string(rng() % 130).c_str(), "B", from, from + 200000, &index,
                               static_cast<int32_t>(rng() % 3) * 1000, &result);
        source.ReadStockRecordField(std::to_string(rng() % 130).c_str(), codes[rng() % 3], from, from + 200000,
                                    &index, static_cast<int32_t>(rng() % 3) * 1000, &result);
        // With a filled index the result may not hold more elements than the index. With an empty
        // one the result's count is compared with itself, so no bound applies.
        EXPECT_LE(result.count, index.count > 0 ? index.count : result.count);
    }
    SetModuleFolder(nullptr);
    allocator.ExpectBalanced();
}

}  // namespace
