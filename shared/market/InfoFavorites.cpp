#include "shared/market/InfoFavorites.h"

#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include "shared/market/FileWriteAside.h"
#include "shared/market/InfoListAnswer.h"
#include "shared/market/InfoPaths.h"
#include "shared/market/RunLog.h"

namespace {

constexpr LONGLONG kMaxReadBytes = 64LL << 20;  // neither a favourites nor a news file is larger
constexpr int kMaxDepth = 32;
constexpr char kSearchPattern[] = "%s特色资讯路径";

struct SharedFile {
    HANDLE handle = INVALID_HANDLE_VALUE;
    explicit SharedFile(const char* path)
    {
        handle = ::CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE)  // a read-only file is still read
            handle = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    ~SharedFile() { Close(); }
    void Close()
    {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }
    LONGLONG Size() const
    {
        LARGE_INTEGER size{};
        return ::GetFileSizeEx(handle, &size) ? size.QuadPart : -1;
    }
    bool ReadAll(std::vector<uint8_t>& bytes, LONGLONG size)
    {
        bytes.resize(static_cast<size_t>(size));
        DWORD read = 0;
        return ::ReadFile(handle, bytes.data(), static_cast<DWORD>(size), &read, nullptr) && read == size;
    }
};

bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

size_t TitleLength(const InfoItem& item) { return strnlen(item.title, sizeof item.title); }

// Titles equal but for ASCII case (double-byte characters compared whole).
bool SameTitle(const InfoItem& a, const InfoItem& b)
{
    const size_t n = TitleLength(a);
    if (n != TitleLength(b))
        return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a.title[i]), y = static_cast<unsigned char>(b.title[i]);
        if (IsLead(x) && i + 1 < n) {
            if (x != y || a.title[i + 1] != b.title[i + 1])
                return false;
            ++i;
            continue;
        }
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

bool SameItem(const InfoItem& a, const InfoItem& b)
{
    const int32_t dateA = a.date, dateB = b.date, numberA = a.number, numberB = b.number;
    return dateA == dateB && numberA == numberB && SameTitle(a, b);
}

InfoItem ItemAt(const uint8_t* entry)
{
    InfoItem item;
    std::memcpy(&item, entry, sizeof item);
    return item;
}

// A key that compares like SameItem: the title with ASCII letters folded, date and number.
using ItemKey = std::tuple<std::string, int32_t, int32_t>;
ItemKey KeyOf(const InfoItem& item)
{
    std::string title(item.title, TitleLength(item));
    for (size_t i = 0; i < title.size(); ++i) {
        if (IsLead(static_cast<unsigned char>(title[i]))) {
            ++i;
            continue;
        }
        if (title[i] >= 'A' && title[i] <= 'Z')
            title[i] = static_cast<char>(title[i] + 32);
    }
    const int32_t date = item.date, number = item.number;
    return {title, date, number};
}

void BuildEntry(uint8_t* entry, const InfoItem& item, const StockKey* stock, const CString& keyText)
{
    std::memset(entry, 0, kFavoriteEntrySize);
    std::memcpy(entry, &item, sizeof item);
    if (stock != nullptr)
        std::memcpy(entry + 256, stock, sizeof *stock);
    const size_t take = static_cast<size_t>(keyText.GetLength()) < 256 ? static_cast<size_t>(keyText.GetLength()) : 256;
    std::memcpy(entry + 264, keyText.GetString(), take);
}

// The file's bytes, for the aside copy that gains entries; false when it cannot be read.
bool ReadExisting(const char* path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES)
        return true;
    SharedFile file(path);
    const LONGLONG size = file.IsOpen() ? file.Size() : -1;
    return size >= 0 && size <= kMaxReadBytes && (size == 0 || file.ReadAll(bytes, size));
}

bool TitleHolds(const InfoItem& item, const CString& word)
{
    const size_t n = TitleLength(item), w = static_cast<size_t>(word.GetLength());
    if (w == 0)
        return true;
    for (size_t at = 0; at + w <= n; at += IsLead(static_cast<unsigned char>(item.title[at])) && at + 1 < n ? 2 : 1)
        if (std::memcmp(item.title + at, word.GetString(), w) == 0)
            return true;
    return false;
}

bool Stopped(const SearchState* state, bool walk)
{
    if (state == nullptr)
        return false;
    const int32_t now = state->load();
    return now == kSearchStopAll || (walk && now == kSearchStopWalk);
}

void ShowProgress(HWND progress, const CString& text)
{
    // A send that gives up: the dialog may be waiting for this worker.
    DWORD_PTR ignored = 0;
    if (progress != NULL)
        ::SendMessageTimeoutA(progress, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()),
                              SMTO_ABORTIFHUNG | SMTO_BLOCK, 200, &ignored);
}

struct SearchRun {
    const std::vector<CString>& words;
    int32_t first;
    int32_t last;
    CString keyText;
    const char* resultFile;
    CString extension;
    HWND progress;
    const SearchState* state;
    std::set<ItemKey> known;  // the result file's items, kept for the run
};

void SearchNewsFile(SearchRun& run, const CString& path)
{
    ShowProgress(run.progress, path);
    std::vector<uint8_t> bytes;
    {
        SharedFile file(path);
        const LONGLONG size = file.IsOpen() ? file.Size() : -1;
        if (size < 1 || size > kMaxReadBytes || !file.ReadAll(bytes, size))
            return;
    }
    int count = 0;
    const uint8_t* first = ReadNewsHeader(bytes.data(), static_cast<int>(bytes.size()), &count);
    if (first == nullptr || count < 1)
        return;
    // The items are copied out: the news data need not be aligned for InfoItem.
    std::vector<InfoItem> items(static_cast<size_t>(count));
    std::memcpy(items.data(), first, static_cast<size_t>(count) * sizeof(InfoItem));
    std::vector<const InfoItem*> hits;
    if (!run.words.empty())
        SearchNewsTitles(items.data(), count, hits, run.words, run.progress, run.state);
    else
        SelectNewsItemsByDate(items.data(), count, hits, run.first, run.last, run.progress, run.state);
    std::vector<uint8_t> added;
    for (const InfoItem* hit : hits) {
        if (!run.known.insert(KeyOf(*hit)).second)
            continue;
        const size_t at = added.size();
        added.resize(at + kFavoriteEntrySize);
        BuildEntry(added.data() + at, *hit, nullptr, run.keyText);
    }
    if (added.empty())
        return;
    std::vector<uint8_t> file;
    if (!ReadExisting(run.resultFile, file))
        return;
    file.insert(file.end(), added.begin(), added.end());
    WriteFileAside(run.resultFile, file.data(), file.size());
}

void WalkFolder(SearchRun& run, CString folder, int depth)
{
    if (depth > kMaxDepth || Stopped(run.state, true))
        return;
    WIN32_FIND_DATAA found;
    HANDLE walk = ::FindFirstFileA(folder + "*.*", &found);
    if (walk == INVALID_HANDLE_VALUE)
        return;
    do {
        const CString name = found.cFileName;
        if (name == "." || name == "..")
            continue;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
            continue;  // a junction or link may lead back up the tree
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            WalkFolder(run, folder + name + "\\", depth + 1);
            continue;
        }
        const int dot = name.ReverseFind('.');
        if (dot >= 0 && name.Mid(dot).CompareNoCase(run.extension) == 0)
            SearchNewsFile(run, folder + name);
    } while (!Stopped(run.state, true) && ::FindNextFileA(walk, &found));
    ::FindClose(walk);
}

}  // namespace

std::vector<uint8_t> LoadFavoriteFile(int* count, const char* path)
{
    if (count != nullptr)
        *count = 0;
    std::vector<uint8_t> entries;
    if (path == nullptr || *path == '\0')
        return entries;
    SharedFile file(path);
    if (!file.IsOpen())
        return entries;
    const LONGLONG size = file.Size();
    if (size == 0) {
        file.Close();
        ::DeleteFileA(path);
        return entries;
    }
    if (size < 0 || size % kFavoriteEntrySize != 0 || size > kMaxReadBytes || !file.ReadAll(entries, size)) {
        entries.clear();
        return entries;
    }
    if (count != nullptr)
        *count = static_cast<int>(size / kFavoriteEntrySize);
    return entries;
}

int FavoriteExists(const InfoItem& item, const char* path)
{
    int count = 0;
    const std::vector<uint8_t> entries = LoadFavoriteFile(&count, path);
    for (int i = 0; i < count; ++i)
        if (SameItem(item, ItemAt(entries.data() + static_cast<size_t>(i) * kFavoriteEntrySize)))
            return 1;
    return 0;
}

int AddFavorite(const InfoItem& item, const StockKey* stock, const char* pattern, const char* section, const char* key,
                const char* iniFile, const char* path)
{
    if (path == nullptr || *path == '\0' || FavoriteExists(item, path))
        return 0;
    std::vector<uint8_t> file;
    if (!ReadExisting(path, file))
        return 0;
    const size_t at = file.size();
    file.resize(at + kFavoriteEntrySize);
    BuildEntry(file.data() + at, item, stock, JoinInfoFields(pattern, section, key, iniFile));
    return WriteFileAside(path, file.data(), file.size()) ? 1 : 0;
}

int ClearFavoriteFile(const char* path, bool deleteFile)
{
    if (path == nullptr || *path == '\0')
        return 0;
    if (deleteFile) {
        if (!::DeleteFileA(path))
            WriteRunLog(FormatErrorLine("ReDadov", "velanysistextdata", __LINE__, CString(path) + "Cann't Remove!"));
        return 1;
    }
    SharedFile file(path);
    if (!file.IsOpen())
        return 0;
    ::SetFilePointer(file.handle, 0, nullptr, FILE_BEGIN);
    return ::SetEndOfFile(file.handle) ? 1 : 0;
}

int SelectNewsItemsByDate(const InfoItem* items, int count, std::vector<const InfoItem*>& result, int32_t first,
                          int32_t last, HWND, const SearchState* state)
{
    result.clear();
    if (items == nullptr || count < 1 || (first == 0 && last == 0))
        return 0;
    for (int i = 0; i < count && !Stopped(state, false); ++i) {
        const int32_t date = items[i].date;
        if (first <= date && date <= last)
            result.push_back(items + i);
    }
    return static_cast<int>(result.size());
}

int SearchNewsTitles(const InfoItem* items, int count, std::vector<const InfoItem*>& result,
                     const std::vector<CString>& words, HWND, const SearchState* state)
{
    result.clear();
    if (items == nullptr || count < 1 || words.empty())
        return 0;
    for (int i = 0; i < count && !Stopped(state, false); ++i) {
        bool all = true;
        for (const CString& word : words)
            all = all && TitleHolds(items[i], word);
        if (all)
            result.push_back(items + i);
    }
    return static_cast<int>(result.size());
}

void SearchInfoFiles(const char* folder, const std::vector<CString>& words, int32_t first, int32_t last,
                     const char* section, const char* key, const char* iniFile, const char* resultFile,
                     const char* extension, HWND progress, const SearchState* state)
{
    if (Stopped(state, true) || (words.empty() && first == 0 && last == 0) || folder == nullptr || resultFile == nullptr)
        return;
    CString root(folder);
    root.Replace('/', '\\');
    while (!root.IsEmpty() && root[root.GetLength() - 1] == '\\')
        root.Delete(root.GetLength() - 1);
    const DWORD attributes = ::GetFileAttributesA(root);
    if (root.IsEmpty() || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        return;
    SearchRun run{words, first, last, JoinInfoFields(kSearchPattern, section, key, iniFile), resultFile,
                  extension != nullptr ? extension : "", progress, state, {}};
    int count = 0;
    const std::vector<uint8_t> held = LoadFavoriteFile(&count, resultFile);
    for (int i = 0; i < count; ++i)
        run.known.insert(KeyOf(ItemAt(held.data() + static_cast<size_t>(i) * kFavoriteEntrySize)));
    WalkFolder(run, root + "\\", 0);
}
