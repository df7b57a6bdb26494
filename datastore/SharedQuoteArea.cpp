#include "datastore/SharedQuoteArea.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>
#include "shared/market/FolderCreation.h"
#include "shared/market/PacketBytes.h"
#include "shared/market/ProgramFolders.h"
#include "shared/market/ReferenceFileBytes.h"

namespace {

constexpr size_t kCounterAt = 0, kHighWaterAt = 4, kWindowAt = 8, kNameAt = 12, kNameSize = 260, kLastStockAt = 272;
// A code list past this is no list of 3001 slots.
constexpr uint64_t kMaxCodeListSize = 1u << 20;

struct AreaState {
    std::recursive_mutex lock;
    HANDLE mapping = nullptr;
    uint8_t* view = nullptr;
    int32_t position = 0;
    std::map<std::string, int32_t> codes;
};

AreaState& State()
{
    static auto* state = new AreaState;  // lives to the end of the process
    return *state;
}

using Guard = std::lock_guard<std::recursive_mutex>;

int32_t HeaderValue(const AreaState& s, size_t at)
{
    return ValueAt<int32_t>(s.view, at);
}

void PutHeaderValue(AreaState& s, size_t at, int32_t value)
{
    PutValue(s.view, at, value);
}

// Positions are not taken modulo the data part: a wrapped one would write over earlier slots.
// One outside it stands at the end, where nothing more is written.
int32_t Bound(int64_t value)
{
    return static_cast<int32_t>(value < 0 || value > kSharedDataSize ? kSharedDataSize : value);
}

// A descriptor that lets only the current user at the area: a named mapping is otherwise
// open to every local process, and it carries the notice window.
class UserOnlySecurity {
public:
    UserOnlySecurity()
    {
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
            return;
        DWORD size = 0;
        ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        m_user.resize(size);
        const bool gotUser = size != 0 && ::GetTokenInformation(token, TokenUser, m_user.data(), size, &size);
        ::CloseHandle(token);
        if (!gotUser)
            return;
        PSID sid = reinterpret_cast<TOKEN_USER*>(m_user.data())->User.Sid;
        m_acl.resize(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(sid));
        auto* acl = reinterpret_cast<PACL>(m_acl.data());
        if (!::InitializeAcl(acl, static_cast<DWORD>(m_acl.size()), ACL_REVISION) ||
            !::AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_ALL, sid) ||
            !::InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) ||
            !::SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE))
            return;
        m_attributes.nLength = sizeof(m_attributes);
        m_attributes.lpSecurityDescriptor = &m_descriptor;
        m_attributes.bInheritHandle = FALSE;
        m_ready = true;
    }
    // Null when the descriptor could not be made: then nothing is created.
    SECURITY_ATTRIBUTES* Get() { return m_ready ? &m_attributes : nullptr; }

private:
    std::vector<uint8_t> m_user;
    std::vector<uint8_t> m_acl;
    SECURITY_DESCRIPTOR m_descriptor{};
    SECURITY_ATTRIBUTES m_attributes{};
    bool m_ready = false;
};

void Unmap(AreaState& s)
{
    if (s.view != nullptr)
        ::UnmapViewOfFile(s.view);
    if (s.mapping != nullptr)
        ::CloseHandle(s.mapping);
    s.view = nullptr;
    s.mapping = nullptr;
}

}  // namespace

int SharedQuoteArea::Open(const char* name)
{
    AreaState& s = State();
    Guard guard(s.lock);
    if (s.view != nullptr)
        return 1;
    s.mapping = ::OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
    if (s.mapping == nullptr)
        return 0;
    s.view = static_cast<uint8_t*>(::MapViewOfFile(s.mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    MEMORY_BASIC_INFORMATION region{};
    // An area smaller than the layout would let every slot read run past the view.
    if (s.view == nullptr || ::VirtualQuery(s.view, &region, sizeof(region)) == 0 ||
        region.RegionSize < static_cast<SIZE_T>(kSharedAreaSize)) {
        Unmap(s);
        return 0;
    }
    return 1;
}

int SharedQuoteArea::Create(const char* name)
{
    if (Open(name))
        return 1;
    AreaState& s = State();
    Guard guard(s.lock);
    UserOnlySecurity security;
    if (security.Get() == nullptr)
        return 0;
    s.mapping = ::CreateFileMappingA(INVALID_HANDLE_VALUE, security.Get(), PAGE_READWRITE, 0, kSharedAreaSize, name);
    if (s.mapping == nullptr)
        return 0;
    s.view = static_cast<uint8_t*>(::MapViewOfFile(s.mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (s.view == nullptr) {
        Unmap(s);
        return 0;
    }
    return 1;
}

int SharedQuoteArea::Map(const char* name)
{
    if (name == nullptr || !Create(name))
        return 0;
    AreaState& s = State();
    Guard guard(s.lock);
    PutHeaderValue(s, kCounterAt, 0);
    PutHeaderValue(s, kHighWaterAt, 0);
    std::memset(s.view + kNameAt, 0, kNameSize);
    std::memcpy(s.view + kNameAt, name, std::min(std::strlen(name), kNameSize - 1));
    s.position = 0;
    return 1;
}

int SharedQuoteArea::SetNotifyWindow(HWND window)
{
    AreaState& s = State();
    Guard guard(s.lock);
    if (s.view == nullptr)
        return 0;
    // The field holds 32 bits: window handles are 32-bit values in every process.
    PutHeaderValue(s, kWindowAt, static_cast<int32_t>(reinterpret_cast<uintptr_t>(window)));
    return 1;
}

std::string SharedQuoteArea::LastCode()
{
    AreaState& s = State();
    Guard guard(s.lock);
    if (s.view == nullptr)
        return std::string();
    const char* text = reinterpret_cast<const char*>(s.view + kLastStockAt);
    return std::string(text, strnlen(text, 6));
}

int SharedQuoteArea::IsOpen()
{
    AreaState& s = State();
    Guard guard(s.lock);
    return s.view != nullptr ? 1 : 0;
}

void SharedQuoteArea::Close()
{
    AreaState& s = State();
    Guard guard(s.lock);
    Unmap(s);
}

int SharedQuoteArea::SetCounter(int32_t value)
{
    AreaState& s = State();
    Guard guard(s.lock);
    if (s.view == nullptr)
        return 0;
    PutHeaderValue(s, kCounterAt, value);
    return 1;
}

int32_t SharedQuoteArea::GetCounter()
{
    AreaState& s = State();
    Guard guard(s.lock);
    return s.view != nullptr ? HeaderValue(s, kCounterAt) : 0;
}

HWND SharedQuoteArea::GetNotifyWindow()
{
    AreaState& s = State();
    Guard guard(s.lock);
    if (s.view == nullptr)
        return nullptr;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<uint32_t>(HeaderValue(s, kWindowAt))));
}

int SharedQuoteArea::SetLastStock(const void* key8)
{
    AreaState& s = State();
    Guard guard(s.lock);
    if (s.view == nullptr || key8 == nullptr)
        return 0;
    std::memcpy(s.view + kLastStockAt, key8, 8);
    return 1;
}

int SharedQuoteArea::ResetIfCounted()
{
    AreaState& s = State();
    Guard guard(s.lock);
    if (s.view == nullptr)
        return 0;
    if (HeaderValue(s, kCounterAt) != 0)
        std::memset(s.view, 0, kSharedAreaSize);
    return 1;
}

int32_t SharedQuoteArea::SetPosition(int32_t offset, int origin)
{
    AreaState& s = State();
    Guard guard(s.lock);
    switch (origin) {
    case 0:
        s.position = Bound(offset);
        break;
    case 1:
        s.position = Bound(static_cast<int64_t>(s.position) + offset);
        break;
    case 2:
        // The mark is the other process's value: bounded like any other.
        s.position = Bound(static_cast<int64_t>(s.view ? HeaderValue(s, kHighWaterAt) : 0) + offset);
        break;
    default:
        return 0;
    }
    return s.position;
}

int SharedQuoteArea::Write(const void* bytes, int32_t length)
{
    AreaState& s = State();
    Guard guard(s.lock);
    if (bytes == nullptr || length <= 0 || s.view == nullptr || s.position < 0 || s.position > kSharedDataSize)
        return 0;
    const int32_t size = std::min(length, kSharedDataSize - s.position);
    std::memcpy(s.view + kSharedHeaderSize + s.position, bytes, static_cast<size_t>(size));
    s.position += size;
    if (HeaderValue(s, kHighWaterAt) < s.position)
        PutHeaderValue(s, kHighWaterAt, s.position);
    return 1;
}

bool SharedQuoteArea::Read(int32_t offset, void* out, int32_t size)
{
    AreaState& s = State();
    Guard guard(s.lock);
    if (s.view == nullptr || out == nullptr || offset < 0 || size < 0 || offset > kSharedDataSize - size)
        return false;
    std::memcpy(out, s.view + kSharedHeaderSize + offset, static_cast<size_t>(size));
    return true;
}

int32_t SharedQuoteArea::Position()
{
    AreaState& s = State();
    Guard guard(s.lock);
    return s.position;
}

int32_t SharedQuoteArea::HighWaterMark()
{
    AreaState& s = State();
    Guard guard(s.lock);
    return s.view != nullptr ? HeaderValue(s, kHighWaterAt) : 0;
}

bool LoadCodeList(LocalDataSource&)
{
    const CString folder = GetFolderPath(kFolderDownloadDataTemp) + "CodeList\\";
    if (!CreateFolderPath(folder, true))
        return false;
    const CString path = folder + "CodeList.css";
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(path, GetFileExInfoStandard, &data) || data.nFileSizeHigh != 0 ||
        data.nFileSizeLow == 0 || data.nFileSizeLow > kMaxCodeListSize)
        return false;
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes) || bytes.empty())
        return false;
    std::map<std::string, int32_t> codes;
    for (size_t at = 0; at + kCodeListRecordSize <= bytes.size(); at += kCodeListRecordSize) {
        int32_t slot;
        std::memcpy(&slot, bytes.data() + at, sizeof(slot));
        const char* text = reinterpret_cast<const char*>(bytes.data() + at + 4);
        size_t n = 0;
        while (n < 7 && text[n] != '\0')
            ++n;
        codes[std::string(text, std::min<size_t>(n, 6))] = slot;  // a later record replaces
    }
    AreaState& s = State();
    Guard guard(s.lock);
    s.codes.swap(codes);
    return true;
}

bool FindCodeSlot(const std::string& code, int& slot)
{
    AreaState& s = State();
    Guard guard(s.lock);
    const auto found = s.codes.find(code.substr(0, 6));
    if (found == s.codes.end() || found->second < 0 || found->second > kSharedMaxSlot)
        return false;
    slot = found->second;
    return true;
}

int CountCodeSlots()
{
    AreaState& s = State();
    Guard guard(s.lock);
    return static_cast<int>(s.codes.size());
}
