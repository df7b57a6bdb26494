// The information-mine list of a minute chart: groups of news items about the security, each
// item with its time of day and title, and the hooks through which the information subsystem
// hands lists in and opens items.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"

class OutDataPlugin;
class StockEntry;

struct InfoMineItem {
    int32_t time = 0;  // hhmmss
    CString title;
    std::vector<uint8_t> record;  // the item's record bytes as they came (at most 256), for the browser
};

class InfoMineList {
public:
    bool empty() const { return groups.empty(); }
    // The flat form a list arrives in: int32 group count; per group an int32 item count; per
    // item a uint16 size and that many bytes of the item record (time as int32 at +7, the
    // title from +11 up to a zero or the end). false, and nothing kept, when a count or size
    // runs past the bytes.
    bool Read(const uint8_t* bytes, size_t size);
    // The flat form of the list (what Read takes).
    std::vector<uint8_t> Write() const;

    std::vector<std::vector<InfoMineItem>> groups;
};

// The information-list handler's reading of an answer as a minute list (code 96): 1 and the
// list filled when it is one. None set: no answer is a list.
using InfoMineListReader = int (*)(const uint8_t* packet, int length, int code, InfoMineList* out);
void SetInfoMineListReader(InfoMineListReader reader);
InfoMineListReader GetInfoMineListReader();

// The outside information library the service's notices go through; null: not loaded.
using InfoMinePluginSource = OutDataPlugin* (*)();
void SetInfoMinePluginSource(InfoMinePluginSource source);
OutDataPlugin* GetInfoMinePlugin();

// The sequence byte of the information service's last request; -1 while none was sent.
void SetInfoServiceSequence(int sequence);
int GetInfoServiceSequence();

// Opens the information browser on an item (null: none) of the list in window.
using InfoMineBrowser = int (*)(HWND window, const InfoMineItem* item, const StockEntry* security,
                                const InfoMineList* list, LPCSTR iniFile, LPCSTR pathKey, int mode);
void SetInfoMineBrowser(InfoMineBrowser browser);
InfoMineBrowser GetInfoMineBrowser();

// What the pane hands its host with the hint command.
struct InfoMineHint {
    const char* title = nullptr;
    const char* text = nullptr;
};
constexpr int kInfoMineHintCommand = 30220;
