/*
 * Gives in-process data sources the interface of a communication session: a handle is opened,
 * commands are sent on it, and failures leave a text to fetch. One module-wide table owns the live
 * sources and the last error, so every LocalCommLibrary object sees the same handles. Send looks
 * the source up and passes the packet to it; the answers reach the owner window as notifications,
 * not through the return value. Close removes the source from the table and deletes it.
 */
#include "datastore/LocalCommLibrary.h"
#include <cstring>
#include <new>
#include <string>
#include <vector>
#include "datastore/LocalDataSource.h"
#include "platform/classlib/RegisteredMessage.h"

const char kLocalErrorMemory[] = "内存不足";
const char kLocalErrorHandle[] = "非法的通讯句柄";
const char kLocalErrorGeneral[] = "一般性错误";
const char kLocalErrorUnsupported[] = "本版本不支持此功能";

namespace {

// The live handles and the one last-error text of the module. Every caller is on the
// application thread (the page frame sends nothing from elsewhere).
struct LocalHandles {
    struct Entry {
        uint32_t handle;
        LocalDataSource* source;
    };
    std::vector<Entry> entries;
    // Local handles have the top bit set: the communication library numbers its sessions from
    // 1 to 0x7FFFFFFF, and the page frame tells local answers from server answers by handle.
    static constexpr uint32_t kFirstHandle = 0x80000001u;
    static constexpr uint32_t kLastHandle = 0xFFFFFFFEu;
    // Starts one below the first handle, so the first Add yields 0x80000001.
    uint32_t lastHandle = kFirstHandle - 1;
    std::string lastError;

    // Numbers go up and start again after 0xFFFFFFFE. The loop skips handles still in use, so a
    // long-lived source keeps its number unique after a wrap. A closed handle's number comes back
    // only after such a wrap.
    uint32_t Add(LocalDataSource* source)
    {
        do {
            lastHandle = lastHandle >= kLastHandle ? kFirstHandle : lastHandle + 1;
        } while (Find(lastHandle) != nullptr);
        entries.push_back({lastHandle, source});
        return lastHandle;
    }
    LocalDataSource* Find(uint32_t handle) const
    {
        for (const Entry& entry : entries)
            if (entry.handle == handle)
                return entry.source;
        return nullptr;
    }
    // Takes the entry out of the table without deleting the source; ownership passes to the
    // caller.
    LocalDataSource* Remove(uint32_t handle)
    {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if (it->handle == handle) {
                LocalDataSource* source = it->source;
                entries.erase(it);
                return source;
            }
        }
        return nullptr;
    }
};

LocalHandles& Handles()
{
    static LocalHandles handles;
    return handles;
}

void SetError(const char* text) { Handles().lastError = text; }
void ClearError() { Handles().lastError.clear(); }

}  // namespace

LocalDataSource* LocalCommLibrary::FindSource(uint32_t handle)
{
    return handle == 0 ? nullptr : Handles().Find(handle);
}

int LocalCommLibrary::CountSources() { return static_cast<int>(Handles().entries.size()); }

bool LocalCommLibrary::HasLastError() { return !Handles().lastError.empty(); }

int LocalCommLibrary::Open(const ConnectInfo* info)
{
    ClearError();
    // Cleared first, so that a failed open leaves 0 and not a stale handle.
    if (info != nullptr && info->handleVariable != nullptr)
        *info->handleVariable = 0;
    // Without a record the source has no owner window, and its notifications are dropped.
    const HWND owner = info ? reinterpret_cast<HWND>(static_cast<uintptr_t>(info->notifyWindow)) : nullptr;
    LocalDataSource* source = new (std::nothrow) LocalDataSource(owner, AfxRegisterWindowMessage("VEL Comm Data"));
    if (source == nullptr) {
        SetError(kLocalErrorMemory);
        return 0;
    }
    const uint32_t handle = Handles().Add(source);
    // The source needs its own handle because PostAnswer writes it into each notice as the
    // session.
    source->SetHandle(handle);
    if (info != nullptr && info->handleVariable != nullptr)
        *info->handleVariable = handle;
    return 1;
}

int LocalCommLibrary::IsOpen(uint32_t handle)
{
    ClearError();
    if (FindSource(handle) != nullptr)
        return 1;
    SetError(kLocalErrorHandle);
    return 0;
}

int LocalCommLibrary::Disconnect(uint32_t handle)
{
    LocalDataSource* source = FindSource(handle);
    if (source == nullptr) {
        SetError(kLocalErrorHandle);
        return 0;
    }
    // The source is told while it is still in the table and alive; Close deletes it. Clearing the
    // error in between means a successful disconnect leaves no text, even if one was set during
    // OnDisconnect.
    source->OnDisconnect();
    ClearError();
    Close(handle);
    return 1;
}

int LocalCommLibrary::Send(uint32_t handle, const LocalCommand* command, int)
{
    ClearError();
    LocalDataSource* source = FindSource(handle);
    if (source == nullptr) {
        SetError(kLocalErrorHandle);
        return 0;
    }
    if (command == nullptr) {
        SetError(kLocalErrorGeneral);
        return 0;
    }
    const int16_t code = command->code;
    if (code == kLocalFileData) {
        source->FileReceivedData(command);
        SetError(kLocalErrorGeneral);
        return 0;
    }
    if (code == kLocalNothing) {
        SetError(kLocalErrorGeneral);
        return 0;
    }
    const int force = code == kLocalAnswer ? command->flag : 1;
    // The result is 0 only for a malformed composite packet. A single request that is too short or
    // that no handler serves still counts as sent, so callers can't read success as "an answer
    // came".
    const int result = source->AnswerRequest(command->packet, command->length, force);
    if (result != 0)
        return result;
    SetError(kLocalErrorGeneral);
    return 0;
}

int LocalCommLibrary::SendFile(const void*, const void*)
{
    SetError(kLocalErrorUnsupported);
    return 0;
}

// Reading does not clear the text. A null buffer or a size of 0 only asks whether there is an
// error; a size of 5 copies at most 4 bytes and the zero.
int LocalCommLibrary::GetLastError(char* buffer, int size)
{
    const std::string& text = Handles().lastError;
    if (text.empty())
        return 0;
    if (buffer != nullptr && size > 0) {
        const size_t n = text.size() < static_cast<size_t>(size - 1) ? text.size() : static_cast<size_t>(size - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return 1;
}

void LocalCommLibrary::Close(uint32_t handle)
{
    if (handle == 0)
        return;
    // Remove runs before the delete, so the handle can no longer be found while the source is
    // being destroyed. An unknown handle gives null, which delete ignores.
    delete Handles().Remove(handle);
}
