/*
 * Starts a sound from the setting folder when a firing differs from the remembered one or comes
 * long enough after it. FireSoundAlert compares and updates that single shared record under a
 * lock, then checks the file name and plays through replaceable hooks.
 */
#include "formula/functions/SoundAlert.h"
#include <mmsystem.h>
#include <mutex>
#include <string>
#include "shared/market/PlainFileName.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/RunLog.h"

namespace {

constexpr DWORD kRepeatAfterMs = 43200000;  // 12 hours

void PlayFileAsync(const char* path) { PlaySoundA(path, nullptr, SND_ASYNC | SND_FILENAME); }
DWORD SystemTickCount() { return GetTickCount(); }

SoundAlertHooks g_hooks = {&PlayFileAsync, &SystemTickCount};

struct LastFiring {
    double value = 0.0;
    DWORD tick = 0;
    bool hasSecurity = false;  // the tag starts unset (-1): no security matches it
    StockKey security{};
    std::string name;
};
LastFiring g_last;
// Formulas run on several threads: the remembered firing is shared, so it is locked.
std::mutex g_lastLock;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

void InstallSoundAlertHooks(const SoundAlertHooks* hooks) {
    // The hooks are copied, so the caller's struct need not outlive the call; null restores the
    // system ones.
    g_hooks = hooks != nullptr ? *hooks : SoundAlertHooks{&PlayFileAsync, &SystemTickCount};
}

void ResetSoundAlertState() {
    std::lock_guard<std::mutex> lock(g_lastLock);
    g_last = LastFiring();
}

bool IsPlayableSoundName(const char* name) {
    if (name == nullptr || *name == '\0' || IsSeparator(*name)) return false;
    std::string component;
    for (const char* p = name;; ++p) {
        if (*p != '\0' && !IsSeparator(*p)) {
            // Double-byte characters whole: a trail byte may look like a separator.
            if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] != '\0') component.push_back(*p++);
            component.push_back(*p);
            continue;
        }
        // Each part between separators is checked alone, so subfolders are possible while every
        // part must pass as a plain name.
        if (!IsPlainFileName(component.c_str())) return false;
        if (*p == '\0') return true;
        component.clear();
    }
}

bool FireSoundAlert(double openingPrice, const StockKey& security, const char* name, const char* file) {
    const DWORD now = g_hooks.tickCount != nullptr ? g_hooks.tickCount() : 0;
    const std::string currentName = name != nullptr ? name : "";
    std::unique_lock<std::mutex> lock(g_lastLock);
    // The unsigned tick difference stays right when the counter wraps: from 0xFFFFFF00 to 0x100 is
    // 512 ms.
    const bool due = openingPrice != g_last.value || !g_last.hasSecurity || security != g_last.security ||
                     currentName != g_last.name || now - g_last.tick > kRepeatAfterMs;
    // Recorded on every call, due or not, so the 12 hours run from the last call and steady
    // repeats stay silent. A refused file name counts as a firing too.
    g_last.value = openingPrice;
    g_last.tick = now;
    g_last.hasSecurity = true;
    g_last.security = security;
    g_last.name = currentName;
    // Released before logging and playing, so other formula threads do not wait for either.
    lock.unlock();
    if (!due || file == nullptr) return false;
    if (!IsPlayableSoundName(file)) {
        WriteRunLog(CString("PLAYSOUND: 声音文件不在设置目录内，未播放：") + file);
        return false;
    }
    const CString path = GetFolderPath(kFolderSetting) + file;
    if (g_hooks.play != nullptr) g_hooks.play(path);
    return true;
}
