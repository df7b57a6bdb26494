/*
 * Creates the ticker's settings record, converts parts of it and moves it to and from the
 * application profile. The chosen field ids live in the record as text, so one pair of functions
 * translates between that text and a list of integers. Loading replaces the record as a whole or
 * leaves it as it was, and both profile functions return false when there is no application
 * object.
 */
#include "tickdesk/infoservice/DynNewsSettings.h"
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "platform/classlib/WinApp.h"

namespace {

constexpr char kSection[] = "VelDynNews";
constexpr char kEntry[] = "VelDynNews";
constexpr int32_t kDefaultIds[] = {10047, 10049, 10050, 10057, 10052, 10051, 10048};

}  // namespace

DynNewsSettings MakeDefaultDynNewsSettings()
{
    DynNewsSettings s;
    // Clears the whole record first, so the field text stays empty and the floating rectangle is
    // all zeros until something sets them.
    std::memset(&s, 0, sizeof s);
    s.reservedColour = RGB(0, 255, 0);
    s.windowBack = RGB(221, 221, 221);
    s.scrollBack = RGB(0, 0, 0);
    s.scrollText = RGB(255, 255, 255);
    s.dragAllowed = 1;
    s.step = 3;
    s.period = 80;
    s.gap = 5;
    s.reserved = 10;
    s.font.lfHeight = -14;
    s.font.lfWeight = 400;
    s.font.lfCharSet = 1;
    // The NUL is not copied; the zeroed record already supplies it.
    std::memcpy(s.font.lfFaceName, "宋体", std::strlen("宋体"));
    s.openRule = 1;
    s.flags = kDynNewsSingleLine | kDynNewsNewsSource | kDynNewsAnnounceSource;
    s.direction = kDynNewsForward;
    SetDynNewsBlockName(s, "自选板块");
    return s;
}

std::vector<int32_t> ReadDynNewsFieldIds(const DynNewsSettings& settings)
{
    // The text ends at its NUL or at the area's end, whichever comes first.
    const char* text = settings.fieldText;
    const size_t length = strnlen(text, sizeof settings.fieldText);
    std::vector<int32_t> ids;
    size_t start = 0;
    // Empty pieces are skipped, so "10047;;10049" gives two ids. The last piece needs no ";" after
    // it.
    while (start < length && ids.size() < static_cast<size_t>(kDynNewsMaxFieldIds)) {
        size_t end = start;
        while (end < length && text[end] != ';')
            ++end;
        if (end > start) {
            // At most 15 characters are taken, which leaves a NUL for strtol. A piece that is not
            // a number still adds an id, namely 0.
            char piece[16] = {};
            std::memcpy(piece, text + start, std::min<size_t>(end - start, sizeof piece - 1));
            const long value = std::strtol(piece, nullptr, 10);
            ids.push_back(static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX)));
        }
        start = end + 1;
    }
    return ids;
}

void WriteDynNewsFieldIds(DynNewsSettings& settings, const std::vector<int32_t>& ids)
{
    std::memset(settings.fieldText, 0, sizeof settings.fieldText);
    // Only five-digit ids fill a slot exactly with their ";": a longer one would run into the
    // next slot, a shorter one leave a NUL that ends the text before the ids after it.
    size_t k = 0;
    // For the ids 10047, 7 and 10049 the slots at bytes 0 and 6 are filled; the 7 is passed over
    // without using up a slot.
    for (int32_t id : ids) {
        if (k == static_cast<size_t>(kDynNewsMaxFieldIds))
            break;
        if (id < 10000 || id > 99999)
            continue;
        char slot[16];
        const int n = std::snprintf(slot, sizeof slot, "%i;", static_cast<int>(id));
        // Copies the six characters without the NUL. Even 26 ids take 156 of the 162 bytes, so
        // zeros remain to end the text.
        std::memcpy(settings.fieldText + k * kDynNewsFieldSlotSize, slot, static_cast<size_t>(n));
        ++k;
    }
}

void EnsureDynNewsFieldText(DynNewsSettings& settings)
{
    if (settings.fieldText[0] != '\0')
        return;
    // Seven ids and six separators make 41 characters, with no ";" at the end.
    char text[sizeof settings.fieldText + 1] = {};
    std::snprintf(text, sizeof text, "%i;%i;%i;%i;%i;%i;%i", kDefaultIds[0], kDefaultIds[1], kDefaultIds[2],
                  kDefaultIds[3], kDefaultIds[4], kDefaultIds[5], kDefaultIds[6]);
    std::memset(settings.fieldText, 0, sizeof settings.fieldText);
    std::memcpy(settings.fieldText, text, std::strlen(text));
}

void SetDynNewsBlockName(DynNewsSettings& settings, const char* name)
{
    // Cleared before the copy, so the name must not point into this same field. A name of 32 bytes
    // or more leaves no NUL, and readers must stop at the field's size.
    std::memset(settings.blockName, 0, sizeof settings.blockName);
    if (name != nullptr)
        std::memcpy(settings.blockName, name, strnlen(name, sizeof settings.blockName));
}

bool LoadDynNewsRecord(DynNewsSettings& settings)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return false;
    LPBYTE data = nullptr;
    UINT bytes = 0;
    // The call allocates the block with new[] and leaves it to the caller, hence the delete[] on
    // both paths.
    if (!app->GetProfileBinary(kSection, kEntry, &data, &bytes)) {
        delete[] data;
        return false;
    }
    const bool whole = data != nullptr && bytes == sizeof settings;
    if (whole)
        std::memcpy(&settings, data, sizeof settings);
    delete[] data;
    return whole;
}

bool SaveDynNewsRecord(const DynNewsSettings& settings)
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return false;
    // The profile call takes a non-const pointer, so it is given a copy.
    DynNewsSettings copy = settings;
    return app->WriteProfileBinary(kSection, kEntry, reinterpret_cast<LPBYTE>(&copy), sizeof copy) != FALSE;
}
