// A source of whole bar files: the local data source for another installation's data folder,
// and the readers of day-data files.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/classlib/String.h"

// Bars handed out by a reader: 40-byte records, owned by the reader.
struct ReadBlock {
    uint8_t* data = nullptr;
    size_t size = 0;
};

class CDayDataReader {
public:
    virtual ~CDayDataReader() = default;
    virtual int Open(CString path, int flag) = 0;
    // The bars of the stock the request packet names; null when there are none.
    virtual const ReadBlock* GetBars(const void* packet, int flag) = 0;
};
