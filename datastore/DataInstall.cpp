/*
 * Runs one install request from start message to final report. InstallData wraps it in a Job,
 * whose Run exports, installs statements or installs bars. For bars the path is first expanded
 * into entries, then each entry gets a reader that is asked for every listed stock of a fitting
 * market, and what it returns is saved as after-hours data. Text gathers in the job's report while
 * progress goes to the job window, and a shared flag is tested between steps so that the run can
 * be stopped.
 */
#include "datastore/DataInstall.h"
#include <cstring>
#include <memory>
#include <mutex>
#include "datastore/AfterHoursData.h"
#include "datastore/DataProgress.h"
#include "datastore/DayDataExporter.h"
#include "datastore/KvtFileReader.h"
#include "datastore/LocalDataSource.h"
#include "platform/classlib/Exception.h"
#include "platform/classlib/InProcessMessage.h"
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/RegisteredMessage.h"
#include "shared/market/BarRecord.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/FolderTree.h"
#include "shared/market/MarketTables.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/StockEntry.h"
#include "shared/market/StockUnits.h"
#include "shared/market/ZipLibrary.h"

namespace {

constexpr int kBarRequestSize = 40;
constexpr int kDadAmountDivisor = 1000;
constexpr WPARAM kStatementsInstalled = 0x1002;

// The lock, the text and the local source are allocated once and not deleted, so they stay usable
// while other static objects are destroyed.
std::mutex& FolderTextLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

CString& FolderText()
{
    static auto* text = new CString;
    return *text;
}

void SetInstallFolderText(const CString& text)
{
    std::lock_guard<std::mutex> guard(FolderTextLock());
    FolderText() = text;
}

LocalDataSource& LocalSource()
{
    static auto* source = new LocalDataSource;
    return *source;
}

// The market a data folder holds by its name ("...\shase\DAY\"), 0 when it does not say: a
// Shanghai file must not be installed for the Shenzhen security of the same code.
MarketType MarketOfDataFolder(CString folder)
{
    folder.MakeLower();
    if (folder.Find("\\shase\\") >= 0)
        return 0x1100;
    if (folder.Find("\\sznse\\") >= 0)
        return 0x1200;
    return 0;
}

struct Job {
    const InstallRequest& request;
    HWND window;
    UINT message;
    int32_t* goOn = nullptr;
    PromptMessage report;
    bool success = false;

    LRESULT Send(int32_t code, int32_t value, int32_t done, const char* text)
    {
        return SendDataProgress(window, message, code, value, done, text);
    }

    // False when the job was stopped.
    bool InstallEntry(const CString& entry, const CPtrArray& stocks)
    {
        uint16_t kind = 0;
        CDayDataReader* reader = ClassifyInstallSource(entry, kind, nullptr);
        const bool local = IsLocalInstallSource(reader);
        // The local source is one shared object and must outlive the entry; a file reader was
        // created for this entry and is deleted with it.
        std::unique_ptr<CDayDataReader> owned(local ? nullptr : reader);
        if (local)
            SetInstallFolderText(entry);
        // Clears the folder text on every way out, exceptions included, so it does not outlast the
        // entry.
        struct FolderTextReset {
            ~FolderTextReset() { SetInstallFolderText(CString()); }
        } reset;
        if (reader == nullptr) {
            report.text += "打开文件 " + entry + " 错误!!!\r\n\r\n";
            // True lets the next entry be tried; false is kept for a stop.
            return true;
        }
        if (!reader->Open(entry, goOn)) {
            report.text += "初始化文件 " + entry + " 失败，请您确认磁盘空间是否够用!!!\r\n\r\n";
            Send(kProgressFileFailed, 0, 0, entry);
            return true;
        }
        report.text += "):安装文件 " + entry + " 数据开始!!!\r\n\r\n";
        // A .dad reader's Open also succeeds when the flag cut its indexing short, so the flag is
        // tested before any stock is installed.
        if (!GoOn(goOn)) {
            report.text += "被用户强制终止!!!\r\n\r\n";
            return false;
        }
        const int32_t total = static_cast<int32_t>(stocks.GetSize());
        Send(kProgressStep, total, 0, entry);
        const bool dad = HasExtension(entry, "dad");
        const MarketType folderMarket = local ? MarketOfDataFolder(entry) : 0;
        const uint16_t fileKind = kind & 0xF0;
        int n = 0;
        for (int32_t done = 0; done < total;) {
            if (!GoOn(goOn)) {
                report.text += "\r\n被用户强制终止!!!\r\n\r\n";
                return false;
            }
            const auto* stock = static_cast<const StockEntry*>(stocks[done]);
            // For a shase folder the market is 0x1100: types 0x1100 and 0x1101 pass, 0x1200 does
            // not. For files it is 0 and no stock is filtered here; a .dad index key already holds
            // the market.
            if (folderMarket == 0 || (stock->key.type & 0xFFF0) == folderMarket)
                n += InstallStock(*reader, *stock, fileKind, dad, n);
            ++done;
            Send(kProgressStep, total, done, entry);
        }
        report.text += "\r\n):安装文件 " + entry + " 数据结束!!!\r\n\r\n";
        return true;
    }

    // 1 when bars of the stock were stored.
    int InstallStock(CDayDataReader& reader, const StockEntry& stock, uint16_t fileKind, bool dad, int n)
    {
        uint8_t packet[kBarRequestSize] = {};
        std::memcpy(packet, &fileKind, sizeof(fileKind));
        std::memcpy(packet + 20, &stock.key, sizeof(StockKey));
        int unit = GetPriceUnit(&stock.key);
        const ReadBlock* bars = reader.GetBars(packet, unit == 0 ? 1 : unit);
        if (bars == nullptr || bars->size < sizeof(BarRecord))
            return 0;
        const int count = static_cast<int>(bars->size / sizeof(BarRecord));
        // Scaling works in place, and a .dad reader's next call overwrites the bars it returned,
        // so the work goes on in a copy.
        std::vector<uint8_t> copy(bars->data, bars->data + static_cast<size_t>(count) * sizeof(BarRecord));
        if (dad)
            ScaleBarAmounts(copy.data(), count, kDadAmountDivisor);
        AfterHoursHead head{};
        head.fileKind = fileKind;
        head.key = stock.key;
        SaveAfterHoursData(&head, copy.data(), count);
        CString line;
        // n counts the stocks stored before this one, so an entry's first line reads 0000.
        line.Format(" %04i.股票 ", n);
        report.text += line + stock.key.GetCode() + "-" + stock.GetName() + " 数据成功安装!\r\n";
        return 1;
    }

    void InstallSources()
    {
        std::vector<CString> list;
        uint16_t kind = 0;
        // Passing a list asks only for the entries; InstallEntry classifies each again, without a
        // list, to get its reader and kind.
        ClassifyInstallSource(request.path, kind, &list);
        if (list.empty()) {
            report.text += "无法识别的数据格式!!!\r\n\r\n";
            return;
        }
        CPtrArray stocks;
        CountStocksInMarkets(&stocks, 0);
        for (const CString& entry : list)
            if (!InstallEntry(entry, stocks))
                return;
        success = true;
    }

    void Run()
    {
        // Without kInstallData the run exports if asked and ends as a success, with no start
        // message and goOn still null.
        if ((request.flags & kInstallData) == 0) {
            if ((request.flags & kInstallExport) != 0) {
                CDayDataExporter exporter;
                exporter.SetNotify(window, message);
                ExportParameters parameters;
                parameters.start = request.start;
                parameters.endOrCount = request.endOrCount;
                parameters.output = request.path;
                parameters.dataKind = request.dataKind;
                report.text += exporter.Generate(parameters);
            }
            success = true;
            return;
        }
        // The answer to the start message yields the stop flag. It is set to 1 before the first
        // test because InstallData leaves it at 0 after a run.
        goOn = GoOnFlagOfAnswer(window, Send(kProgressStart, -1, 0, request.path));
        if (goOn != nullptr)
            *goOn = 1;
        if ((request.flags & kInstallStatements) != 0) {
            report.text += "操作:\r\n安装财务报表分析数据文件\r\n\r\n路径:\r\n" + request.path + "\r\n\r\n信息:\r\n";
            InstallRequest statements = request;
            if (statements.window == nullptr)
                statements.window = window;
            CString result;
            report.text += InstallFinancialStatements(result, statements, goOn) + "\r\n\r\n";
            if (window != nullptr)
                ::PostMessageA(window, AfxRegisterWindowMessage("Compile Drag Data"), kStatementsInstalled, 0);
            success = true;
            return;
        }
        InstallSources();
    }

    void Finish()
    {
        if (window != nullptr) {
            Send(kProgressFinished, success ? 1 : -1, 0, request.path);
            report.text += "提示信息终止\r\n\r\n";
            // The report lives inside the Job, which is gone once InstallData returns, so the
            // receiver must not keep this pointer.
            AfxSendInProcess(window, message, kDataReportNotice, reinterpret_cast<LPARAM>(&report));
        }
    }
};

}  // namespace

CString GetInstallFolderText()
{
    std::lock_guard<std::mutex> guard(FolderTextLock());
    return FolderText();
}

bool IsLocalInstallSource(const CDayDataReader* reader)
{
    return reader != nullptr && reader == &LocalSource();
}

bool HasExtension(const CString& path, const CString& extension)
{
    // The last dot counts: a.dad.zip matches zip and not dad. The wanted extension is given
    // without its dot.
    const int dot = path.ReverseFind('.');
    if (dot < 0)
        return false;
    CString tail = path.Mid(dot + 1), wanted = extension;
    tail.Trim();
    wanted.Trim();
    return tail.CompareNoCase(wanted) == 0;
}

bool IsZipFile(const CString& path)
{
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    uint32_t word = 0;
    DWORD read = 0;
    const bool ok = ::ReadFile(file, &word, 4, &read, nullptr) && read == 4;
    ::CloseHandle(file);
    // These are the bytes P, K, 3, 4 of a zip entry header, read as a little-endian word. A file
    // shorter than four bytes does not match.
    return ok && word == 0x04034B50u;
}

void ScaleBarAmounts(void* bars, int count, int divisor)
{
    if (bars == nullptr || divisor == 0)
        return;
    auto* bytes = static_cast<uint8_t*>(bars);
    for (int i = 0; i < count; ++i) {
        int32_t amount;
        std::memcpy(&amount, bytes + i * sizeof(BarRecord) + offsetof(BarRecord, amount), 4);
        // INT32_MIN / -1 does not fit an int32 and traps on x86, so that amount is left alone.
        // Other quotients truncate: 1234567 by 1000 gives 1234.
        if (!(divisor == -1 && amount == INT32_MIN))
            amount /= divisor;
        std::memcpy(bytes + i * sizeof(BarRecord) + offsetof(BarRecord, amount), &amount, 4);
    }
}

CString GetInstallTempFolder()
{
    // Absolute, below the program folder: it is deleted whole before every unpack.
    return GetModuleFolder() + "$&Temp^\\";
}

int UnzipFile(const CString& zip, const CString& folder)
{
    return UnzipArchive(zip, folder);
}

int UnpackInstallArchive(const CString& zip, std::vector<CString>& list)
{
    const CString folder = GetInstallTempFolder();
    // Emptied first, or files of an earlier archive would be listed as part of this one.
    DeleteFolderTree(folder);
    CreateFolderPath(folder, true);
    UnzipFile(zip, folder);
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA(folder + "*", &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0)
                list.push_back(folder + data.cFileName);
        } while (::FindNextFileA(find, &data));
        ::FindClose(find);
    }
    return static_cast<int>(list.size());
}

// With a list the result is null and the list receives the entries; without one the result is the
// reader, or null if the path has none. A new file reader belongs to the caller, the local source
// does not.
CDayDataReader* ClassifyInstallSource(const CString& path, uint16_t& kind, std::vector<CString>* list)
{
    kind = kSourceDayBars;
    if (path.Find('.') < 0) {
        if (list == nullptr) {
            kind += kSourceFolder;
            return &LocalSource();
        }
        const bool dataFolder = path.GetLength() > 4 && path.Right(4).CompareNoCase("DATA") == 0;
        CString folder = path;
        if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\')
            folder += "\\";
        if (dataFolder) {
            list->push_back(folder + "shase\\" + "DAY\\");
            list->push_back(folder + "sznse\\" + "DAY\\");
        } else {
            list->push_back(folder);
        }
        return nullptr;
    }
    // Content counts as well as the name. Without a list an archive yields null, so one packed
    // inside another is reported as not opened.
    if (HasExtension(path, "zip") || IsZipFile(path)) {
        if (list != nullptr)
            UnpackInstallArchive(path, *list);
        return nullptr;
    }
    const bool dad = HasExtension(path, "dad");
    if (dad || HasExtension(path, "kvt")) {
        if (list != nullptr) {
            list->push_back(path);
            return nullptr;
        }
        if (dad)
            return new CDadFileReader;
        return new CKvtFileReader;
    }
    // An unknown file is still listed, so that InstallEntry can name it in the report.
    if (list != nullptr)
        list->push_back(path);
    else
        kind += kSourceUnknown;
    return nullptr;
}

void InstallData(const InstallRequest& request)
{
    if ((request.flags & kInstallEnd) != 0)
        return;
    // A window already set keeps receiving the messages; the request's own is taken only when
    // there is none.
    if (request.window != nullptr && GetDataJobWindow() == nullptr)
        SetDataJobWindow(request.window);
    Job job{request, GetDataJobWindow(), GetDownloadDataMessage()};
    job.report.text = "提示信息开始\r\n\r\n";
    bool failed = false;
    try {
        job.Run();
        job.Finish();
    } catch (CException* e) {
        // MFC exceptions are thrown by pointer and freed through Delete.
        e->Delete();
        failed = true;
    } catch (...) {
        failed = true;
    }
    if (failed) {
        job.report.text += "处理过程中出现异常错误,不能完整进行!!!\r\n\r\n";
        job.Send(kProgressStopped, 0, 0, request.path);
        // An exception in Run skips Finish, so the window hears kProgressStopped instead. Clearing
        // it lets the next request set its own.
        SetDataJobWindow(nullptr);
    }
    if (job.goOn != nullptr)
        *job.goOn = 0;
}
