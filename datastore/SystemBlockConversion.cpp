/*
 * Turns a pair of downloaded files, a profile of named runs and a table of stock keys, into one
 * binary file per block plus a definition profile. Each stored file answer marks its half as
 * arrived; the one that completes the pair clears both marks and starts a thread, which works
 * under a lock on its own copy of the paths. After a successful conversion the thread sends a
 * notice to a window and blocks until it is handled, so a wait on that window's thread has to keep
 * serving sent messages.
 */
#include "datastore/SystemBlockConversion.h"
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>
#include "datastore/DataProgress.h"
#include "platform/classlib/RegisteredMessage.h"
#include "platform/classlib/StringArray.h"
#include "platform/classlib/WinThread.h"
#include "platform/classlib/Wnd.h"
#include "shared/market/FileWriteAside.h"
#include "shared/market/FixedText.h"
#include "shared/market/FolderCreation.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/PathParts.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"
#include "shared/market/RunLog.h"
#include "shared/market/StockKey.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {

const char kModule[] = "REDADOV";
const char kSource[] = "BlockConvert";
constexpr int kServerPathAt = 224;
constexpr int kServerPathSize = 192;
constexpr int kPacketHead = 420;
constexpr int kDatRecordSize = 12;
constexpr int32_t kBlockFileTag = 888;
constexpr WPARAM kClientVersionNotice = 9;
constexpr WPARAM kBlocksConverted = 2;

bool g_iniArrived = false;
bool g_otherArrived = false;
// Counts conversions from just before their thread is created until their work and notice are
// done, including those still waiting for the lock.
std::atomic<int> g_running{0};

// One conversion at a time: a second pair waits for the first.
std::mutex& ConversionLock()
{
    // Allocated once and not deleted, so a conversion thread still running while statics are
    // destroyed finds a live mutex.
    static auto* lock = new std::mutex;
    return *lock;
}

void Log(int line, const CString& text)
{
    WriteErrorLog(kModule, kSource, line, text);
}

bool FileExists(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

HWND MainWindow()
{
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

// The step at i == GetLength() closes the last piece, so n separators give n + 1 pieces: "12,30"
// gives "12" and "30", and an empty text gives one empty piece.
std::vector<CString> SplitAt(const CString& text, char separator)
{
    std::vector<CString> pieces;
    int start = 0;
    for (int i = 0; i <= text.GetLength(); ++i) {
        if (i == text.GetLength() || text[i] == separator) {
            pieces.push_back(text.Mid(start, i - start));
            start = i + 1;
        }
    }
    return pieces;
}

// The keys of the run [start, start + count) that exist: a run reaching before the first or
// past the last key is cut to the keys there are.
void AppendRun(std::vector<uint8_t>& out, const std::vector<StockKey>& keys, long long start, long long count)
{
    // With ten keys, start -2 and count 5 the bounds become 0 and 3, so keys 0 to 2 are appended;
    // the part before the first key is lost, not shifted. A negative count counts as zero.
    const long long first = std::max(0LL, start);
    const long long last = std::min(static_cast<long long>(keys.size()), start + std::max(0LL, count));
    for (long long i = first; i < last; ++i) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&keys[static_cast<size_t>(i)]);
        out.insert(out.end(), bytes, bytes + sizeof(StockKey));
    }
}

bool ReadKeys(const CString& datPath, std::vector<StockKey>& keys)
{
    if (!CanReadFile(datPath)) {
        Log(__LINE__, "Open File : " + datPath + " Fail ...");
        return false;
    }
    std::vector<uint8_t> bytes;
    // A size that is no multiple of the record size refuses the whole file: 36 bytes give three
    // keys, 37 give none. The keys are indexed by position, so their order in the file has to be
    // kept.
    if (!ReadWholeFile(datPath, bytes) || bytes.size() % kDatRecordSize != 0)
        return false;
    keys.resize(bytes.size() / kDatRecordSize);
    for (size_t i = 0; i < keys.size(); ++i)
        std::memcpy(&keys[i], bytes.data() + i * kDatRecordSize, sizeof(StockKey));
    return true;
}

// Writes one block's file from its "start,count" value. Failures are logged and end this block
// alone, so the caller goes on with the next name.
void WriteBlock(const SystemBlockConversion& c, const CString& section, const CString& key,
                const std::vector<StockKey>& keys, const CString& definition)
{
    CString value;
    if (!ReadProfileString(section, key, value, c.iniPath)) {
        Log(__LINE__, "Read blocks " + key + " fail...");
        return;
    }
    CString name = key;
    // A double quote cannot stand in a Windows file name, so it becomes a single one. The entry in
    // the definition copy is renamed too, which keeps its name equal to that of the .blk file. The
    // value was read from the source profile under the old key, before this change.
    if (name.Replace('"', '\'') > 0) {
        ::WritePrivateProfileStringA(section, key, nullptr, definition);
        ::WritePrivateProfileStringA(section, name, value, definition);
    }
    if (!IsPlainFileName(name)) {
        Log(__LINE__, "Block name " + name + " refused...");
        return;
    }
    std::vector<uint8_t> content;
    const std::vector<CString> pieces = SplitAt(value, ',');
    // A value that is not exactly two pieces leaves content empty, and the block's file is still
    // written, with no bytes. Two pieces give at least the tag, even when the run holds no key.
    if (pieces.size() == 2) {
        const long long start = std::strtoll(pieces[0], nullptr, 10);
        const long long count = std::strtoll(pieces[1], nullptr, 10);
        content.resize(sizeof(kBlockFileTag));
        std::memcpy(content.data(), &kBlockFileTag, sizeof(kBlockFileTag));
        AppendRun(content, keys, start, count);
    }
    const CString path = c.blockFolder + name + ".blk";
    if (!WriteFileAside(path, content.data(), content.size()))
        Log(__LINE__, "Open file : " + path + " fail...");
}

// block.def is made aside from sysblock.ini and moved over the old one when it is complete,
// since the program may read it meanwhile.
class DefinitionAside {
public:
    explicit DefinitionAside(const CString& path) : m_path(path), m_aside(path + ".new") {}
    ~DefinitionAside()
    {
        // Runs when Convert leaves its scope, so the edits made by WriteBlock are already in the
        // copy. Without a successful copy there is nothing to move; after a failed move the copy
        // is deleted and the old file stays.
        if (m_copied && !::MoveFileExA(m_aside, m_path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            ::DeleteFileA(m_aside);
    }
    bool CopyFrom(const CString& ini)
    {
        m_copied = ::CopyFileA(ini, m_aside, FALSE) != FALSE;
        return m_copied;
    }
    const CString& Aside() const { return m_aside; }

private:
    CString m_path;
    CString m_aside;
    bool m_copied = false;
};

// Returns 0 when an input is missing or unreadable, or when the profile has no sections. Once the
// blocks are being written the result is 1, since WriteBlock reports its failures in the log.
int Convert(const SystemBlockConversion& c)
{
    if (!FileExists(c.iniPath) || !FileExists(c.datPath))
        return 0;
    CreateFolderPath(c.blockFolder, true);
    CStringArray sections;
    if (!ReadProfileKeys(nullptr, sections, c.iniPath) || sections.GetSize() == 0)
        return 0;
    const CString definitionPath = c.blockFolder + "block.def";
    DefinitionAside definition(definitionPath);
    try {
        if (!definition.CopyFrom(c.iniPath)) {
            Log(__LINE__, "Copy File : " + c.iniPath + " to " + definitionPath + " Fail...");
            return 0;
        }
    } catch (...) {
        Log(__LINE__, "Copy File Fail...");
        return 0;
    }
    std::vector<StockKey> keys;
    if (!ReadKeys(c.datPath, keys))
        return 0;
    for (int s = 0; s < sections.GetSize(); ++s) {
        CStringArray names;
        // Names are listed from the source profile, not from the copy that WriteBlock renames
        // entries in, so the list and the lookups agree.
        ReadProfileKeys(sections[s], names, c.iniPath);
        for (int k = 0; k < names.GetSize(); ++k)
            WriteBlock(c, sections[s], names[k], keys, definition.Aside());
    }
    return 1;
}

// Lives on the starter's stack; the thread may read it until it sets the event.
struct ThreadStart {
    SystemBlockConversion conversion;
    HANDLE started = nullptr;
};

DWORD WINAPI ConversionThread(LPVOID parameter)
{
    SystemBlockConversion conversion;
    {
        auto* start = static_cast<ThreadStart*>(parameter);
        conversion = start->conversion;
        ::SetEvent(start->started);  // the starter's record is not touched after this
    }
    int result = 0;
    {
        // Taken after the event is set, so the starter is not held up by an earlier conversion.
        // That matters when the starter's own thread must handle the earlier one's notice, which
        // is sent with this lock held.
        std::lock_guard<std::mutex> guard(ConversionLock());
        result = ConvertSystemBlocks(conversion);
    }
    --g_running;
    return static_cast<DWORD>(result);
}

int StartConversion()
{
    ThreadStart start;
    start.conversion.iniPath = GetFolderPath(kFolderSetting) + "sysblock.ini";
    start.conversion.datPath = GetFolderPath(kFolderSetting) + "sysblock.dat";
    start.conversion.blockFolder = GetFolderPath(kFolderBlock, 0);
    HWND window = MainWindow();
    start.conversion.window = window != nullptr ? window : GetDataJobWindow();
    start.conversion.message = AfxRegisterWindowMessage("DOWNLOAD_ZQ_MESSAGE");
    start.started = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (start.started == nullptr)
        return 0;
    // Counted before the thread exists, so a wait that begins right after the start cannot see
    // zero; undone below when no thread is made.
    ++g_running;
    DWORD id = 0;
    HANDLE thread = ::CreateThread(nullptr, 0, ConversionThread, &start, 0, &id);
    if (thread == nullptr) {
        --g_running;
        ::CloseHandle(start.started);
        Log(__LINE__, "Block convert thread fail...");
        return 0;
    }
    // Until the thread has copied its parameters, or has ended without doing so.
    HANDLE waits[2] = {start.started, thread};
    ::WaitForMultipleObjects(2, waits, FALSE, INFINITE);
    ::CloseHandle(start.started);
    // The handle is closed before the return, so the number tells the caller that a conversion
    // started and cannot be used as a handle.
    const int value = static_cast<int>(reinterpret_cast<INT_PTR>(thread));
    ::CloseHandle(thread);
    return value != 0 ? value : 1;
}

}  // namespace

int ConvertSystemBlocks(const SystemBlockConversion& conversion)
{
    int result = 0;
    try {
        result = Convert(conversion);
    } catch (...) {
        Log(__LINE__, "Block data file read fail...");
        return 0;
    }
    // SendMessageA returns after the window has handled the notice, so the block files are in
    // place and the conversion still counts as running meanwhile.
    if (result == 1 && conversion.window != nullptr && conversion.message != 0)
        ::SendMessageA(conversion.window, conversion.message, kBlocksConverted, 0);
    return result;
}

int OnSystemBlockFile(const void* packet, int length)
{
    // The minimum length also covers the path field, which ends at 224 + 192 = 416.
    if (packet == nullptr || length < kPacketHead || ValueAt<uint16_t>(packet, 0) != 0x0505)
        return 0;
    const CString path =
        FixedFieldText(static_cast<const char*>(packet) + kServerPathAt, kServerPathSize);
    const CString name = PathLastElement(path);
    const int dot = name.ReverseFind('.');
    const CString title = dot >= 0 ? name.Left(dot) : name;
    const CString extension = dot >= 0 ? name.Mid(dot) : CString();
    if (title.CompareNoCase("sysblock") == 0) {
        // Whatever extension is not .ini marks the other half. The same half arriving twice leaves
        // the pair incomplete.
        if (extension.CompareNoCase(".ini") == 0)
            g_iniArrived = true;
        else
            g_otherArrived = true;
        if (!g_iniArrived || !g_otherArrived)
            return 0;
        g_iniArrived = g_otherArrived = false;
        return StartConversion();
    }
    // Compares the whole path, not its last element, so the same name inside a folder gives 0.
    if (path.CompareNoCase("clientversion.ini") == 0) {
        if (HWND main = MainWindow())
            ::PostMessageA(main, GetDownloadDataMessage(), kClientVersionNotice, 0);
        return 1;
    }
    return 0;
}

bool WaitForSystemBlockConversions(DWORD milliseconds)
{
    const DWORD begin = ::GetTickCount();
    while (g_running.load() > 0) {
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // it is 32.
        if (::GetTickCount() - begin >= milliseconds)
            return false;
        MSG msg;
        ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // serves the thread's closing notice
        ::Sleep(5);
    }
    return true;
}

void ResetSystemBlockArrivals()
{
    g_iniArrived = g_otherArrived = false;
}
