#include "datastore/DayDataExporter.h"
#include "shared/market/SeamRegistry.h"
#include <algorithm>
#include <cstring>
#include <ctime>
#include <mutex>
#include "datastore/DataProgress.h"
#include "datastore/KvtFileReader.h"
#include "datastore/LocalDataFolders.h"
#include "shared/market/BarRecord.h"
#include "shared/market/ExRightFile.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/PathParts.h"
#include "shared/market/ProfileDates.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/StockEntry.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

const char kLocationText[] = "^_^ 请您告诉我您要将结果输出到何处?\r\n\r\n或者您指定的日期为无效日期\r\n\r\n";
const char kStoppedText[] = "O_O 用户终止生成%s\r\n\r\n";
const char kNoDataText[] = ":-( 没有找到任何数据,生成 %s 失败!\r\n\r\n";
const char kFileText[] = ":-( 操作文件:%s失败\r\n\r\n";
const char kFaultText[] = ":-( 数据生成过程中出现异常错误,结果文件:%s可能数据不完整!\r\n\r\n";
constexpr int32_t kHeaderTag = 4000;

std::mutex& RangeLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

SelectedStockRange& Range()
{
    static auto* range = new SelectedStockRange;
    return *range;
}

std::vector<const StockEntry*> SelectedStocks()
{
    SelectedStockRange range;
    {
        std::lock_guard<std::mutex> guard(RangeLock());
        range = Range();
    }
    return range ? range() : std::vector<const StockEntry*>();
}

int NextDay(int date)
{
    int year = date / 10000, month = date / 100 % 100, day = date % 100;
    if (++day > DaysInMonth(year, month - 1)) {
        day = 1;
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return year * 10000 + month * 100 + day;
}

// Minute bars carry (year - 1990) x 10^8 + MMDDhhmm: the day of such a stamp.
int DayOfMinuteStamp(uint32_t stamp)
{
    return static_cast<int>((stamp / 100000000u + 1990) * 10000 + stamp / 10000u % 10000u);
}

bool SameMinuteDay(uint32_t stamp, int date)
{
    return static_cast<int>(stamp / 100000000u) == date / 10000 - 1990 &&
           static_cast<int>(stamp / 10000u % 10000u) == date % 10000;
}

void AppendExportRecord(std::vector<uint8_t>& out, const uint8_t* bar)
{
    out.insert(out.end(), bar, bar + 28);
    out.insert(out.end(), bar + offsetof(BarRecord, extraPrice), bar + offsetof(BarRecord, extraPrice) + 2);
}

CString WithPath(const char* format, const CString& path)
{
    CString text;
    text.Format(format, static_cast<LPCSTR>(path));
    return text;
}

}  // namespace

ZQ_SEAM(SelectedStockRange);
void SetSelectedStockRange(SelectedStockRange range)
{
    ZQ_SEAM_SET(SelectedStockRange, range);
    std::lock_guard<std::mutex> guard(RangeLock());
    Range() = std::move(range);
}

CDayDataExporter::~CDayDataExporter()
{
    m_files.clear();
}

void CDayDataExporter::SetNotify(HWND window, UINT message)
{
    m_window = window;
    m_message = message;
}

int CDayDataExporter::CollectFiles(const CString& folder, MarketType market, int mode)
{
    const DWORD attributes = folder.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(folder);
    const bool folderExists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    std::vector<CString> found;
    const std::vector<const StockEntry*> selected = SelectedStocks();
    if (!selected.empty()) {
        for (const StockEntry* entry : selected) {
            if (entry == nullptr || (entry->key.type & 0xFFF0) != market)
                continue;
            CString path = folder + "\\" + entry->key.GetCode() + (mode == 1 ? ".nmn" : ".day");
            if (!folderExists || !CanReadFile(path)) {
                // The store's own bar file of the security, where this program files its bars.
                const int16_t period = 1;
                GetLocalDataFilePath(path, &entry->key, mode == 1 ? kDataMinuteBars : kDataDayBars, 0, "", &period);
            }
            if (CanReadFile(path))
                found.push_back(path);
        }
    } else if (folderExists) {
        WIN32_FIND_DATAA data;
        HANDLE find = ::FindFirstFileA(folder + "\\*", &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                    found.push_back(folder + "\\" + data.cFileName);
            } while (::FindNextFileA(find, &data));
            ::FindClose(find);
        }
        std::sort(found.begin(), found.end(), [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    }
    m_files.insert(m_files.end(), found.begin(), found.end());
    return static_cast<int>(found.size());
}

void CDayDataExporter::BuildDates(int start, int endOrCount, int mode)
{
    m_dates.clear();
    m_datesGathered = endOrCount == 0;
    if (m_datesGathered) {
        std::vector<uint8_t> bytes;
        if (!m_files.empty() && ReadWholeFile(m_files.front(), bytes)) {
            for (size_t at = 0; at + sizeof(BarRecord) <= bytes.size(); at += sizeof(BarRecord)) {
                uint32_t stamp = 0;
                std::memcpy(&stamp, bytes.data() + at, 4);
                const int date = mode == 1 ? DayOfMinuteStamp(stamp) : static_cast<int>(stamp);
                if (std::find(m_dates.begin(), m_dates.end(), date) == m_dates.end())
                    m_dates.push_back(date);
            }
        } else {
            m_dates.push_back(start);
        }
        return;
    }
    if (endOrCount > 9999999) {
        for (int date = start; date <= endOrCount && IsValidDate(date); date = NextDay(date))
            m_dates.push_back(date);
        return;
    }
    int date = start;
    for (int i = 0; i < endOrCount && IsValidDate(date); ++i, date = NextDay(date))
        m_dates.push_back(date);
}

std::unique_ptr<std::vector<uint8_t>> CDayDataExporter::ReadDayFileRecords(int date, const CString& path, int mode,
                                                                          std::vector<int>* dates)
{
    if (path.IsEmpty() || !IsValidDate(date))
        return nullptr;
    try {
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(path, bytes))
            return nullptr;
        auto records = std::make_unique<std::vector<uint8_t>>();
        for (size_t at = 0; at + sizeof(BarRecord) <= bytes.size(); at += sizeof(BarRecord)) {
            const uint8_t* bar = bytes.data() + at;
            uint32_t stamp = 0;
            std::memcpy(&stamp, bar, 4);
            if (m_datesGathered && dates != nullptr) {
                const int day = mode == 1 ? DayOfMinuteStamp(stamp) : static_cast<int>(stamp);
                if (std::find(dates->begin(), dates->end(), day) == dates->end())
                    dates->push_back(day);
            }
            if (mode == 0 && static_cast<int>(stamp) == date) {
                AppendExportRecord(*records, bar);
                return records;
            }
            if (mode == 1 && SameMinuteDay(stamp, date))
                AppendExportRecord(*records, bar);
        }
        if (mode != 1 || records->empty())
            return nullptr;
        return records;
    } catch (...) {
        return nullptr;
    }
}

CString CDayDataExporter::Generate(const ExportParameters& parameters)
{
    m_root = ReadProfileStringOr("数据读取路径", "盘后数据", "", GetApplicationProfilePath());
    if (m_root.IsEmpty())
        m_root = GetModuleFolder() + "data";
    m_root.TrimRight("\\/");
    m_output = parameters.output;
    m_files.clear();
    const int mode = parameters.dataKind == 1 ? 1 : 0;
    const char* sub = mode == 1 ? "min" : "day";
    m_shanghaiCount = CollectFiles(m_root + "\\shase\\" + sub, 0x1100, mode);
    m_shenzhenCount = CollectFiles(m_root + "\\sznse\\" + sub, 0x1200, mode);
    m_header[0] = kKvtMagic;
    m_header[1] = static_cast<int32_t>(std::time(nullptr));
    m_header[2] = m_shanghaiCount + m_shenzhenCount;
    m_header[3] = kHeaderTag;
    BuildDates(parameters.start, parameters.endOrCount, mode);
    return Export(mode);
}

CString CDayDataExporter::Export(int mode)
{
    if (m_output.IsEmpty() || (m_dates.empty() && !m_datesGathered))
        return kLocationText;
    // One date, also when it was gathered from the data: that date is the one exported.
    if (m_dates.size() == 1)
        return ExportDays(mode, true);
    return ExportDays(mode, false);
}

CString CDayDataExporter::ExportDays(int mode, bool oneDay)
{
    if (oneDay && !IsValidDate(m_dates.front()))
        return kLocationText;
    // Written aside and moved over the target when complete, so a reader never sees half a file.
    FileWriteAside out(m_output);
    if (!out.IsOpen())
        return WithPath(kFileText, m_output);
    bool written = false;
    try {
        out.Write(m_header, sizeof(m_header));
        const LRESULT answer =
            SendDataProgress(m_window, m_message, kProgressStart, static_cast<int32_t>(m_files.size()), 0, m_output);
        const int32_t* goOn = GoOnFlagOfAnswer(m_window, answer);
        for (size_t i = 0; i < m_files.size(); ++i) {
            if (!GoOn(goOn)) {
                // The one-day export keeps what it wrote; the many-day export leaves nothing.
                if (oneDay)
                    out.Commit();
                return WithPath(kStoppedText, m_output);
            }
            const CString& path = m_files[i];
            CString code = PathLastElement(path);
            const int dot = code.ReverseFind('.');
            if (dot >= 0)
                code = code.Left(dot);
            KvtBlockHeader header{};
            header.marker = kDayDataMarker;
            header.key.type = static_cast<int>(i) < m_shanghaiCount ? 0x1100 : 0x1200;
            header.key.SetCode(code.Left(6));
            std::vector<uint8_t> block;
            for (size_t d = 0; d < m_dates.size() && (!oneDay || d == 0); ++d) {
                auto records = ReadDayFileRecords(m_dates[d], path, mode, oneDay ? nullptr : &m_dates);
                if (records)
                    block.insert(block.end(), records->begin(), records->end());
            }
            if (!block.empty() && block.size() <= 0x7FFFFFFF - sizeof(header)) {
                header.length = static_cast<int32_t>(block.size());
                out.Write(&header, sizeof(header));
                out.Write(block.data(), block.size());
                written = true;
            }
            SendDataProgress(m_window, m_message, kProgressStep, static_cast<int32_t>(m_files.size()),
                             static_cast<int32_t>(i + 1), path);
        }
        if (!oneDay && !written)
            return WithPath(kNoDataText, m_output);
        const uint32_t end[2] = {kDayDataMarker, 0};
        out.Write(end, sizeof(end));
        if (!written)
            return WithPath(kNoDataText, m_output);
        if (!out.Commit())
            return WithPath(kFileText, m_output);
    } catch (...) {
        out.Commit();  // what was written stays
        return WithPath(kFaultText, m_output);
    }
    if (oneDay)
        return "^_^ 数据生成成功!\r\n\r\n^_^ 结果文件:" + m_output + "!\r\n\r\n";
    return WithPath("^_^ 数据生成成功,结果文件:%s\r\n\r\n", m_output);
}
