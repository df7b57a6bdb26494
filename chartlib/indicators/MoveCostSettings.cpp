/*
 * Keeps one settings block in memory and moves it between there and the application profile as raw
 * bytes. Loading passes the stored bytes to ApplyMoveCostBytes, which checks their size, bounds
 * the two counts and only then replaces the block, so a refused record changes nothing. Saving
 * writes the block as it stands.
 */
#include "chartlib/indicators/MoveCostSettings.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include "platform/classlib/WinApp.h"

namespace {

constexpr const char* kSection = "UserData";
constexpr const char* kEntry = "MoveCostData";

int CountNonZero(const int32_t* values)
{
    return static_cast<int>(std::count_if(values, values + kMoveCostDayCount, [](int32_t v) { return v != 0; }));
}

MoveCostSettings& Block()
{
    static MoveCostSettings block = [] {
        MoveCostSettings b{};
        b.SetDefaults();
        return b;
    }();
    return block;
}

// Set at static initialisation, before anything reads it.
[[maybe_unused]] const bool g_blockReady = (Block(), true);

}  // namespace

void MoveCostSettings::SetDefaults()
{
    mode = 1;
    for (int i = 0; i < kMoveCostDayCount; ++i) {
        valuesA[i] = 5 * (i + 1);
        daysB[i] = 10 * (i + 1);
        daysC[i] = 10 * (i + 1);
    }
    // The default lists run 10, 20 and so on to 100 without a zero, so both counts come out as 10.
    countB = CountNonZero(daysB);
    countC = CountNonZero(daysC);
}

int MoveCostSettings::CountB() const { return std::clamp(countB, 0, kMoveCostDayCount); }
int MoveCostSettings::CountC() const { return std::clamp(countC, 0, kMoveCostDayCount); }

MoveCostSettings* GetMoveCostSettings()
{
    return &Block();
}

int ApplyMoveCostBytes(const uint8_t* bytes, size_t size)
{
    if (bytes == nullptr || size != sizeof(MoveCostSettings))
        return 0;
    // The bytes go into a local copy first, so the shared block never holds counts outside 0 to 10
    // from a stored record.
    MoveCostSettings read;
    std::memcpy(&read, bytes, sizeof(read));
    // The layer rules index the day lists by these counts.
    read.countB = read.CountB();
    read.countC = read.CountC();
    Block() = read;
    return 1;
}

int LoadMoveCostSettings()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 0;
    LPBYTE data = nullptr;
    UINT size = 0;
    if (!app->GetProfileBinary(kSection, kEntry, &data, &size))
        return 0;
    // The buffer is this function's to free with delete[], whether or not the bytes are accepted.
    std::unique_ptr<BYTE[]> owned(data);
    return ApplyMoveCostBytes(owned.get(), size);
}

int SaveMoveCostSettings()
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 0;
    return app->WriteProfileBinary(kSection, kEntry, reinterpret_cast<LPBYTE>(&Block()), sizeof(MoveCostSettings))
               ? 1
               : 0;
}
