/*
 * Replaces the ClipCursor entry in the program's import table with a recorder that forwards to the
 * real function and notes the outcome. Install finds the slot by name and swaps it once; the
 * recorder then fills the state that Confined and LastConfine read. Calls made by other modules go
 * through their own import tables and are not seen.
 */
#include "CursorClipLog.h"
#include <cstring>

namespace {

using ClipCursorFn = BOOL(WINAPI*)(const RECT*);

ClipCursorFn g_real = nullptr;
bool g_confined = false;
RECT g_last = {};

BOOL WINAPI RecordingClipCursor(const RECT* rect)
{
    const BOOL done = g_real(rect);
    if (done) {
        g_confined = rect != nullptr;
        if (rect != nullptr)
            g_last = *rect;
    }
    return done;
}

// The program's import address slot for user32's ClipCursor, or null.
ULONG_PTR* ImportSlot()
{
    auto* base = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0)
        return nullptr;
    for (auto* d = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name != 0; ++d) {
        // Without the original thunks no names are left to compare, since the loader has
        // overwritten the other array with addresses.
        if (::lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), "user32.dll") != 0 ||
            d->OriginalFirstThunk == 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        // Both arrays run in step: names[i] names the function whose address is in slots[i].
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "ClipCursor") == 0)
                return &slots->u1.Function;
        }
    }
    return nullptr;
}

}  // namespace

namespace CursorClipLog {

void Install()
{
    g_confined = false;
    g_last = RECT{};
    // A second swap would save the recorder as the real function, and it would call itself without
    // end.
    if (g_real != nullptr)
        return;
    ULONG_PTR* slot = ImportSlot();
    if (slot == nullptr)
        return;
    DWORD old = 0;
    if (!::VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &old))
        return;
    // Saved before the slot changes, so the recorder never calls through null.
    g_real = reinterpret_cast<ClipCursorFn>(*slot);
    *slot = reinterpret_cast<ULONG_PTR>(&RecordingClipCursor);
    ::VirtualProtect(slot, sizeof(*slot), old, &old);
}

bool Confined()
{
    return g_confined;
}

RECT LastConfine()
{
    return g_last;
}

}  // namespace CursorClipLog
