#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "platform/classlib/Archive.h"
#include "platform/classlib/MemFile.h"
#include "shared/market/DefaultStockEntry.h"
#include "shared/market/LongStockEntry.h"
#include "shared/market/StockEntryImage.h"

namespace {
std::vector<uint8_t> Store(StockEntry& entry)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        entry.Serialize(ar);
        ar.Close();
    }
    const BYTE* bytes = file.GetBuffer();
    return std::vector<uint8_t>(bytes, bytes + file.GetLength());
}

void Load(StockEntry& entry, std::vector<uint8_t> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    entry.Serialize(ar);
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

void Fill(StockEntry& entry)
{
    entry.key.type = 0x1101;
    entry.key.SetCode("600000");
    std::memcpy(entry.name, " 浦发银行 ", 10);
    std::memcpy(entry.pinyin, "PFYH", 4);
    entry.previousClose = 0x01020304;
    entry.averageVolume = -2;
}

TEST(StockEntry, ArchiveFormBytes)
{
    StockEntry entry;
    Fill(entry);
    const std::string expected = std::string("\x01\x11", 2) + "\x06" "600000" + "\x08" "浦发银行" + "\x04" "PFYH" +
                                 std::string("\x04\x03\x02\x01\xFE\xFF\xFF\xFF", 8);
    EXPECT_EQ(Bytes(expected), Store(entry));

    StockEntry loaded;
    Load(loaded, Store(entry));
    EXPECT_EQ(entry.key, loaded.key);
    EXPECT_STREQ("浦发银行", loaded.GetName());
    EXPECT_EQ(0, std::memcmp("浦发银行\0\0\0\0\0\0\0\0", loaded.name, 16));
    EXPECT_EQ(0x01020304, loaded.previousClose);
    EXPECT_EQ(-2, loaded.averageVolume);
}

TEST(StockEntry, ShortCodeLoadsZeroPadded)
{
    StockEntry entry;
    entry.key.type = 0x1200;
    std::memcpy(entry.key.code, "2C01  ", 6);
    StockEntry loaded;
    Load(loaded, Store(entry));
    EXPECT_EQ(0, std::memcmp("2C01  ", loaded.key.code, 6));  // blanks travel as text

    const std::string shortCode = std::string("\x00\x12", 2) + "\x04" "2C01" + std::string(2, '\0') +
                                  std::string(8, '\0');  // empty name and pinyin, two zero values
    Load(loaded, Bytes(shortCode));
    EXPECT_EQ(0, std::memcmp("2C01\0\0", loaded.key.code, 6));
    EXPECT_NE(entry.key, loaded.key);
}

TEST(StockEntry, LongEntryKeepsTheFirst16BytesOfItsLongNameInTheNameField)
{
    LongStockEntry entry;
    Fill(entry);
    const char longName[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 bytes
    std::memcpy(entry.longName, longName, 32);
    const std::vector<uint8_t> bytes = Store(entry);
    const std::string expected = std::string("\x01\x11", 2) + "\x06" "600000" + "\x20" + longName + "\x04" "PFYH" +
                                 std::string("\x04\x03\x02\x01\xFE\xFF\xFF\xFF", 8) + "\x20" + longName;
    EXPECT_EQ(Bytes(expected), bytes);

    LongStockEntry loaded;
    Load(loaded, bytes);
    EXPECT_EQ(0, std::memcmp(longName, loaded.name, 16));
    EXPECT_EQ(0, std::memcmp(longName, loaded.longName, 32));
    EXPECT_STREQ(longName, loaded.GetName());
}

TEST(StockEntry, ShortArchiveRaisesEndOfFile)
{
    StockEntry entry;
    Fill(entry);
    std::vector<uint8_t> bytes = Store(entry);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        StockEntry loaded;
        bool endOfFile = false;
        try {
            Load(loaded, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        } catch (CArchiveException* e) {
            endOfFile = e->m_cause == CArchiveException::endOfFile;
            e->Delete();
        }
        EXPECT_TRUE(endOfFile) << cut;
    }
}

TEST(StockEntry, WrongDirectionRaisesReadOrWriteOnly)
{
    StockEntry entry;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    int cause = -1;
    try {
        WORD w;
        ar >> w;
    } catch (CArchiveException* e) {
        cause = e->m_cause;
        e->Delete();
    }
    EXPECT_EQ(CArchiveException::writeOnly, cause);
}

TEST(StockEntry, NameIsTrimmedAndCopyLeavesTheObjectAlone)
{
    StockEntry entry;
    std::memcpy(entry.name, "  ST 中国  \0junk", 16);
    EXPECT_STREQ("ST 中国", entry.GetName());
    std::memcpy(entry.name, "1234567890ABCDEF", 16);  // not terminated
    EXPECT_STREQ("1234567890ABCDEF", entry.GetName());

    LongStockEntry longEntry;
    std::memcpy(longEntry.longName, " long ", 6);
    EXPECT_STREQ(" long ", longEntry.GetName());
    StockEntry copy;
    Fill(entry);
    copy.CopyFrom(&entry);
    EXPECT_EQ(0, std::memcmp(&entry.key, &copy.key, 48));
    copy.CopyFrom(nullptr);
    EXPECT_EQ(entry.key, copy.key);
    LongStockEntry longCopy;
    longCopy.CopyFrom(&longEntry);
    EXPECT_EQ(0, std::memcmp(longEntry.longName, longCopy.longName, 32));
    StockEntry* made = NewStockEntry(0x1401);
    EXPECT_TRUE(IsLongStockEntry(made));
    delete made;
    made = NewStockEntry(0x1101);
    EXPECT_FALSE(IsLongStockEntry(made));
    delete made;
}

TEST(StockEntryImage, BytesAndReadBack)
{
    StockEntry entry;
    Fill(entry);
    uint8_t image[84] = {};
    ASSERT_EQ(52u, WriteStockEntryImage(entry, image, sizeof(image)));
    const uint8_t expectedHead[] = {0, 0, 0, 0, 0x01, 0x11, '6', '0', '0', '0', '0', '0'};
    EXPECT_EQ(0, std::memcmp(expectedHead, image, sizeof(expectedHead)));
    EXPECT_EQ(0, std::memcmp(entry.name, image + 12, 16));
    EXPECT_EQ(0, std::memcmp("PFYH", image + 28, 4));
    EXPECT_EQ(0, std::memcmp("\x04\x03\x02\x01\xFE\xFF\xFF\xFF", image + 44, 8));
    EXPECT_EQ(0u, WriteStockEntryImage(entry, image, 51));

    image[0] = 0xAB;  // the stored header is never taken
    StockEntry* read = ReadStockEntryImage(0x1101, image, 52);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0, std::memcmp(&entry.key, &read->key, 48));
    delete read;
    EXPECT_EQ(nullptr, ReadStockEntryImage(0x1101, image, 51));

    LongStockEntry longEntry;
    Fill(longEntry);
    std::memcpy(longEntry.longName, "long name", 9);
    ASSERT_EQ(84u, WriteStockEntryImage(longEntry, image, sizeof(image)));
    EXPECT_EQ(0, std::memcmp("long name", image + 52, 9));
    EXPECT_EQ(nullptr, ReadStockEntryImage(0x1400, image, 83));
    StockEntry* readLong = ReadStockEntryImage(0x1400, image, 84);
    ASSERT_TRUE(IsLongStockEntry(readLong));
    EXPECT_STREQ("long name", readLong->GetName());
    delete readLong;
}

TEST(StockKey, CodeTextIsCutAtAZeroByte)
{
    StockKey key{};
    std::memcpy(key.code, "60\0" "001", 6);
    EXPECT_STREQ("60", key.GetCode());
    EXPECT_EQ(2, GetStockCodeLength(&key));
    std::memcpy(key.code, "123456", 6);
    EXPECT_STREQ("123456", GetStockCodeText(&key));
    EXPECT_STREQ("", GetStockCodeText(nullptr));
    key.SetCode("1234567");
    EXPECT_EQ(0, std::memcmp("123456", key.code, 6));
}
}  // namespace
