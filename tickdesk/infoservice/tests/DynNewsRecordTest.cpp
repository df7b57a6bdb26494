// The ticker's settings record: its default bytes, the profile block and the field-id text.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include "DynNewsFixture.h"

namespace {

std::string Hex(const void* data, size_t size)
{
    std::string text;
    char two[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", static_cast<const uint8_t*>(data)[i]);
        text += two;
    }
    return text;
}

using DynNewsRecordTest = DynNewsFixture;

TEST_F(DynNewsRecordTest, DefaultsAreTheStoredBytes)
{
    DynNewsSettings s = MakeDefaultDynNewsSettings();
    EnsureDynNewsFieldText(s);
    const std::string expected =
        // colours, drag 1, step 3, period 80, gap 5, 10
        "00ff0000" "dddddd00" "00000000" "ffffff00" "01000000" "03000000" "50000000" "05000000" "0a000000"
        // LOGFONTA: height -14, width, escapement, orientation 0, weight 400, italic .. quality 0, charset 1
        "f2ffffff" "00000000" "00000000" "00000000" "90010000" "000000" "01" "00000000"
        // face "宋体" (GBK) and 28 zero bytes
        "cbcecce5" + std::string(56, '0') +
        // opening rule 1, flags 0x0902, direction 2
        "01000000" "0209" "02000000"
        // "自选板块" and 24 zero bytes, the empty rectangle
        "d7d4d1a1b0e5bfe9" + std::string(48, '0') + std::string(32, '0') +
        // "10047;10049;10050;10057;10052;10051;10048" and zeros to 162 bytes
        Hex("10047;10049;10050;10057;10052;10051;10048", 41) + std::string((162 - 41) * 2, '0');
    EXPECT_EQ(Hex(&s, sizeof s), expected);
    EXPECT_EQ(ReadDynNewsFieldIds(s), (std::vector<int32_t>{10047, 10049, 10050, 10057, 10052, 10051, 10048}));
}

TEST_F(DynNewsRecordTest, ProfileBlockOfExactly316Bytes)
{
    DynNewsSettings stored = MakeDefaultDynNewsSettings();
    stored.period = 123;
    stored.flags = kDynNewsMultiLine | kDynNewsFloating | kDynNewsBlockSource;
    SetDynNewsFloatingRect(stored, RECT{10, 20, 330, 46});
    ASSERT_TRUE(SaveDynNewsRecord(stored));
    DynNewsSettings loaded = MakeDefaultDynNewsSettings();
    ASSERT_TRUE(LoadDynNewsRecord(loaded));
    EXPECT_EQ(std::memcmp(&loaded, &stored, sizeof stored), 0);

    for (UINT size : {315u, 317u, 0u}) {
        std::vector<uint8_t> bytes(size, 0x5A);
        ASSERT_TRUE(app->WriteProfileBinary("VelDynNews", "VelDynNews", bytes.data(), size));
        DynNewsSettings kept = MakeDefaultDynNewsSettings();
        EXPECT_FALSE(LoadDynNewsRecord(kept)) << size;
        const DynNewsSettings defaults = MakeDefaultDynNewsSettings();
        EXPECT_EQ(std::memcmp(&kept, &defaults, sizeof kept), 0) << size;
    }
}

TEST_F(DynNewsRecordTest, FieldTextReadingAndWriting)
{
    DynNewsSettings s = MakeDefaultDynNewsSettings();
    std::memcpy(s.fieldText, "10049;10050;", 12);
    EXPECT_EQ(ReadDynNewsFieldIds(s), (std::vector<int32_t>{10049, 10050}));

    // Thirty ids: 26 slots written, the 27th slot and the area's end stay zero.
    std::vector<int32_t> thirty;
    for (int i = 0; i < 30; ++i)
        thirty.push_back(10047 + i);
    WriteDynNewsFieldIds(s, thirty);
    EXPECT_EQ(ReadDynNewsFieldIds(s), std::vector<int32_t>(thirty.begin(), thirty.begin() + 26));
    EXPECT_EQ(std::memcmp(s.fieldText + 0, "10047;", 6), 0);
    EXPECT_EQ(std::memcmp(s.fieldText + 25 * 6, "10072;", 6), 0);
    EXPECT_EQ(std::string(s.fieldText + 26 * 6, 6), std::string(6, '\0'));

    // A full area without any NUL keeps the first 26 ids and reads nothing past it.
    for (int k = 0; k < 27; ++k)
        std::memcpy(s.fieldText + 6 * k, "12345;", 6);
    EXPECT_EQ(ReadDynNewsFieldIds(s).size(), 26u);

    // Through the shared state: the list saved is at most 26 long, the record stays 316 bytes.
    GetDynNewsShared().fieldIds = thirty;
    ASSERT_TRUE(SaveDynNewsSettings());
    LPBYTE data = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(app->GetProfileBinary("VelDynNews", "VelDynNews", &data, &bytes));
    EXPECT_EQ(bytes, 316u);
    DynNewsSettings back;
    std::memcpy(&back, data, sizeof back);
    delete[] data;
    EXPECT_EQ(ReadDynNewsFieldIds(back).size(), 26u);
}

TEST_F(DynNewsRecordTest, BlockNameKeeps32Bytes)
{
    DynNewsSettings s = MakeDefaultDynNewsSettings();
    SetDynNewsBlockName(s, std::string(40, 'B').c_str());
    EXPECT_EQ(std::string(s.blockName, 32), std::string(32, 'B'));
    EXPECT_EQ(GetDynNewsFloatingRect(s).left, 0);  // the next field untouched
    SetDynNewsBlockName(s, "ab");
    EXPECT_EQ(std::string(s.blockName, 4), std::string("ab\0\0", 4));
}

}  // namespace
