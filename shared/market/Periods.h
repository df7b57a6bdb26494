// Chart periods: names, base units and multipliers.
#pragma once
#include <cstdint>
#include "platform/classlib/String.h"

// Base unit codes.
enum PeriodBaseUnit : int16_t {
    kPeriodUnitSecond = 224,
    kPeriodUnitMinute = 192,
    kPeriodUnitFiveMinutes = 48,
    kPeriodUnitDay = 16,
};

constexpr int kUserMultiplePeriod = 9;  // the user-defined multiple period of the profile

// Writes the multiplier (set to 1 first, also for unknown types), the base unit, the name
// (when given) and, for type 9, the multiple-period kind (when given). 1 for types 1 to 10.
int GetPeriodInfo(int type, int16_t* multiplier, int16_t* baseUnit, CString* name, int* kind = nullptr);
// 1 when the quote server computes the multiple periods itself and the multiplier is one it
// computes.
int IsServerPeriodMultiplier(int multiplier);

// The option word of the quote server's login reply; 0 until the first reply. The page frame
// sets it.
uint16_t GetQuoteServerOptions();
void SetQuoteServerOptions(uint16_t options);
constexpr uint16_t kServerComputesPeriods = 0x2000;
