#include "tickdesk/frame/FormulaServices.h"
#include <mmsystem.h>
#include <algorithm>
#include <cstring>
#include <set>
#include "shared/market/MarketType.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/StockEntry.h"
#include "tickdesk/reports/AnalysisFormulaDialog.h"

FormulaServiceState& GetFormulaServiceState()
{
    static FormulaServiceState state;
    return state;
}

// One slot for every road that opens the screening dialogs: the report tables' own.
void*& ScreeningWindowSlot() { return ScreeningDialogPointer(); }

void*& AlertWindowSlot()
{
    static void* window = nullptr;
    return window;
}

namespace {

BOOL PlayWithSystem(LPCSTR lpszSound, DWORD dwFlags) { return ::PlaySoundA(lpszSound, NULL, dwFlags); }
AlertSoundPlayer g_soundPlayer = &PlayWithSystem;

bool IsLiveScreeningStock(const StockKey& key)
{
    const MarketType word = key.type;
    if ((word & 0xF000) != 0x1000 || IsIndexMarketType(word) || (word & 0xF) == 9)
        return false;
    const char first = key.code[0];
    return first == '6' || first == '0' || first == '3';
}

// Batch of the c-th stock placed (from 0): up to 300 in the first, then steps of 300 to the
// eighth (2101-2400), 2401-2500 in the ninth, the rest in the tenth.
size_t BatchOf(size_t placed)
{
    if (placed <= 300)
        return 0;
    if (placed <= 2400)
        return (placed - 1) / 300;
    return placed <= 2500 ? 8 : 9;
}

}  // namespace

AlertSoundPlayer SetAlertSoundPlayer(AlertSoundPlayer player)
{
    AlertSoundPlayer previous = g_soundPlayer;
    g_soundPlayer = player != nullptr ? player : &PlayWithSystem;
    return previous;
}

AlertSoundPlayer CurrentAlertSoundPlayer() { return g_soundPlayer; }

std::vector<std::vector<StockKey>> BuildLiveScreeningBatches(const std::vector<const CPtrArray*>& lists)
{
    // Each security counts once (its market word and code: one code may name two securities).
    std::map<std::pair<std::string, MarketType>, StockKey> gathered;
    for (const CPtrArray* list : lists) {
        if (list == nullptr)
            continue;
        for (INT_PTR i = 0; i < list->GetSize(); ++i) {
            const auto* stock = static_cast<const StockEntry*>(list->GetAt(i));
            if (stock == nullptr)
                continue;
            const std::string code(stock->key.code, strnlen(stock->key.code, sizeof stock->key.code));
            gathered.emplace(std::make_pair(code, stock->key.type), stock->key);
        }
    }
    std::vector<std::vector<StockKey>> batches(10);
    size_t placed = 0;
    for (const auto& [id, key] : gathered) {
        if (!IsLiveScreeningStock(key))
            continue;
        batches[BatchOf(placed++)].push_back(key);
    }
    return batches;
}

std::vector<uint8_t> BuildSharedMemoryRequest(const std::vector<StockKey>& stocks, uint32_t requester, int batchSize)
{
    const size_t n = stocks.size();
    std::vector<uint8_t> packet(48 + 8 * n, 0);
    PutValue(packet.data(), 0, static_cast<uint16_t>(0x8000));
    PutValue(packet.data(), 4, requester);
    if (n > 0)
        std::memcpy(packet.data() + 8, &stocks[0], sizeof(StockKey));
    PutValue(packet.data(), 16, static_cast<uint16_t>(n + 3));
    PutValue(packet.data(), 20, static_cast<uint16_t>(1));
    PutValue(packet.data(), 22, static_cast<uint16_t>(batchSize));
    PutValue(packet.data(), 24, static_cast<uint32_t>(16));
    PutValue(packet.data(), 28, static_cast<uint32_t>(n));
    if (n > 0)
        std::memcpy(packet.data() + 32, stocks.data(), n * sizeof(StockKey));
    return packet;
}

CString FormatAlertText(const AlertFiredRecord& record)
{
    const CString code = CString(record.stock.code, static_cast<int>(strnlen(record.stock.code, sizeof record.stock.code)));
    const uint32_t t = record.time;
    CString when;
    when.Format("%02u-%02u %02u:%02u", (t / 1000000) % 100, (t / 10000) % 100, (t / 100) % 100, t % 100);
    const CString reason = record.reason != nullptr && record.reason[0] != '\0' ? CString(record.reason) : CString("无");
    const CString condition = record.condition != nullptr ? CString(record.condition) : CString();
    CString text;
    text.Format("股票%s预警提示信息开始\r\n\r\n预警条件:%s\r\n预警时间:%s\r\n预警描述:%s\r\n\r\n股票%s预警提示信息终止\r\n\r\n",
                code.GetString(), condition.GetString(), when.GetString(), reason.GetString(), code.GetString());
    return text;
}
