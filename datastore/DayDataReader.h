// A source of whole bar files: the local data source for another installation's data folder,
// and the readers of day-data files.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/classlib/String.h"

// Bytes handed out by a reader, owned by the reader.
struct ReadBlock {
    uint8_t* data = nullptr;
    size_t size = 0;
};

class CDayDataReader {
public:
    virtual ~CDayDataReader() = default;
    // goOn (may be null) is tested between steps; the job stops when it holds 0.
    virtual int Open(CString path, const int32_t* goOn) = 0;
    // The 40-byte bars of the stock the request packet names (its key at +20); null when
    // there are none. flag: the price unit for readers of float prices.
    virtual const ReadBlock* GetBars(const void* packet, int flag) = 0;
};
