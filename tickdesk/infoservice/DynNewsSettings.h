// The ticker's settings record: stored whole as the profile byte block "VelDynNews", so its
// layout is the stored form and must not change.
#pragma once
#include <windows.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Flags of the record.
constexpr uint16_t kDynNewsMultiLine = 0x0001;
constexpr uint16_t kDynNewsSingleLine = 0x0002;
constexpr uint16_t kDynNewsFormBits = 0x0003;
constexpr uint16_t kDynNewsNewsSource = 0x0100;
constexpr uint16_t kDynNewsBlockSource = 0x0200;
constexpr uint16_t kDynNewsReservedToggle = 0x0400;
constexpr uint16_t kDynNewsAnnounceSource = 0x0800;
constexpr uint16_t kDynNewsFloating = 0x4000;
// Scroll directions.
constexpr int32_t kDynNewsForward = 2;
constexpr int32_t kDynNewsBackward = 3;

constexpr int kDynNewsFieldSlots = 27;
constexpr int kDynNewsFieldSlotSize = 6;
// The text area holds 26 five-digit ids with its terminating NUL.
constexpr int kDynNewsMaxFieldIds = 26;
constexpr int kDynNewsBlockNameSize = 32;

#pragma pack(push, 1)
struct DynNewsSettings {
    COLORREF reservedColour;
    COLORREF windowBack;
    COLORREF scrollBack;
    COLORREF scrollText;
    int32_t dragAllowed;
    int32_t step;
    int32_t period;  // ms; 0: no scroll timer
    int32_t gap;
    int32_t reserved;
    LOGFONTA font;
    int32_t openRule;  // 1 a single click opens, 0 the second one
    uint16_t flags;
    int32_t direction;
    char blockName[kDynNewsBlockNameSize];
    RECT floating;  // screen coordinates
    char fieldText[kDynNewsFieldSlots * kDynNewsFieldSlotSize];
};
#pragma pack(pop)

static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is 60 bytes");
static_assert(sizeof(DynNewsSettings) == 316, "DynNewsSettings is 316 bytes");
static_assert(offsetof(DynNewsSettings, windowBack) == 4 && offsetof(DynNewsSettings, scrollBack) == 8 &&
              offsetof(DynNewsSettings, scrollText) == 12 && offsetof(DynNewsSettings, dragAllowed) == 16 &&
              offsetof(DynNewsSettings, step) == 20 && offsetof(DynNewsSettings, period) == 24 &&
              offsetof(DynNewsSettings, gap) == 28 && offsetof(DynNewsSettings, reserved) == 32 &&
              offsetof(DynNewsSettings, font) == 36 && offsetof(DynNewsSettings, openRule) == 96 &&
              offsetof(DynNewsSettings, flags) == 100 && offsetof(DynNewsSettings, direction) == 102 &&
              offsetof(DynNewsSettings, blockName) == 106 && offsetof(DynNewsSettings, floating) == 138 &&
              offsetof(DynNewsSettings, fieldText) == 154,
              "DynNewsSettings offsets");

// The floating rectangle sits at an odd offset of the packed record: it is copied, never
// referred to in place.
inline RECT GetDynNewsFloatingRect(const DynNewsSettings& settings)
{
    RECT rect;
    std::memcpy(&rect, reinterpret_cast<const char*>(&settings) + offsetof(DynNewsSettings, floating), sizeof rect);
    return rect;
}
inline void SetDynNewsFloatingRect(DynNewsSettings& settings, const RECT& rect)
{
    std::memcpy(reinterpret_cast<char*>(&settings) + offsetof(DynNewsSettings, floating), &rect, sizeof rect);
}

DynNewsSettings MakeDefaultDynNewsSettings();
// The ids of the record's text: split at ";", each non-empty piece an integer; at most 26.
std::vector<int32_t> ReadDynNewsFieldIds(const DynNewsSettings& settings);
// The list into the record's text: zeroed, then one id and ";" per 6-byte slot, at most 26;
// an id of other than five digits has no slot of its own and is left out.
void WriteDynNewsFieldIds(DynNewsSettings& settings, const std::vector<int32_t>& ids);
// An empty text gets the seven default ids.
void EnsureDynNewsFieldText(DynNewsSettings& settings);
// The block name, at most 32 bytes, NUL-padded.
void SetDynNewsBlockName(DynNewsSettings& settings, const char* name);

// The profile's block "VelDynNews"/"VelDynNews": true (and the record replaced) only for
// exactly 316 bytes.
bool LoadDynNewsRecord(DynNewsSettings& settings);
bool SaveDynNewsRecord(const DynNewsSettings& settings);
