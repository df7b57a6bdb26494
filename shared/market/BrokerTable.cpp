/*
 * Loads the broker list from an ini file into records and indexes them by name and seat code for
 * exact lookup. The DETAIL section is read once into a map, BuildBroker makes one record per index
 * from it, and LoadBrokerFile files the accepted records. The table is created on first use and
 * shared by all callers; its index holds plain pointers into the records it owns, so both must be
 * emptied together.
 */
#include "shared/market/BrokerTable.h"
#include <cstring>
#include <new>
#include "platform/classlib/StringArray.h"
#include "shared/market/FixedText.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {
std::unique_ptr<BrokerTable>& Table()
{
    // The holder is allocated once and never deleted, so no destructor runs on the table at
    // program exit. Only FreeBrokerTable releases its contents.
    static auto* table = new std::unique_ptr<BrokerTable>;
    return *table;
}

void SetText(char* field, size_t width, const CString& text)
{
    // Always terminated: at most width - 1 bytes of the text.
    SetFixedField(field, width - 1, text);
    field[width - 1] = 0;
}

std::string Key(const char* text, size_t width)
{
    const CString value = FixedFieldText(text, width);
    return std::string(value.GetString(), value.GetLength());
}

// The DETAIL section read once: upper-cased key to value.
std::unordered_map<std::string, CString> ReadDetails(const char* file)
{
    std::unordered_map<std::string, CString> details;
    CStringArray keys;
    ReadProfileKeys("DETAIL", keys, file);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        CString key = keys.GetAt(i);
        // The value is fetched under the key's own spelling before the key is upper-cased for the
        // map. Of two keys that differ only in case, emplace keeps the first.
        const CString value = ReadProfileValue("DETAIL", key, "", file);
        key.MakeUpper();
        details.emplace(std::string(key.GetString(), key.GetLength()), value);
    }
    return details;
}

long long DecimalOf(const CString& text)
{
    const char* at = text.GetString();
    while (*at == ' ' || *at == '\t')
        ++at;
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+')
        ++at;
    long long value = 0;
    // Testing before each step keeps the result below 1,000,000,000,000, so seat arithmetic on it
    // cannot overflow. Reading stops at the first non-digit: "12a" gives 12, and empty text gives
    // 0.
    for (; *at >= '0' && *at <= '9' && value < 100000000000LL; ++at)
        value = value * 10 + (*at - '0');
    return negative ? -value : value;
}

std::unique_ptr<BrokerRecord> BuildBroker(const std::unordered_map<std::string, CString>& details, int i)
{
    const auto value = [&](const char* name) {
        CString key;
        // The index is appended to the name, so "NC" for broker 3 looks up "NC3". Names passed
        // here must be upper case, as the map's keys are.
        key.Format("%s%01d", name, i);
        const auto found = details.find(std::string(key.GetString(), key.GetLength()));
        return found == details.end() ? CString() : found->second;
    };
    const long long first = DecimalOf(value("CS"));
    const long long last = DecimalOf(value("CE"));
    std::vector<CString> others;
    const CString co = value("CO");
    // For "A,B" the pieces start at 0 and 2, and the next start, 4, passes the length 3 and ends
    // the loop. A trailing comma gives one more, empty piece, which counts as a seat.
    for (int start = 0; start <= co.GetLength() && !co.IsEmpty();) {
        int comma = co.Find(',', start);
        if (comma < 0)
            comma = co.GetLength();
        others.push_back(co.Mid(start, comma - start));
        start = comma + 1;
    }
    // A reversed range holds no seats (it would otherwise count seats it never writes).
    const long long range = last >= first ? last - first + 1 : 0;
    // CS 100, CE 102 and CO "7000,7001" make 3 + 2 = 5 seats, stored as 20 bytes: 0100, 0101,
    // 0102, 7000, 7001.
    const long long seats = range + static_cast<long long>(others.size());
    if (seats <= 0 || seats > kMaxBrokerSeats)
        return nullptr;
    auto record = std::make_unique<BrokerRecord>();
    SetText(record->nc, sizeof(record->nc), value("NC"));
    SetText(record->ne, sizeof(record->ne), value("NE"));
    SetText(record->telephone, sizeof(record->telephone), value("TEL"));
    record->seatCount = static_cast<int32_t>(seats);
    record->seats.assign(static_cast<size_t>(seats) * kBrokerSeatSize, 0);
    // The write position runs on through both loops, so the listed codes follow the range. The
    // seat count above has already sized the buffer for both.
    char* at = record->seats.data();
    for (long long seat = first; seat <= last && range > 0; ++seat, at += kBrokerSeatSize) {
        CString code;
        code.Format("%04lld", seat);
        SetFixedField(at, kBrokerSeatSize, code);  // a seat above 9999 keeps four characters
    }
    for (const CString& code : others) {
        SetFixedField(at, kBrokerSeatSize, code);
        at += kBrokerSeatSize;
    }
    return record;
}
}  // namespace

CString BrokerRecord::Seat(int i) const
{
    if (i < 0 || i >= seatCount)
        return CString();
    return FixedFieldText(seats.data() + static_cast<size_t>(i) * kBrokerSeatSize, kBrokerSeatSize);
}

int LoadBrokerFile(BrokerTable& table, const char* file)
{
    const int count = ReadProfileInt("BROKER", "NUM", kMissingProfileInt, file);
    if (count == kMissingProfileInt)
        return -1;
    try {
        const auto details = ReadDetails(file);
        // Every broker needs keys of its own: the section bounds the count.
        const long long keys = static_cast<long long>(details.size());
        // A negative NUM makes the loop below do nothing, and a huge one cannot run past the
        // number of keys read.
        const long long brokers = count < keys ? count : keys;
        for (int i = 0; i < brokers; ++i) {
            std::unique_ptr<BrokerRecord> record = BuildBroker(details, i);
            if (!record)
                continue;
            const std::string nc = Key(record->nc, sizeof(record->nc));
            if (!nc.empty() && table.map.count(nc))
                continue;  // the NC text is taken: rejected
            // The plain pointer is taken before the move and stays valid afterwards, because the
            // record itself does not move when the vector grows.
            BrokerRecord* kept = record.get();
            table.records.push_back(std::move(record));
            for (const std::string& key : {nc, Key(kept->ne, sizeof(kept->ne))}) {
                // Unlike a repeated NC text, a repeated NE text or seat code does not reject the
                // broker: the later record takes over the key.
                if (!key.empty())
                    table.map[key] = kept;
            }
            for (int s = 0; s < kept->seatCount; ++s) {
                const CString seat = kept->Seat(s);
                if (!seat.IsEmpty())
                    table.map[std::string(seat.GetString(), seat.GetLength())] = kept;
            }
        }
    } catch (const std::bad_alloc&) {
        return -2;
    }
    return static_cast<int>(table.records.size());
}

BrokerTable* GetBrokerTable()
{
    if (!Table()) {
        Table() = std::make_unique<BrokerTable>();
        // The load result is not kept. A missing or unusable file leaves a table that exists, so
        // later calls do not try again until FreeBrokerTable(true).
        LoadBrokerFile(*Table(), GetFolderPath(kFolderSetting) + "broker.ini");
    }
    return Table().get();
}

const BrokerRecord* FindBroker(const CString& text)
{
    const BrokerTable* table = GetBrokerTable();
    if (!table || text.IsEmpty())
        return nullptr;
    // The match is exact, including case. The answer points into the table and is valid only until
    // FreeBrokerTable is called.
    const auto found = table->map.find(std::string(text.GetString(), text.GetLength()));
    return found == table->map.end() ? nullptr : found->second;
}

void FreeBrokerTable(bool destroy)
{
    if (destroy) {
        Table().reset();
        return;
    }
    if (Table()) {
        // The index goes first because it points into the records. The table itself remains, so
        // GetBrokerTable then answers it empty and does not reload.
        Table()->map.clear();
        Table()->records.clear();
    }
}
