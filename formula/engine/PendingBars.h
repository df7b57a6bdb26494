// Bars handed to a data source and not yet converted into its series. A formula reads only
// some of the eight series (a screening often just the close and the volume), so each series is
// converted when it is first looked up. The records are copied with the units they came with:
// the caller may free its records, or change the source's units, before a series is read. A
// caller that keeps its records until it is done with the source (a screening's security) lends
// them instead: the bars a formula never reads are then never copied nor touched.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>
#include "formula/engine/CalcValue.h"
#include "formula/engine/SpinLock.h"

class PendingBars {
public:
    struct Units {
        double price, volume, amount, netValue;
    };

    // Holds bars [first, count) of records for each series key from 1 to 8; lent, the records
    // themselves until EndLoan, else a copy.
    void Hold(const uint8_t* records, int32_t first, int32_t count, const Units& units, bool lent = false);
    // The lent records are no longer there: the bars not converted by now read as invalid, as
    // bars that never came (never the caller's freed or reused memory, nor an earlier security's
    // values left in a series).
    void EndLoan();
    // Whether lent records are still read in place (a loan not ended yet).
    bool Lent() const;
    // Nothing is converted any more.
    void Drop();
    bool Holds(uint16_t key) const { return (keys_.load(std::memory_order_acquire) & Bit(key)) != 0; }
    // Converts the held bars of one series into out (count elements) and stops holding them.
    void Convert(uint16_t key, CalcValue* out);
    // Converts only the held bars of one series from bar `from` on (a last-bars evaluation reads
    // no earlier ones); the earlier ones stay held, for Convert or a wider ConvertFrom.
    void ConvertFrom(uint16_t key, CalcValue* out, int32_t from);
    // The same for a series whose elements someone is about to write: held bars are converted
    // first only when keep asks for the old elements.
    void Release(uint16_t key, CalcValue* out, bool keep);

private:
    static uint32_t Bit(uint16_t key) { return key < 32 ? 1u << key : 0; }
    static constexpr uint16_t kKeys = 9;  // the series keys 1 to 8
    // Bars [from, convertedFrom_[key]) of a held series into out; the lock is held.
    void ConvertRange(uint16_t key, CalcValue* out, int32_t from);
    // Bars [from, end) of a held series into out, whether lent records are there or gone.
    void ConvertBars(uint16_t key, CalcValue* out, int32_t from, int32_t end) const;

    std::vector<uint8_t> records_;  // bars [first_, count_), back to back, when copied
    const uint8_t* bars_ = nullptr;  // bar first_ of the copy or of the lent records; null: gone
    bool lent_ = false;
    int32_t first_ = 0;
    int32_t count_ = 0;
    Units units_{};
    // Per held key, the first bar converted so far (count_: none yet); the bars from it on are.
    // Read without the lock by a look-up that finds its bars converted already: each is stored
    // once the bars from it on are written.
    std::atomic<int32_t> convertedFrom_[kKeys] = {};
    std::atomic<uint32_t> keys_{0};
    mutable SpinLock lock_;  // a series may be looked up from a const source by two readers at once
};
