#include "commlib/SessionRegistry.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kMaxHandle = 0x7FFFFFFF;

class Guard
{
public:
    explicit Guard(CCriticalSection& lock) : lock_(lock) { lock_.Lock(); }
    ~Guard() { lock_.Unlock(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    CCriticalSection& lock_;
};

} // namespace

uint32_t SessionRegistry::Add(CSession* session)
{
    Guard guard(lock_);
    uint32_t handle = lastHandle_;
    auto inUse = [this](uint32_t h) {
        return std::any_of(entries_.begin(), entries_.end(),
                           [h](const Entry& e) { return e.handle == h; });
    };
    do {
        handle = handle >= kMaxHandle ? 1 : handle + 1;
    } while (inUse(handle));
    lastHandle_ = handle;
    entries_.push_back({handle, session});
    return handle;
}

CSession* SessionRegistry::Find(uint32_t handle) const
{
    Guard guard(lock_);
    for (const Entry& e : entries_)
        if (e.handle == handle)
            return e.session;
    return nullptr;
}

CSession* SessionRegistry::Remove(uint32_t handle)
{
    Guard guard(lock_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->handle == handle) {
            CSession* s = it->session;
            entries_.erase(it);
            return s;
        }
    }
    return nullptr;
}

std::vector<uint32_t> SessionRegistry::Handles() const
{
    Guard guard(lock_);
    std::vector<uint32_t> handles;
    handles.reserve(entries_.size());
    for (const Entry& e : entries_)
        handles.push_back(e.handle);
    return handles;
}

std::vector<CSession*> SessionRegistry::TakeAll()
{
    Guard guard(lock_);
    std::vector<CSession*> all;
    all.reserve(entries_.size());
    for (const Entry& e : entries_)
        all.push_back(e.session);
    entries_.clear();
    return all;
}

size_t SessionRegistry::Count() const
{
    Guard guard(lock_);
    return entries_.size();
}

void SessionRegistry::SetLastError(const char* text)
{
    Guard guard(lock_);
    lastError_ = text ? text : "";
}

void SessionRegistry::ClearLastError()
{
    Guard guard(lock_);
    lastError_.clear();
}

bool SessionRegistry::HasLastError() const
{
    Guard guard(lock_);
    return !lastError_.empty();
}

std::string SessionRegistry::LastError() const
{
    Guard guard(lock_);
    return lastError_;
}

int SessionRegistry::CopyLastError(char* buffer, int size) const
{
    Guard guard(lock_);
    if (lastError_.empty())
        return 0;
    if (buffer && size > 0) {
        size_t n = std::min(lastError_.size(), static_cast<size_t>(size - 1));
        memcpy(buffer, lastError_.data(), n);
        buffer[n] = '\0';
    }
    return 1;
}

SessionRegistry& GetSessionRegistry()
{
    static SessionRegistry registry;
    return registry;
}
