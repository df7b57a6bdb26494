/*
 * Serves per-market texts from tables shared by the whole process and filled from ini files on
 * request. LoadNegativeIndexList decides which markets exist and which ini file each one uses;
 * LoadMarketDisplayTexts then loads or drops the table of one listed market. GetMarketDisplayText
 * reads only what is already loaded and does not trigger a load. MarkMarketTextsStale merely sets
 * a flag back, so the old texts stay in use until the next load call replaces them.
 */
#include "shared/market/MarketDisplayTexts.h"
#include <map>
#include <string>
#include "platform/classlib/StringArray.h"
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/WriteReadStandardConfig.h"

namespace {
using TextMap = std::map<std::string, std::string>;

// The three maps share one key form, that of GetMarketTextKey. A key in markets but not in listed
// is unreachable for lookups, which test listed first.
struct DisplayTexts {
    TextMap listed;                           // market key to "1" (to load) or "0" (loaded)
    TextMap files;                            // market key to ini file name
    std::map<std::string, TextMap> markets;   // market key to its texts
};
DisplayTexts& Texts()
{
    // Allocated on first use and not deleted, so the tables remain valid while static objects are
    // destroyed at exit.
    static auto* texts = new DisplayTexts;
    return *texts;
}

std::string Std(const CString& text)
{
    return std::string(text.GetString(), text.GetLength());
}

bool Exists(const CString& path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Splits the value at 0x02 into "item=text" pieces ("=" not at the start).
void AddPieces(TextMap& table, const std::string& key, const std::string& value)
{
    size_t start = 0;
    // The bound includes size() so that an empty last piece is handled too; the loop ends because
    // the last piece sets start to size() + 1. With key "K", the value "a=1", 0x02, "b=2=3" gives
    // "K-a" = "1" and "K-b" = "2=3", since only the first "=" splits.
    while (start <= value.size()) {
        size_t end = value.find('\x02', start);
        if (end == std::string::npos)
            end = value.size();
        const std::string piece = value.substr(start, end - start);
        const size_t equals = piece.find('=');
        // A piece without an item name is dropped; a repeated item overwrites the earlier text.
        if (equals != std::string::npos && equals > 0)
            table[key + "-" + piece.substr(0, equals)] = piece.substr(equals + 1);
        start = end + 1;
    }
}

void LoadMarket(const std::string& key)
{
    DisplayTexts& texts = Texts();
    const auto file = texts.files.find(key);
    const std::string name = file != texts.files.end() ? file->second : key + ".ini";
    // The old table goes before the file is checked, so a market whose file has disappeared shows
    // no texts rather than outdated ones.
    texts.markets.erase(key);
    const CString path = GetFolderPath(kFolderSetting) + name.c_str();
    if (!IsPlainFileName(name.c_str()) || !Exists(path))
        return;  // still "1": tried again next time
    CStringArray keys;
    ReadProfileKeys("INFO", keys, path);
    // A file without INFO keys creates no table, yet the market is marked "0" below and is not
    // read again until it is unloaded, marked stale or listed afresh.
    if (keys.GetSize() > 0) {
        TextMap& table = texts.markets[key];
        for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
            const CString value = ReadProfileValue("INFO", keys.GetAt(i), "", path);
            if (!value.IsEmpty())
                AddPieces(table, Std(keys.GetAt(i)), Std(value));
        }
    }
    texts.listed[key] = "0";
}
}  // namespace

CString GetMarketTextKey(MarketType word)
{
    CString key;
    key.Format("%0x", static_cast<unsigned>(MarketOf(word)));
    key.MakeUpper();
    return key;
}

void LoadNegativeIndexList()
{
    DisplayTexts& texts = Texts();
    // Cleared before the existence check: without the list file no market is listed, and lookups
    // return empty even for tables still in memory.
    texts.listed.clear();
    texts.files.clear();
    const CString file = GetFolderPath(kFolderSetting) + "NegativeIndex.ini";
    if (!Exists(file))
        return;
    CStringArray keys;
    ReadProfileKeys("SHOWVALUE", keys, file);
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
        const std::string key = Std(keys.GetAt(i));
        CString name = ReadProfileValue("SHOWVALUE", keys.GetAt(i), "", file);
        // An empty value means the default name: key "1100" uses "1100.ini".
        if (name.IsEmpty())
            name = keys.GetAt(i) + ".ini";
        if (!IsPlainFileName(name))
            continue;  // an ini name may not lead out of the Setting folder
        texts.listed[key] = "1";
        texts.files[key] = Std(name);
    }
    texts.markets.clear();
}

int LoadMarketDisplayTexts(MarketType word, bool load)
{
    DisplayTexts& texts = Texts();
    const std::string key = Std(GetMarketTextKey(word));
    const auto listed = texts.listed.find(key);
    if (listed != texts.listed.end()) {
        if (!load) {
            texts.markets.erase(key);
            // Back to "1", otherwise a later load request would take the market for loaded and
            // skip it.
            listed->second = "1";
        } else if (listed->second != "0") {
            LoadMarket(key);
        }
    }
    return static_cast<int>(texts.markets.size());
}

void GetMarketDisplayText(const CString& key, MarketType word, CString& out)
{
    // Emptied first, so each early return below leaves an empty text and not the caller's old one.
    out.Empty();
    DisplayTexts& texts = Texts();
    const std::string market = Std(GetMarketTextKey(word));
    if (!texts.listed.count(market))
        return;
    const auto table = texts.markets.find(market);
    if (table == texts.markets.end())
        return;
    const auto text = table->second.find(Std(key));
    if (text != table->second.end())
        out = text->second.c_str();
}

int MarkMarketTextsStale(const CString& fileName)
{
    if (fileName.IsEmpty())
        return 0;
    DisplayTexts& texts = Texts();
    int marked = 0;
    // The key must match exactly here, while ini names are compared without case below. A market
    // that matches both ways counts twice: "1100" with the ini file "1100.ini" returns 2.
    const auto listed = texts.listed.find(Std(fileName));
    if (listed != texts.listed.end()) {
        listed->second = "1";
        ++marked;
    }
    const CString iniName = fileName + ".ini";
    for (const auto& [key, file] : texts.files) {
        if (iniName.CompareNoCase(file.c_str()) != 0)
            continue;
        const auto entry = texts.listed.find(key);
        if (entry != texts.listed.end()) {
            entry->second = "1";
            ++marked;
        }
    }
    return marked;
}

MarketDisplayTextSizes GetMarketDisplayTextSizes()
{
    const DisplayTexts& texts = Texts();
    MarketDisplayTextSizes sizes;
    // listed and files gain and lose their keys together, so these two counts agree; loaded counts
    // only markets whose INFO section had keys.
    sizes.listed = static_cast<int>(texts.listed.size());
    sizes.files = static_cast<int>(texts.files.size());
    sizes.loaded = static_cast<int>(texts.markets.size());
    return sizes;
}
