// Favourite information items (".fav" files of 520-byte entries: the item, its security and
// the information key text), the selection of news items by date or title words, and the
// search over the information folders that collects hits into such a file.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/classlib/String.h"
#include "shared/market/InfoItem.h"
#include "shared/market/StockKey.h"

constexpr int kFavoriteEntrySize = 520;
// The state word of a search: 3 stops the selections and the walk, 4 the walk only.
constexpr int32_t kSearchStopAll = 3;
constexpr int32_t kSearchStopWalk = 4;
using SearchState = std::atomic<int32_t>;

// The whole entries of the file and their count; empty and 0 when there is nothing to read.
// An empty file is deleted; a file whose length is no multiple of 520 is left as it is.
std::vector<uint8_t> LoadFavoriteFile(int* count, const char* path);
// 1 when the file holds the same item: titles equal but for ASCII case, date and number equal.
int FavoriteExists(const InfoItem& item, const char* path);
// 1 when the entry was added (the file written aside, so a stop on the way leaves the old
// one), 0 when the item is there already, the path is empty or the file cannot be written.
int AddFavorite(const InfoItem& item, const StockKey* stock, const char* pattern, const char* section, const char* key,
                const char* iniFile, const char* path);
// Deletes the file (1 even when that fails, with a run-log line) or truncates it in place.
int ClearFavoriteFile(const char* path, bool deleteFile);

// Items whose date lies in [first, last]; 0 without items or when both dates are 0.
int SelectNewsItemsByDate(const InfoItem* items, int count, std::vector<const InfoItem*>& result, int32_t first,
                          int32_t last, HWND progress, const SearchState* state);
// Items whose title holds every word, matched at character boundaries (a word never matches
// across the bytes of two neighbouring double-byte characters); 0 without words.
int SearchNewsTitles(const InfoItem* items, int count, std::vector<const InfoItem*>& result,
                     const std::vector<CString>& words, HWND progress, const SearchState* state);
// Walks the folder tree (links and junctions not followed, at most 32 levels) and adds every
// hit of the news files with the extension to the result file, each item once.
void SearchInfoFiles(const char* folder, const std::vector<CString>& words, int32_t first, int32_t last,
                     const char* section, const char* key, const char* iniFile, const char* resultFile,
                     const char* extension, HWND progress, const SearchState* state);
