/*
 * Indexes a day-data file once and then serves bars from it one security at a time. Open resets
 * the reader, opens the file and has BuildIndex walk it from marker to marker, storing each
 * accepted block's offset and the byte length of its records. GetBars and GetRawRecords both go
 * through FindBlock, which looks the key up and reads just that block from disk. Results lie in
 * per-thread buffers, so a returned pointer holds only until the same thread asks again, on
 * whichever reader.
 */
#include "datastore/DadFileReader.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "datastore/DataProgress.h"
#include "shared/market/BarRecord.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PathParts.h"
#include "shared/market/ProfileDates.h"

namespace {

constexpr int kDadRecordSize = 32;
constexpr UINT kProbeWindow = 65536;

#pragma pack(push, 1)
struct DadRecord {
    int32_t time;
    float open, high, low, close, volume, amount;
    uint32_t unused;
};
struct RawDadRecord {
    int32_t date;
    float values[6];
    uint16_t zero;
};
#pragma pack(pop)
static_assert(sizeof(DadRecord) == kDadRecordSize);
static_assert(sizeof(RawDadRecord) == 30);

// Whether the amount field holds an integer rather than a float for this market word.
bool AmountIsRawInteger(MarketType type)
{
    const int category = type & 0x000F;
    // 0x1100 and 0x110E qualify; 0x1101 does not, nor does 0x1000, whose second digit is zero.
    return (type & 0xF000) == 0x1000 && (type & 0x0F00) != 0 && (category == 0 || category == 14);
}

// The index key: the market word without its category and the code without padding, so
// that a request's key finds the block of its security and of no other.
uint64_t DayDataKey(const StockKey& key)
{
    CString code = key.GetCode();
    code.TrimRight(' ');
    char bytes[6] = {};
    std::memcpy(bytes, static_cast<const char*>(code), std::min(6, code.GetLength()));
    uint64_t value = static_cast<uint16_t>(key.type & 0xFFF0);
    // Two bytes of market and six of code fill the 64 bits: 0x1100 with 600000 gives
    // 0x1100363030303030. Shorter codes end in zero bytes, and characters past the sixth do not
    // count.
    for (char c : bytes)
        value = (value << 8) | static_cast<uint8_t>(c);
    return value;
}

}  // namespace

int32_t ClampFloatToInt32(double value)
{
    // Converting NaN or a value outside the int32 range is undefined in C++, so both are settled
    // before the cast. NaN needs its own test because it fails both range comparisons.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

CDadFileReader::CDadFileReader() = default;

CDadFileReader::~CDadFileReader()
{
    Close();
}

void CDadFileReader::Close()
{
    // Abort closes without throwing, which matters because the destructor comes through here.
    if (m_file)
        m_file->Abort();
    m_file.reset();
    m_index.clear();
    m_length = 0;
    // Otherwise the next file's markers could be answered from the old file's window.
    m_windowAt = -1;
}

bool CDadFileReader::OpenFile(const CString& path, const char* extension, UINT share)
{
    // The old file goes first, so a refused path leaves the reader closed.
    Close();
    if (path.GetLength() < 4 || path.Right(4).CompareNoCase(extension) != 0)
        return false;
    const DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return false;
    auto file = std::make_unique<CFile>();
    if (!file->Open(path, CFile::modeRead | CFile::typeBinary | share))
        return false;
    m_length = static_cast<int64_t>(file->GetLength());
    m_file = std::move(file);
    return true;
}

int CDadFileReader::Open(CString path, const int32_t* goOn)
{
    if (path.IsEmpty()) {
        Close();
        return 1;
    }
    if (!OpenFile(path, ".dad", CFile::shareDenyRead))
        return 0;
    m_headerSize = 32;
    m_recordSize = 32;
    // The result is 1 however many blocks were indexed, even when goOn ended the walk, so the
    // caller must test the flag itself.
    BuildIndex(goOn);
    return 1;
}

UINT CDadFileReader::ReadAt(int64_t offset, void* buffer, UINT size)
{
    if (!m_file || offset < 0 || offset >= m_length)
        return 0;
    m_file->Seek(offset, CFile::begin);
    return m_file->Read(buffer, size);
}

bool CDadFileReader::MarkerAt(int64_t offset)
{
    if (offset < 0 || offset + 4 > m_length)
        return false;
    // A miss loads up to 65536 bytes from the probed offset on, so one read can serve 2048 probes
    // 32 bytes apart.
    if (m_windowAt < 0 || offset < m_windowAt || offset + 4 > m_windowAt + static_cast<int64_t>(m_window.size())) {
        m_window.resize(kProbeWindow);
        const UINT got = ReadAt(offset, m_window.data(), kProbeWindow);
        m_window.resize(got);
        m_windowAt = offset;
        if (got < 4)
            return false;
    }
    uint32_t word = 0;
    std::memcpy(&word, m_window.data() + (offset - m_windowAt), 4);
    return word == kDayDataMarker;
}

void CDadFileReader::BuildIndex(const int32_t* goOn)
{
    m_index.clear();
    int64_t offset = 0;
    // Whatever precedes the first block is skipped four bytes at a time, so that block must start
    // at a multiple of 4.
    while (offset + 4 <= m_length && !MarkerAt(offset))
        offset += 4;
    const HWND window = GetDataJobWindow();
    const UINT message = GetDownloadDataMessage();
    const int32_t total = static_cast<int32_t>(std::min<int64_t>(m_length, std::numeric_limits<int32_t>::max()));
    const CString name = PathLastElement(m_file->GetFilePath());
    SendDataProgress(window, message, kProgressStep, total, 0, name);
    while (offset < m_length && GoOn(goOn)) {
        const int64_t at = offset;
        const int32_t length = NextBlock(offset);
        StockKey key{};
        // An unmoved offset means that no block was measured, and going on would loop forever. A
        // refused key ends the walk too, leaving later blocks out of the index.
        if (offset <= at || !ReadBlockKey(at, key))
            break;
        // A block must end at a marker or at the end of the file. With 130 bytes and one block at
        // 0, the probes stop at 128, so that block is not indexed.
        if (offset != m_length && !MarkerAt(offset))
            break;
        const int32_t done = static_cast<int32_t>(std::min<int64_t>(offset, std::numeric_limits<int32_t>::max()));
        SendDataProgress(window, message, kProgressStep, total, done, key.GetCode());
        m_index.emplace(DayDataKey(key), Node{at, length});  // the first block of a key wins
    }
}

int32_t CDadFileReader::NextBlock(int64_t& offset)
{
    if (!MarkerAt(offset))
        return 0;
    int64_t probe = offset + 2 * kDadRecordSize;
    // With markers at 0 and 128 the probes test 64, 96 and 128; the length is 128 - 0 - 32 = 96
    // bytes, three records.
    while (probe + 4 <= m_length && !MarkerAt(probe))
        probe += kDadRecordSize;
    const int64_t records = probe - offset - kDadRecordSize;
    if (records > std::numeric_limits<int32_t>::max())
        return 0;
    offset = probe;
    return static_cast<int32_t>(records);
}

bool CDadFileReader::ReadBlockKey(int64_t offset, StockKey& key)
{
    char text[9] = {};
    if (ReadAt(offset + 4, text, 8) < 8)
        return false;
    CString code(text);
    code.TrimRight(' ');
    MarketType market = 0;
    CString rest = code.GetLength() >= 2 ? code.Mid(2) : CString();
    if (code.Left(2) == "SH") {
        market = 0x1100;
    } else if (code.Left(2) == "SZ") {
        market = 0x1200;
        // A short code gets two zeros in front: SZ0001 becomes 000001.
        if (rest.GetLength() <= 5)
            rest = "00" + rest;
    } else {
        return false;
    }
    key.Clear();
    key.type = market;
    key.SetCode(rest);
    return true;
}

const CDadFileReader::Node* CDadFileReader::FindNode(const StockKey& key) const
{
    const auto found = m_index.find(DayDataKey(key));
    return found == m_index.end() ? nullptr : &found->second;
}

const ReadBlock* CDadFileReader::FindBlock(const StockKey& key)
{
    thread_local std::vector<uint8_t> bytes;
    thread_local ReadBlock block;
    const Node* node = FindNode(key);
    if (node == nullptr || node->length <= 0 || !m_file)
        return nullptr;
    bytes.resize(static_cast<size_t>(node->length));
    if (ReadAt(node->offset + m_headerSize, bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
        return nullptr;
    block.data = bytes.data();
    block.size = bytes.size();
    return &block;
}

const ReadBlock* CDadFileReader::GetBars(const void* packet, int priceUnit)
{
    thread_local std::vector<uint8_t> bars;
    thread_local ReadBlock block;
    if (packet == nullptr)
        return nullptr;
    const StockKey key = ValueAt<StockKey>(packet, 20);
    const ReadBlock* records = FindBlock(key);
    if (records == nullptr)
        return nullptr;
    const double unit = priceUnit <= 0 ? 1.0 : priceUnit;
    const size_t count = records->size / kDadRecordSize;
    bars.assign(count * sizeof(BarRecord), 0);
    for (size_t i = 0; i < count; ++i) {
        DadRecord in;
        std::memcpy(&in, records->data + i * kDadRecordSize, sizeof(in));
        BarRecord bar{};
        bar.date = TimeToDate(in.time);
        // Scaled in double before truncation: 12.5 at a unit of 1000 becomes 12500.
        bar.open = ClampFloatToInt32(in.open * unit);
        bar.high = ClampFloatToInt32(in.high * unit);
        bar.low = ClampFloatToInt32(in.low * unit);
        bar.close = ClampFloatToInt32(in.close * unit);
        // The key is the request's, so its category decides here; keys read from the file have
        // category 0.
        if (AmountIsRawInteger(key.type))
            std::memcpy(&bar.amount, &in.amount, 4);
        else
            bar.amount = ClampFloatToInt32(in.amount);
        bar.volume = static_cast<uint32_t>(ClampFloatToInt32(in.volume));
        std::memcpy(bars.data() + i * sizeof(BarRecord), &bar, sizeof(bar));
    }
    block.data = bars.data();
    block.size = bars.size();
    return count == 0 ? nullptr : &block;
}

const ReadBlock* CDadFileReader::GetRawRecords(const StockKey& key)
{
    thread_local std::vector<uint8_t> raw;
    thread_local ReadBlock block;
    const ReadBlock* records = FindBlock(key);
    if (records == nullptr)
        return nullptr;
    const size_t count = records->size / kDadRecordSize;
    raw.assign(count * sizeof(RawDadRecord), 0);
    for (size_t i = 0; i < count; ++i) {
        DadRecord in;
        std::memcpy(&in, records->data + i * kDadRecordSize, sizeof(in));
        RawDadRecord out{};
        out.date = TimeToDate(in.time);
        // The six floats from open to amount lie in the same order in both records, so one 24-byte
        // copy moves them.
        std::memcpy(out.values, &in.open, sizeof(out.values));
        std::memcpy(raw.data() + i * sizeof(RawDadRecord), &out, sizeof(out));
    }
    block.data = raw.data();
    block.size = raw.size();
    return count == 0 ? nullptr : &block;
}
