#include "shared/market/SeamRegistry.h"
#include <mutex>

namespace {

struct Slot {
    const char* name;
    bool installed;
};

// Built on first use: seams declare themselves during static initialisation.
std::vector<Slot>& Slots()
{
    static std::vector<Slot> slots;
    return slots;
}

std::mutex& SlotsLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace

int DeclareSeam(const char* name)
{
    std::lock_guard<std::mutex> hold(SlotsLock());
    Slots().push_back(Slot{name, false});
    return static_cast<int>(Slots().size()) - 1;
}

void MarkSeamInstalled(int slot, bool installed)
{
    std::lock_guard<std::mutex> hold(SlotsLock());
    if (slot >= 0 && slot < static_cast<int>(Slots().size()))
        Slots()[static_cast<size_t>(slot)].installed = installed;
}

std::vector<SeamState> GetSeamStates()
{
    std::lock_guard<std::mutex> hold(SlotsLock());
    std::vector<SeamState> states;
    states.reserve(Slots().size());
    for (const Slot& slot : Slots())
        states.push_back(SeamState{slot.name, slot.installed});
    return states;
}
