// Seeded random and damaged tree files: containers, plain archives and random bytes up to 64 KiB,
// each ending right before an unreadable page, through the readers in memory and from files.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "formula/engine/Value.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/FormulaContainer.h"
#include "formulaui/manager/FormulaTreeFile.h"
#include "GuardedPages.h"

namespace {

// Copies the captions in list order, so one equality check between two lists covers their number,
// order and text. Holders and images are not compared.
std::vector<CString> Texts(const FormulaNodeList& nodes) {
    std::vector<CString> texts;
    for (size_t i = 0; i < nodes.Size(); ++i) texts.push_back(nodes.At(i).text);
    return texts;
}

// When CompressToContainer answers null the archive itself comes back, so a damaged archive that
// does not shrink is still tried, as a plain file.
std::vector<uint8_t> Container(const std::vector<uint8_t>& archive) {
    std::unique_ptr<CompressedFileHeader> header = CompressToContainer(archive.data(), archive.size());
    return header != nullptr ? ContainerBytes(*header) : archive;
}

}  // namespace

TEST(FormulaFilesFuzz, DamagedFilesReadNoFurtherThanTheirBytes) {
    FormulaNodeList tree;
    ASSERT_TRUE(BuildDefaultFormulaTree("技术指标", tree));
    const std::vector<uint8_t> archive = WriteFormulaArchive("技术指标", tree.Nodes());
    const std::vector<CString> texts = Texts(tree);
    const std::vector<uint8_t> container = Container(archive);
    // Equal sizes would mean Container fell back to the plain archive, and the rounds below that
    // patch header offsets 256 to 271 would have no header to patch.
    ASSERT_NE(archive.size(), container.size()) << "the default tree compresses";

    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "zqfm_fuzz_" + std::to_string(::GetCurrentProcessId()) + ".exp";
    // Two guarded areas are needed: the file's bytes in the first are read again by
    // InflateContainerBytes after the inner archive has been placed in the second.
    GuardedPages filePages, archivePages;
    // The fixed seed makes a failing round come back with the same bytes on the next run.
    std::mt19937 random(139);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes;
        // Shapes 3 and 4 share the last branch, so of 3000 rounds 1200 damage a container and 600
        // go to each other shape.
        const int shape = round % 5;
        bool truncatedOnly = false;
        if (shape == 0) {  // random bytes, sometimes behind the signature
            bytes.resize(random() % (64 * 1024 + 1));
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
            if (bytes.size() >= 272 && random() % 2) std::memcpy(bytes.data(), CompressedFileHeader::kMarker, 28);
        } else if (shape == 1) {  // a plain archive cut short
            // The + 1 lets the cut fall at 0 and at the full size; the uncut archive is the one
            // case that must answer 1 below.
            bytes.assign(archive.begin(), archive.begin() + random() % (archive.size() + 1));
            truncatedOnly = true;
        } else if (shape == 2) {  // a damaged archive, compressed again
            std::vector<uint8_t> damaged = archive;
            for (int i = 0, n = 1 + static_cast<int>(random() % 6); i < n; ++i)
                damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
            bytes = Container(damaged);
        } else {  // a damaged or cut container, its header's lengths included
            bytes = container;
            for (int i = 0, n = static_cast<int>(random() % 4); i < n; ++i) {
                // About one change in three is aimed at the header's last 16 bytes, which hold the
                // lengths; a position picked over the whole file would seldom land there.
                const size_t at = random() % 3 == 0 ? 256 + random() % 16 : random() % bytes.size();
                bytes[at] = static_cast<uint8_t>(random());
            }
            if (random() % 2) bytes.resize(random() % (bytes.size() + 1));
        }
        const uint8_t* placed = filePages.Place(bytes);

        std::vector<uint8_t> inner;
        FormulaNodeList nodes;
        int result = 0;
        // If no archive comes out, or one too large for the guarded area, result stays 0 and nodes
        // stays empty.
        if (ArchiveOfTreeFile(placed, bytes.size(), inner) && inner.size() <= GuardedPages::kCapacity) {
            const uint8_t* innerPlaced = archivePages.Place(inner);
            result = ReadFormulaArchive(innerPlaced, inner.size(), nodes);
        }
        std::vector<uint8_t> raw;
        // The answer is not checked, since damaged bytes may rightly be refused; the call is made
        // for the reads it does.
        InflateContainerBytes(placed, bytes.size(), raw);

        if (truncatedOnly) {  // what was read before the cut is the tree's beginning
            ASSERT_LE(nodes.Size(), texts.size());
            for (size_t i = 0; i < nodes.Size(); ++i) ASSERT_EQ(texts[i], nodes.At(i).text) << "node " << i;
            if (bytes.size() == archive.size()) {
                ASSERT_EQ(1, result);
            } else {
                // A cut archive answers 0 even though the nodes before the cut stay in the list.
                ASSERT_EQ(0, result);
            }
        }
        if (result == 1) {  // what was read whole writes and reads again the same
            // The tag "t" differs from the tree's name, so the second read also shows that the tag
            // does not matter.
            const std::vector<uint8_t> again = WriteFormulaArchive("t", nodes.Nodes());
            FormulaNodeList reread;
            ASSERT_EQ(1, ReadFormulaArchive(again.data(), again.size(), reread));
            ASSERT_EQ(Texts(nodes), Texts(reread));
        }
        if (round % 15 == 0) {  // the same bytes as a file
            HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, file);
            DWORD written = 0;
            if (!bytes.empty()) ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            ::CloseHandle(file);
            FormulaNodeList fromFile;
            // These are EXPECT, not ASSERT, so a mismatch does not leave the loop before the
            // temporary file is deleted.
            EXPECT_EQ(bytes.empty() ? 0 : result, LoadFormulaTreeFile(path.c_str(), fromFile)) << "round " << round;
            EXPECT_EQ(Texts(nodes), Texts(fromFile)) << "round " << round;
            std::vector<uint8_t> read;
            ReadFormulaFile(path.c_str(), read);
        }
    }
    ::DeleteFileA(path.c_str());
}
