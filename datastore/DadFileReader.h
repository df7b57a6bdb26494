// Reader of ".dad" day-data files (float prices, exchange-prefixed codes), and the base of
// the ".kvt" reader: both formats are blocks that start with the marker 0xFFFFFFFF, one block
// per security, indexed once when the file is opened.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>
#include "datastore/DayDataReader.h"
#include "platform/classlib/File.h"
#include "shared/market/StockKey.h"

constexpr uint32_t kDayDataMarker = 0xFFFFFFFFu;

class CDadFileReader : public CDayDataReader {
public:
    CDadFileReader();
    ~CDadFileReader() override;

    // An empty path closes the file and empties the index (true).
    int Open(CString path, const int32_t* goOn) override;
    const ReadBlock* GetBars(const void* packet, int priceUnit) override;
    // The block's records as 30-byte records; null when the key is not in the file.
    virtual const ReadBlock* GetRawRecords(const StockKey& key);
    // The record bytes of the key's block; null for a missing key, an empty block or no file.
    virtual const ReadBlock* FindBlock(const StockKey& key);
    virtual bool ReadBlockKey(int64_t offset, StockKey& key);
    // The length of the block's records, the offset moved to the next block; 0 when no block
    // starts there.
    virtual int32_t NextBlock(int64_t& offset);

    int BlockCount() const { return static_cast<int>(m_index.size()); }

protected:
    struct Node {
        int64_t offset;
        int32_t length;
    };

    bool OpenFile(const CString& path, const char* extension, UINT share);
    void BuildIndex(const int32_t* goOn);
    void Close();
    // Reads size bytes at offset; fewer at the end of the file.
    UINT ReadAt(int64_t offset, void* buffer, UINT size);
    bool MarkerAt(int64_t offset);
    const Node* FindNode(const StockKey& key) const;

    int16_t m_headerSize = 32;
    int16_t m_recordSize = 32;
    std::unique_ptr<CFile> m_file;
    int64_t m_length = 0;

private:
    // Blocks by the full key: a Shanghai and a Shenzhen security of one code are two blocks.
    std::map<uint64_t, Node> m_index;
    // A window of the file for the marker probes of the ".dad" walk.
    std::vector<uint8_t> m_window;
    int64_t m_windowAt = -1;
};

// A float price or amount as an int32: truncated toward zero, clamped to the int32 range,
// 0 for NaN.
int32_t ClampFloatToInt32(double value);
