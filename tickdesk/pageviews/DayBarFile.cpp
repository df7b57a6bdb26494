/*
 * Sizes and fills the request for day bars, checks and copies the bars of an answer, and merges
 * them with the records read from a stock's file. ReadDayBarAnswer and ReadDayBarFile each yield a
 * list, and MergeDayBars joins the two, converting bars through ToFileRecord. The lists run in
 * opposite directions: bars oldest first, file records newest first.
 */
#include "tickdesk/pageviews/DayBarFile.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include "shared/market/PacketBytes.h"

uint16_t DayBarCount(int32_t startDate, int64_t now)
{
    if (startDate == 0)
        return kDayBarMaxCount;
    std::tm start{};
    start.tm_year = startDate / 10000 - 1900;
    start.tm_mon = startDate / 100 % 100 - 1;
    start.tm_mday = startDate % 100;
    // -1 lets mktime settle daylight saving itself, so the result is true local midnight; 20240315
    // gives year 124, month 2, day 15.
    start.tm_isdst = -1;
    const std::time_t placed = std::mktime(&start);
    if (placed == static_cast<std::time_t>(-1))
        return kDayBarMaxCount;
    const auto midnight = static_cast<int64_t>(placed);
    // The added second completes a day one second early: 86399 seconds after midnight already give
    // 1. A start date ahead of now counts by its distance too.
    const int64_t days = std::llabs((now - midnight + 1) / 86400) & 0xFFFF;
    if (days < 10)
        return 10;
    return days > 0x7FFF ? kDayBarMaxCount : static_cast<uint16_t>(days);
}

DayBarRequest BuildDayBarRequest(const StockKey& key, uint8_t sequence, uint32_t requester, uint16_t count)
{
    DayBarRequest r{};
    r.type = kDayBarRequestType;
    r.sequence = sequence;
    r.requester = requester;
    r.stock = key;
    r.three = 3;
    r.count = count;
    r.dayUnit = 16;
    r.stockAgain = key;
    return r;
}

bool ReadDayBarAnswer(const uint8_t* packet, size_t length, std::vector<DayBarAnswerBar>* bars)
{
    bars->clear();
    if (packet == nullptr || length < kDayBarAnswerHead)
        return false;
    const int32_t count = ValueAt<int32_t>(packet, kDayBarAnswerCountOffset);
    // Dividing the space avoids a product that could overflow: 84 bytes leave 64 after the head,
    // room for 2 bars, so a count of 3 fails.
    if (count < 0 || static_cast<uint64_t>(count) > (length - kDayBarAnswerHead) / sizeof(DayBarAnswerBar))
        return false;
    bars->resize(static_cast<size_t>(count));
    if (count > 0)
        std::memcpy(bars->data(), packet + kDayBarAnswerHead, static_cast<size_t>(count) * sizeof(DayBarAnswerBar));
    return true;
}

DayBarFileRecord ToFileRecord(const DayBarAnswerBar& bar, int priceUnit)
{
    const float unit = static_cast<float>(priceUnit < 1 ? 1000 : priceUnit);
    // The record holds volume before amount, the reverse of the answer, so this order matters.
    // With unit 1000 a price of 12340 becomes 12.34.
    return {bar.date,
            static_cast<float>(bar.open) / unit,
            static_cast<float>(bar.high) / unit,
            static_cast<float>(bar.low) / unit,
            static_cast<float>(bar.close) / unit,
            static_cast<float>(bar.volume),
            static_cast<float>(bar.amount) * 0.1f};
}

CString DayBarFileName(const StockKey& key)
{
    // The code becomes part of a file name, so separators and dots are refused, and so is a zero
    // byte from a shorter code.
    for (char c : key.code)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return CString();
    const bool shareMarket = ((key.type >> 12) & 0xF) == 1 && ((key.type >> 8) & 0xF) == 1;
    CString name;
    name.Format("%d-%.6s.dat", shareMarket ? 1 : 0, key.code);
    return name;
}

std::vector<DayBarFileRecord> ReadDayBarFile(const char* path)
{
    std::vector<DayBarFileRecord> records;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr)
        return records;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        const size_t n = size > 0 ? static_cast<size_t>(size) / sizeof(DayBarFileRecord) : 0;
        // A 280-byte file gives 10 records, a 290-byte one none; a short read drops everything
        // rather than keep a partial list.
        if (size > 0 && static_cast<size_t>(size) % sizeof(DayBarFileRecord) == 0 && n <= kDayBarFileMaxRecords &&
            std::fseek(f, 0, SEEK_SET) == 0) {
            records.resize(n);
            if (std::fread(records.data(), sizeof(DayBarFileRecord), n, f) != n)
                records.clear();
        }
    }
    std::fclose(f);
    return records;
}

std::vector<DayBarFileRecord> MergeDayBars(const std::vector<DayBarAnswerBar>& bars,
                                           const std::vector<DayBarFileRecord>& file, int priceUnit)
{
    std::vector<DayBarFileRecord> out;
    out.reserve(bars.size() + file.size());
    size_t f = 0;
    size_t b = bars.size();
    // Takes bars from the back and file records from the front. Bars of days 2 and 3 with file
    // days 4, 3, 1 give 4, 3 (from the bar), 2, 1.
    while (b > 0 && f < file.size()) {
        const DayBarAnswerBar& bar = bars[b - 1];
        if (file[f].date > bar.date) {
            out.push_back(file[f++]);
            continue;
        }
        if (file[f].date == bar.date)
            ++f;
        out.push_back(ToFileRecord(bar, priceUnit));
        --b;
    }
    for (; b > 0; --b)
        out.push_back(ToFileRecord(bars[b - 1], priceUnit));
    for (; f < file.size(); ++f)
        out.push_back(file[f]);
    return out;
}
