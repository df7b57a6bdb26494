// The bar files read lately, kept whole in memory: a file that has not changed since (its
// size and last-write time, read with one attribute query that opens nothing) is not opened
// again. A screening over the market run again, or the charts of the same stocks, then reads
// no file at all; under Wine each open, read and close of a file costs requests to its server.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include "datastore/BarRequest.h"

class BarFileCache {
public:
    explicit BarFileCache(uint64_t mostBytes);
    BarFileCache(const BarFileCache&) = delete;
    BarFileCache& operator=(const BarFileCache&) = delete;

    // The whole file's bars: empty when it is missing, empty or not a whole number of bars.
    // Unchanged files come from memory; others are read and kept, the least recently read
    // going first once the bytes kept pass the bound. Safe from any thread.
    std::shared_ptr<const BarBlock> Read(const char* path);
    void Clear();
    uint64_t BytesKept() const;

    // The cache the local store's readers share (64 MB).
    static BarFileCache& Shared();

private:
    struct Entry {
        std::string path;
        uint64_t size = 0;
        uint64_t written = 0;
        std::shared_ptr<const BarBlock> bars;
    };
    using Order = std::list<Entry>;

    void Keep(Entry entry);

    const uint64_t m_mostBytes;
    mutable std::mutex m_lock;
    Order m_order;  // most recently read first
    std::unordered_map<std::string, Order::iterator> m_byPath;
    uint64_t m_bytes = 0;
};
