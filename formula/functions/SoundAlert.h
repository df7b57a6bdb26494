// PLAYSOUND's process-wide memory of its last firing and the playing of a sound file from the
// Setting folder.
#pragma once
#include <windows.h>
#include "shared/market/StockKey.h"

// How a sound is played and the clock is read; tests install their own.
struct SoundAlertHooks {
    void (*play)(const char* path);  // asynchronous play of a file
    DWORD (*tickCount)();            // milliseconds since system start
};
// Null restores PlaySound and GetTickCount.
void InstallSoundAlertHooks(const SoundAlertHooks* hooks);
// Back to the start: value 0, no security, empty name, tick 0.
void ResetSoundAlertState();

// A name that stays inside the Setting folder: parts separated by '\' or '/', each a plain file
// name (no drive, no leading separator, no "..", no device or UNC name).
bool IsPlayableSoundName(const char* name);

// One firing on the last bar: plays when the opening price, the security or its name differ from
// the last firing's, or more than 12 hours passed since it; remembers them either way. An
// unplayable file name plays nothing and writes one run-log line. True when a sound was played.
bool FireSoundAlert(double openingPrice, const StockKey& security, const char* name, const char* file);
