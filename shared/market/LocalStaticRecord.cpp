#include "shared/market/LocalStaticRecord.h"
#include <mutex>
#include <set>
#include <string>

namespace {

struct BuiltStatics {
    std::mutex lock;
    std::set<std::string> names;
};

BuiltStatics& Built()
{
    // Never destroyed: statics built during the run-time library's exit may still note.
    static auto* built = new BuiltStatics;
    return *built;
}

}  // namespace

void NoteLocalStaticBuilt(const char* function)
{
    if (function == nullptr)
        return;
    BuiltStatics& built = Built();
    std::lock_guard<std::mutex> guard(built.lock);
    built.names.insert(function);
}

bool WasLocalStaticBuilt(const char* function)
{
    if (function == nullptr)
        return false;
    BuiltStatics& built = Built();
    std::lock_guard<std::mutex> guard(built.lock);
    return built.names.count(function) != 0;
}
