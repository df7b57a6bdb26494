#include "shared/market/UniteAnalysisFiles.h"
#include <windows.h>
#include <cstdlib>
#include "shared/market/ArchiveImage.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/ValueItems.h"

namespace {

constexpr const char* kTypeKeys[kUniteSideCount] = {"A-Type", "B-Type", "H-Type"};
constexpr const char* kCodeKeys[kUniteSideCount] = {"A-Code", "B-Code", "H-Code"};
// Characters read per key, the terminator included: 99 for A and B, 100 for H.
constexpr DWORD kKeyBuffer[kUniteSideCount] = {100, 100, 101};
// The smallest column: a 2-byte id and a 1-byte empty caption.
constexpr size_t kSmallestColumn = 3;
constexpr unsigned kFinanceTotalShares = 11151;
constexpr unsigned kFinanceHShares = 11156;
constexpr int kTotalSharesColumn = 11267;

double TotalShares(const float* finance)
{
    const double total = GetFinanceValue(finance, kFinanceTotalShares);
    return total == kInvalidItemValue ? 0 : total;
}

CString ReadKey(const char* path, const char* section, const char* key, DWORD size)
{
    char text[104] = "";
    ::GetPrivateProfileStringA(section, key, "", text, size, path);
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    return CString(p);
}

}  // namespace

bool ReadUniteSection(const char* iniPath, int nSection, UniteSectionKeys& out)
{
    out = UniteSectionKeys();
    char section[16];
    wsprintfA(section, "%d", nSection);
    for (int side = 0; side < kUniteSideCount; ++side) {
        const CString type = ReadKey(iniPath, section, kTypeKeys[side], kKeyBuffer[side]);
        const CString code = ReadKey(iniPath, section, kCodeKeys[side], kKeyBuffer[side]);
        if (type.IsEmpty() || code.IsEmpty())
            continue;
        out.present[side] = true;
        out.keys[side].type = static_cast<MarketType>(std::strtoul(type, nullptr, 10));
        out.keys[side].SetCode(code.Left(6));
    }
    return out.Any();
}

std::vector<UniteSectionKeys> ReadUniteSections(const char* iniPath)
{
    std::vector<UniteSectionKeys> sections;
    UniteSectionKeys keys;
    for (int n = 0; ReadUniteSection(iniPath, n, keys); ++n)
        sections.push_back(keys);
    return sections;
}

int UniteColumnSide(int id)
{
    if (id >= 11223 && id <= 11236)
        return kUniteSideA;
    if (id >= 11237 && id <= 11250)
        return kUniteSideB;
    if (id >= 11251 && id <= 11264)
        return kUniteSideH;
    return -1;
}

bool IsUniteColumnId(int id) { return id >= kUniteFirstColumnId && id <= kUniteLastColumnId; }

bool ParseUniteColumns(const uint8_t* bytes, size_t length, std::vector<UniteColumnSpec>& columns)
{
    ArchiveImageReader reader(bytes, length);
    int32_t count = 0;
    if (!reader.Get(count) || count < 0 || static_cast<size_t>(count) > reader.Remaining() / kSmallestColumn)
        return false;
    std::vector<UniteColumnSpec> read;
    for (int32_t i = 0; i < count; ++i) {
        UniteColumnSpec column;
        if (!reader.Get(column.id) || !reader.GetString(column.caption))
            return false;
        if (IsUniteColumnId(column.id))
            read.push_back(column);
    }
    if (read.empty())
        return false;
    columns.swap(read);
    return true;
}

std::vector<uint8_t> EncodeUniteColumns(const std::vector<UniteColumnSpec>& columns)
{
    ArchiveImageWriter writer;
    writer.Put(static_cast<int32_t>(columns.size()));
    for (const UniteColumnSpec& column : columns) {
        writer.Put(column.id);
        writer.PutString(column.caption);
    }
    return writer.m_bytes;
}

bool LoadUniteColumns(const char* path, std::vector<UniteColumnSpec>& columns)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes) || bytes.empty())
        return false;
    return ParseUniteColumns(bytes.data(), bytes.size(), columns);
}

bool SaveUniteColumns(const char* path, const std::vector<UniteColumnSpec>& columns)
{
    const std::vector<uint8_t> bytes = EncodeUniteColumns(columns);
    return WriteFileAside(path, bytes.data(), bytes.size());
}

bool IsUniteFinanceColumn(int id) { return id == 11228 || id == 11242 || id == 11256 || id == kTotalSharesColumn; }

bool UniteFinanceCellText(int id, const float* financeOfA, CString& text)
{
    if (financeOfA == nullptr || !IsUniteFinanceColumn(id))
        return false;
    const double total = TotalShares(financeOfA);
    if (id == kTotalSharesColumn) {
        text.Format("%f", total);
        return true;
    }
    static const unsigned kParts[kUniteSideCount] = {kFinanceCirculatingA, kFinanceBShares, kFinanceHShares};
    const double part = GetFinanceValue(financeOfA, kParts[UniteColumnSide(id)]);
    const double percent = total == 0 || part == kInvalidItemValue ? 0 : part / total * 100;
    text.Format("%2.2f%%", percent);
    return true;
}
