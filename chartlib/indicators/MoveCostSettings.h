// The settings of the moving cost distribution: how a bar's volume is spread over its price
// range and the day boundaries of the age layers. Stored as 148 raw bytes in the application
// profile.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int kMoveCostDayCount = 10;

#pragma pack(push, 1)
struct MoveCostSettings {
    int32_t mode;  // 1 triangle, 2 uniform
    int32_t reserved[4];
    int32_t valuesA[kMoveCostDayCount];  // the settings dialog's
    int32_t daysB[kMoveCostDayCount];    // age boundaries of the older layers
    int32_t daysC[kMoveCostDayCount];    // age boundaries of the recent layers
    int32_t countB;                      // non-zero values in daysB
    int32_t countC;                      // non-zero values in daysC

    void SetDefaults();
    // The counts within what the day lists hold.
    int CountB() const;
    int CountC() const;
    // 2 for the uniform spread; any other mode is the triangle.
    int SpreadMode() const { return mode == 2 ? 2 : 1; }
};
#pragma pack(pop)
static_assert(sizeof(MoveCostSettings) == 148, "MoveCostSettings is 148 bytes");
static_assert(offsetof(MoveCostSettings, valuesA) == 20 && offsetof(MoveCostSettings, daysB) == 60);
static_assert(offsetof(MoveCostSettings, daysC) == 100 && offsetof(MoveCostSettings, countB) == 140);
static_assert(offsetof(MoveCostSettings, countC) == 144);

// The one block of the program, set to its defaults at start-up.
MoveCostSettings* GetMoveCostSettings();
// The stored block ("MoveCostData" of section "UserData" of the application profile): 1 when
// it was there with exactly 148 bytes and replaced the block, else 0 (the block unchanged).
int LoadMoveCostSettings();
// The same from bytes already read.
int ApplyMoveCostBytes(const uint8_t* bytes, size_t size);
// Writes the block; whether the profile write succeeded.
int SaveMoveCostSettings();
