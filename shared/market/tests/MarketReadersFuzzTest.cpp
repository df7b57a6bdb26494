// Random and mutated input for the readers of outside bytes: entry archives, entry images,
// ini text in memory, ini files and the help file. Passes when nothing crashes, traps or
// reads past its input.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "GuardedBuffer.h"
#include "MarketTempFolder.h"
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "platform/classlib/StringArray.h"
#include "shared/market/LongStockEntry.h"
#include "shared/market/StockEntryImage.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {
// Makes one to four edits on its own copy: overwrite, cut or insert. A cut at position 0 empties
// the vector and ends the loop.
std::vector<uint8_t> Mutated(std::mt19937& random, std::vector<uint8_t> bytes)
{
    // The standard leaves the algorithm of this distribution open, so the same seed may give other
    // bytes with another standard library.
    std::uniform_int_distribution<int> byte(0, 255);
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < edits && !bytes.empty(); ++i) {
        const size_t at = random() % bytes.size();
        switch (random() % 3) {
        case 0: bytes[at] = static_cast<uint8_t>(byte(random)); break;
        case 1: bytes.resize(at); break;
        default: bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<uint8_t>(byte(random))); break;
        }
    }
    return bytes;
}

std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t most, const char* alphabet = nullptr)
{
    // The length runs from 0 to most inclusive, so empty input is covered as well.
    std::vector<uint8_t> bytes(random() % (most + 1));
    // strlen ends at the first zero, so an alphabet cannot contain that byte. It must not be empty
    // either, as the length is used as a divisor.
    const size_t letters = alphabet ? std::strlen(alphabet) : 0;
    for (auto& b : bytes)
        b = static_cast<uint8_t>(alphabet ? alphabet[random() % letters] : random());
    return bytes;
}

std::vector<uint8_t> StoredLongEntry()
{
    LongStockEntry entry;
    entry.key.type = 0x1400;
    entry.key.SetCode("ABCDEF");
    // Exactly 32 characters are copied without the final zero.
    std::memcpy(entry.longName, "a long name of thirty-two bytes!", 32);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        entry.Serialize(ar);
        // Closing the archive flushes what it still buffers, so the file's length and contents are
        // complete when they are read below.
        ar.Close();
    }
    // The buffer belongs to the local file object, so its contents are copied out before that
    // object goes.
    return std::vector<uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

TEST(MarketReadersFuzz, EntryArchivesAndImages)
{
    std::mt19937 random(20070305);
    GuardedBuffer guard;
    const std::vector<uint8_t> good = StoredLongEntry();
    for (int round = 0; round < 3000; ++round) {
        // Two rounds in three start from a valid archive; the third is noise of up to 120 bytes.
        std::vector<uint8_t> bytes = round % 3 ? Mutated(random, good) : RandomBytes(random, 120);
        const uint8_t* placed = guard.Place(bytes.data(), bytes.size());
        // The same bytes are read as a plain and as a long entry, so each type also meets data
        // that was not written for it.
        for (int kind = 0; kind < 2; ++kind) {
            StockEntry* entry = kind ? new LongStockEntry : new StockEntry;
            try {
                CMemFile file(const_cast<uint8_t*>(placed), static_cast<UINT>(bytes.size()));
                CArchive ar(&file, CArchive::load);
                entry->Serialize(ar);
                entry->GetName();
            } catch (CArchiveException* e) {
                // Running out of data partway is an expected outcome here, so the exception is
                // released and the round goes on.
                e->Delete();
            } catch (CException* e) {
                e->Delete();
            }
            // Placed after the handlers, so the entry is freed whether or not loading threw.
            delete entry;
        }
        for (MarketType word : {MarketType(0x1101), MarketType(0x1400)}) {
            StockEntry* image = ReadStockEntryImage(word, placed, bytes.size());
            // Length alone decides: enough bytes must give an image whatever they contain, and one
            // byte too few must give null.
            EXPECT_EQ(image != nullptr, bytes.size() >= StockEntryImageSize(word));
            if (image)
                image->GetName();
            delete image;
        }
    }
}

TEST(MarketReadersFuzz, IniTextInMemory)
{
    std::mt19937 random(1101);
    GuardedBuffer guard;
    // Mixes both kinds of line end and closes with an unfinished section header and a last line
    // without any line end.
    const std::string base = "[main]\r\na=1\r\n;c\r\n[other]\nb = 2\n[open\nk=v";
    for (int round = 0; round < 5000; ++round) {
        std::vector<uint8_t> bytes = round % 2 ? Mutated(random, std::vector<uint8_t>(base.begin(), base.end()))
                                               : RandomBytes(random, 200, "[]=;#$,\r\n ab\t\x81\xB0");
        // No terminating zero: the text ends where the guard page begins.
        const char* text = reinterpret_cast<const char*>(guard.Place(bytes.data(), bytes.size()));
        CString out;
        CStringArray list;
        ReadProfileFromText("main", "a", &out, &list, text, static_cast<int>(bytes.size()));
        // With no section, key or output string given, only the list can receive a result; the
        // next call leaves out the list instead.
        ReadProfileFromText(nullptr, nullptr, nullptr, &list, text, static_cast<int>(bytes.size()));
        ReadProfileFromText("open", "k", &out, nullptr, text, static_cast<int>(bytes.size()));
    }
}

TEST(MarketReadersFuzz, IniAndHelpFiles)
{
    std::mt19937 random(4);
    MarketTempFolder temp;
    const std::string ini = temp.File("fuzz.ini");
    const std::string help = temp.File("HelpID.cfg");
    const std::string base = "[s]\r\nk=12\r\nv=text\r\n[t]\r\nx=\r\n";
    for (int round = 0; round < 120; ++round) {
        std::vector<uint8_t> bytes = round % 2 ? Mutated(random, std::vector<uint8_t>(base.begin(), base.end()))
                                               : RandomBytes(random, 300, "[]=;\r\n kstvx1\x81\xB0");
        const std::string content(bytes.begin(), bytes.end());
        MarketTempFolder::WriteBytes(ini, content);
        // The help file gets the same bytes as the ini file, so both readers face the same damage.
        MarketTempFolder::WriteBytes(help, content);
        CStringArray list;
        CString out;
        int value = 0;
        ReadProfileKeys(nullptr, list, ini.c_str());
        ReadProfileKeys("s", list, ini.c_str());
        ReadProfileSection("s", list, ini.c_str());
        ReadProfileString("s", "v", out, ini.c_str());
        ReadProfileInt("s", "k", 0, ini.c_str());
        // In the seed, x has nothing after its equals sign, so this asks for a number where there
        // is no text.
        ReadProfileIntValue("t", "x", value, ini.c_str());
        LoadContextHelpText(help.c_str(), "[s]");
        // A lone bracket is not a complete section name, so the search also runs with a malformed
        // tag.
        LoadContextHelpText(help.c_str(), "[");
    }
}
}  // namespace
