// Received answers built byte by byte and filed through the local data source, over the
// intraday fixture's markets and folders.
#pragma once
#include <string>
#include <vector>
#include "IntradayFixture.h"
#include "datastore/MassDataFile.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/MarketTypeName.h"

// An answer: type, the key at 8, then the body from 16 (count and data as the type has them).
inline std::vector<uint8_t> Answer(uint16_t type, const StockKey& key, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> packet(16, 0);
    std::memcpy(packet.data(), &type, 2);
    packet[2] = 0x33;
    std::memcpy(packet.data() + 8, &key, 8);
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

// size bytes, byte i = (tag + i) & 0xFF.
inline std::vector<uint8_t> Pattern(size_t size, int tag)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(tag + i);
    return bytes;
}

// A 24-byte mass-trade record of the key, word 0 = tag.
inline std::vector<uint8_t> MassRecord(const StockKey& key, int32_t tag)
{
    std::vector<uint8_t> record(24, 0);
    std::memcpy(record.data(), &tag, 4);
    std::memcpy(record.data() + 4, &key, 8);
    return record;
}

inline std::vector<uint8_t> MassAnswer(const std::vector<std::vector<uint8_t>>& records)
{
    std::vector<uint8_t> body(128, 0);  // +16 to +144
    Append<uint16_t>(body, static_cast<uint16_t>(records.size()));
    body.resize(132, 0);
    for (const auto& r : records)
        body.insert(body.end(), r.begin(), r.end());
    return Answer(0x0901, StockKey{}, body);
}

class FilingFixture : public IntradayFixture {
protected:
    void File(const std::vector<uint8_t>& packet)
    {
        source_.WriteReceivedData(packet.data(), static_cast<int>(packet.size()), 0);
    }
    std::string MarketFolder(MarketType word) const
    {
        return folders_.Data() + std::string(GetMarketTypeName(word)) + "\\";
    }
    std::string MassFile(MarketType word) const { return MarketFolder(word) + "OTHER\\901.MSS"; }
    static std::string StockFile(const StockKey& key, int16_t kind)
    {
        CString path;
        GetLocalDataFileName(path, &key, kind, 0, "", nullptr);
        return std::string(path);
    }
    // The stock's 310-byte record.
    static std::vector<uint8_t> Record(const StockKey& key)
    {
        std::vector<uint8_t> record(kFenRecordSize, 0);
        GetIntradayStore(GetMarketInfo(key.type))->ReadRecord(key, record.data(), kFenRecordSize);
        return record;
    }
};
