#include "shared/market/FileWriteAside.h"
#include <mutex>

namespace {
std::mutex& HookLock()
{
    static std::mutex* lock = new std::mutex;
    return *lock;
}
FileWriteAside::FailureHook& Hook()
{
    static auto* hook = new FileWriteAside::FailureHook;
    return *hook;
}
}  // namespace

void FileWriteAside::SetFailureHook(FailureHook hook)
{
    std::lock_guard<std::mutex> guard(HookLock());
    Hook() = std::move(hook);
}

bool FileWriteAside::Step()
{
    std::lock_guard<std::mutex> guard(HookLock());
    const int step = m_step++;
    return !(Hook() && Hook()(step));
}

FileWriteAside::FileWriteAside(const char* path) : m_path(path ? path : "")
{
    m_temporary = m_path + ".tmp";
    if (m_path.IsEmpty() || !Step()) {
        m_failed = true;
        return;
    }
    m_file = ::CreateFileA(m_temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    m_failed = m_file == INVALID_HANDLE_VALUE;
}

FileWriteAside::~FileWriteAside()
{
    Abandon();
}

void FileWriteAside::Abandon()
{
    if (m_file != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
        ::DeleteFileA(m_temporary);
    }
    m_failed = true;
}

bool FileWriteAside::Write(const void* data, size_t size)
{
    if (m_failed || !IsOpen())
        return false;
    if (!Step()) {
        Abandon();
        return false;
    }
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD piece = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!::WriteFile(m_file, at, piece, &written, nullptr) || written != piece) {
            Abandon();
            return false;
        }
        at += piece;
        size -= piece;
    }
    return true;
}

namespace {
// A reader holding the target open makes the replace fail for a moment: it is tried again
// for up to half a second before the write counts as failed.
bool ReplaceTarget(const char* from, const char* to)
{
    for (int attempt = 0;; ++attempt) {
        if (::MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = ::GetLastError();
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || attempt >= 50)
            return false;
        ::Sleep(10);
    }
}
}  // namespace

bool FileWriteAside::Commit()
{
    if (m_failed || !IsOpen())
        return false;
    if (!Step()) {
        Abandon();
        return false;
    }
    // On disk before it takes the target's name: a crash after the move leaves the new
    // bytes, never a shorter file.
    const bool flushed = ::FlushFileBuffers(m_file) != 0;
    const bool closed = ::CloseHandle(m_file) != 0;
    m_file = INVALID_HANDLE_VALUE;
    if (!flushed || !closed || !Step() || !ReplaceTarget(m_temporary, m_path)) {
        ::DeleteFileA(m_temporary);
        m_failed = true;
        return false;
    }
    m_failed = true;  // done: nothing more to write
    return true;
}

bool WriteFileAside(const char* path, const void* data, size_t size)
{
    FileWriteAside file(path);
    return file.Write(data, size) && file.Commit();
}
