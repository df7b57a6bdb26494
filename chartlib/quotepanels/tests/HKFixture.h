// The Hong Kong fixture of the panel tests: a market of two stocks and two warrants, the
// answers that carry a Hong Kong block, and a hkstatic.dat of the test's own.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "QuoteAnswers.h"
#include "chartlib/settings/MainDataObject.h"
#include "shared/market/RequestSequence.h"
#include "chartlib/quotepanels/HKQuoteBlock.h"
#include "chartlib/quotepanels/HKStaticAnswer.h"
#include "shared/market/HkStaticTable.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/tests/MarketFixture.h"

constexpr MarketType kHKStock = 0x2201;  // a market of its own: another test registers 0x2100
constexpr MarketType kHKWarrant = 0x2203;

inline void RegisterHKMarket()
{
    RegisterMarketInfo(BuildMarket(0x2200, 20070305,
        {{"港股", kHKStock, 1000, 3, {{"00005", "汇丰控股", "HFKG", 80000}, {"00011", "恒生银行", "HSYH", 0}}},
         {"窝轮", kHKWarrant, 1000, 3, {{"12345", "汇丰认购", "HFRG", 500}, {"12346", "汇丰认沽", "HFRS", 500}}}}));
}

// A Hong Kong quote and the answers that carry it.
struct HKQuote {
    HKQuoteBlock block{};
    QuoteCommonBlock common{};

    // 0x0201 or 0x0A01: one entry (key, common at +8, block at +192) after the head.
    std::vector<uint8_t> Entry(uint16_t type, const StockKey& key, uint8_t sequence, const StockKey* entryKey = nullptr) const
    {
        std::vector<uint8_t> p = AnswerHead(type, sequence, key, 0, 20);
        const size_t at = AppendQuoteEntry(p, entryKey != nullptr ? *entryKey : key);
        if (p.size() < at + 192 + sizeof block)
            p.resize(at + 192 + sizeof block, 0);
        std::memcpy(p.data() + at + 8, &common, sizeof common);
        std::memcpy(p.data() + at + 192, &block, sizeof block);
        return p;
    }
    // 0x0301 (common +176, block +200) or 0x0305 (common +16, block +40).
    std::vector<uint8_t> Snapshot(uint16_t type, const StockKey& key, uint8_t sequence) const
    {
        const size_t commonAt = type == 0x0301 ? 176 : 16;
        const size_t blockAt = type == 0x0301 ? 200 : 40;
        std::vector<uint8_t> p = AnswerHead(type, sequence, key, 1, blockAt + sizeof block);
        std::memcpy(p.data() + commonAt, &common, sizeof common);
        std::memcpy(p.data() + blockAt, &block, sizeof block);
        PutValue<StockKey>(p.data(), 8, key);
        return p;
    }
};

inline std::vector<uint8_t> StaticAnswerBytes(const HKStaticAnswer& a)
{
    std::vector<uint8_t> p(sizeof a);
    std::memcpy(p.data(), &a, sizeof a);
    return p;
}

// One record of hkstatic.dat.
struct HKFixtureRecord {
    StockKey key;
    std::string bytes;
};

// A hkstatic.dat of the records in a temporary Setting folder; the store reads it afresh.
class HKStaticFolder {
public:
    HKStaticFolder()
    {
        saved = GetModuleFolder();
        char temp[MAX_PATH];
        ::GetTempPathA(sizeof temp, temp);
        folder = CString(temp) + "qp_hkstatic\\";
        ::CreateDirectoryA(folder, nullptr);
        SetModuleFolder(folder);
        ::CreateDirectoryA(GetFolderPath(kFolderSetting), nullptr);
        FreeHkStaticTable();
    }
    ~HKStaticFolder()
    {
        FreeHkStaticTable();
        ::DeleteFileA(GetFolderPath(kFolderSetting) + "hkstatic.dat");
        SetModuleFolder(saved);
    }
    void Write(const std::vector<HKFixtureRecord>& records)
    {
        std::string file(16, '\0');
        const HkStaticHead head{kHkStaticMagic, 0, 0, static_cast<int32_t>(records.size())};
        std::memcpy(&file[0], &head, sizeof head);
        int32_t at = static_cast<int32_t>(16 + 16 * records.size());
        std::string data;
        for (const HKFixtureRecord& r : records) {
            const HkStaticIndexEntry entry{r.key, at + static_cast<int32_t>(data.size()),
                                           static_cast<int32_t>(r.bytes.size())};
            file.append(reinterpret_cast<const char*>(&entry), sizeof entry);
            data += r.bytes;
        }
        file += data;
        const CString path = GetFolderPath(kFolderSetting) + "hkstatic.dat";
        HANDLE h = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        ::WriteFile(h, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
        ::CloseHandle(h);
        FreeHkStaticTable();
    }

    CString saved;
    CString folder;
};

// A record of the length with the lot size, strike price and implied volatility set.
inline std::string HKRecordBytes(size_t length, int32_t lot, float strike, float volatility)
{
    std::string r(std::max<size_t>(length, 136), '\0');
    std::memcpy(&r[124], &lot, 4);
    std::memcpy(&r[128], &strike, 4);
    std::memcpy(&r[132], &volatility, 4);
    r.resize(length);
    return r;
}

// The fixture of the Hong Kong panel tests: settings, markets and a hkstatic.dat of the
// test's own, the wide display options off, a host with a main data object and the stock.
class HKPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadSettingsOnce();
        RegisterFixtureMarkets();
        RegisterHKMarket();
        GetPublicData()->m_currentPageStyle.id = savedStyle & ~0x84;
        host.SetDataObject(&data);
        sequence = AdvanceRequestSequence(1);
        stock = Find(kHKStock, "00005");
        ASSERT_NE(nullptr, stock);
    }
    void TearDown() override
    {
        GetPublicData()->m_currentPageStyle.id = savedStyle;
        host.SetDataObject(nullptr);
    }
    static StockEntry* Find(MarketType type, const char* code)
    {
        const StockKey key = FixtureKey(type, code);
        return FindStockOrDefault(&key, false);
    }
    static std::string Cell(const CDrawRTable& t, int i) { return static_cast<const char*>(CellOf(t, i)); }

    HKStaticFolder folder;
    PlainHost host;
    MainDataObject data;
    uint8_t sequence = 0;
    StockEntry* stock = nullptr;
    int32_t savedStyle = GetPublicData()->m_currentPageStyle.id;
};
