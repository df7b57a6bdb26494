// Seeded random and mutated answers, news files and stored records: the ticker never reads
// past what it was given and keeps its invariants.
#include <gtest/gtest.h>
#include <fstream>
#include <random>
#include "DynNewsFixture.h"
#include "platform/classlib/InProcessMessage.h"
#include "shared/market/CommNotify.h"
#include "shared/market/QuoteSize.h"

namespace {

class DynNewsFuzzTest : public DynNewsFixture {
protected:
    LRESULT Answer(CDynNewsWnd* wnd, const std::vector<uint8_t>& bytes)
    {
        // The packet in a buffer of its exact size, so a read past it is a read past the heap block.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[std::max<size_t>(bytes.size(), 1)]);
        if (!bytes.empty())
            std::memcpy(exact.get(), bytes.data(), bytes.size());
        CommNotify notify{};
        notify.size = sizeof notify;
        notify.event = kCommReceived;
        notify.subKind = kCommComplete;
        notify.data = exact.get();
        notify.total = notify.done = static_cast<int32_t>(bytes.size());
        return AfxSendInProcess(wnd->GetSafeHwnd(), ::RegisterWindowMessageA("VEL Comm Data"), 0,
                                reinterpret_cast<LPARAM>(&notify));
    }
};

TEST_F(DynNewsFuzzTest, MutatedAnswersAndNewsFiles)
{
    std::mt19937 random(196);
    StockEntry stock;
    stock.key.type = 0x1101;
    std::memcpy(stock.key.code, "600000", 6);
    stock.previousClose = 1000;
    TheOwnerLog().block = {&stock};
    GetDynNewsShared().settings.flags = kDynNewsSingleLine | kDynNewsBlockSource | kDynNewsAnnounceSource |
                                        kDynNewsNewsSource;
    CDynNewsWnd* wnd = Docked();
    ASSERT_NE(wnd, nullptr);
    const uint16_t types[] = {0x0201, 0x0A03, 0x0502, 0x0505, 0x0A02};
    for (int round = 0; round < 3000; ++round) {
        const uint16_t type = types[random() % 5];
        std::vector<uint8_t> packet(random() % 1400, 0);
        for (uint8_t& b : packet)
            b = static_cast<uint8_t>(random() % 4 == 0 ? random() : 0);
        if (packet.size() >= 2)
            std::memcpy(packet.data(), &type, 2);
        if (packet.size() >= 28 && (type == 0x0201 || type == 0x0A03)) {
            std::memcpy(packet.data() + 20, &stock.key, 8);
            const uint32_t count = random() % 3 == 0 ? 0xFFFFFFFFu : random() % 5;
            std::memcpy(packet.data() + 16, &count, 4);
        }
        if (packet.size() >= 420 && type == 0x0502) {
            const uint32_t owner = 0x0502;
            std::memcpy(packet.data() + 4, &owner, 4);
            std::strcpy(reinterpret_cast<char*>(packet.data() + 32), "%s分时资讯路径");
            const int32_t size = random() % 2 ? static_cast<int32_t>(packet.size() - 420) : static_cast<int32_t>(random());
            std::memcpy(packet.data() + 416, &size, 4);
        }
        if (packet.size() >= 240 && type == 0x0505 && random() % 4 == 0) {
            std::strcpy(reinterpret_cast<char*>(packet.data() + 224), "dynnews.ini");
            std::string news;
            for (int s = static_cast<int>(random() % 6); s > 0; --s) {
                news += "[s" + std::to_string(s) + "]\r\n";
                for (int k = static_cast<int>(random() % 5); k > 0; --k)
                    news += "k" + std::to_string(k) + "=" + std::string(random() % 300, 'x' + k % 3) + "\r\n";
            }
            std::ofstream(std::string(GetFolderPath(kFolderSetting).GetString()) + "dynnews.ini", std::ios::binary)
                << news;
        }
        Answer(wnd, packet);
        ASSERT_LE(wnd->GetAnnouncements().size(), 20u);
        ASSERT_GE(wnd->GetTotal(), 0);
        for (size_t i = 0; i < wnd->GetItemCount(); ++i)
            for (const auto& field : wnd->GetItem(static_cast<int>(i))->fields)
                ASSERT_FALSE(field.second.IsEmpty());
    }
}

TEST_F(DynNewsFuzzTest, MutatedStoredRecords)
{
    std::mt19937 random(1960);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> bytes(random() % 4 == 0 ? random() % 400 : 316);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random() % 3 == 0 ? random() : random() % 7 == 0 ? ';' : '1' + random() % 9);
        ASSERT_TRUE(app->WriteProfileBinary("VelDynNews", "VelDynNews", bytes.data(), static_cast<UINT>(bytes.size())));
        DynNewsSettings s = MakeDefaultDynNewsSettings();
        const bool loaded = LoadDynNewsRecord(s);
        ASSERT_EQ(loaded, bytes.size() == 316);
        const std::vector<int32_t> ids = ReadDynNewsFieldIds(s);
        ASSERT_LE(ids.size(), 26u);
        // Writing back stays in the text area and reads the same slot-sized ids again.
        std::vector<int32_t> fitting;
        for (int32_t id : ids)
            if (id >= 10000 && id <= 99999 && fitting.size() < 26)
                fitting.push_back(id);
        WriteDynNewsFieldIds(s, ids);
        ASSERT_EQ(ReadDynNewsFieldIds(s), fitting);
    }
}

}  // namespace
