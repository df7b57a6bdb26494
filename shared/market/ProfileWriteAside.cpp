#include "shared/market/ProfileWriteAside.h"

namespace {

ProfileWriteAside::FailureHook& Hook()
{
    static ProfileWriteAside::FailureHook hook;
    return hook;
}

bool CreateEmpty(const CString& path)
{
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(file);
    return true;
}

}  // namespace

void ProfileWriteAside::SetFailureHook(FailureHook hook) { Hook() = std::move(hook); }

ProfileWriteAside::ProfileWriteAside(const char* path, Start start) : m_path(path), m_aside(m_path + ".new")
{
    ::DeleteFileA(m_aside);
    if (!Step())
        return;
    const bool fromFile = start == Start::FromFile && ::GetFileAttributesA(m_path) != INVALID_FILE_ATTRIBUTES;
    if (fromFile ? !::CopyFileA(m_path, m_aside, FALSE) : !CreateEmpty(m_aside))
        m_failed = true;
}

ProfileWriteAside::~ProfileWriteAside()
{
    if (!m_committed)
        ::DeleteFileA(m_aside);
}

bool ProfileWriteAside::Step()
{
    if (m_failed)
        return false;
    if (Hook() && Hook()(m_step++)) {
        m_failed = true;
        return false;
    }
    return true;
}

bool ProfileWriteAside::WriteString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    if (!Step())
        return false;
    if (!::WritePrivateProfileStringA(section, key, value, m_aside))
        m_failed = true;
    return !m_failed;
}

bool ProfileWriteAside::RemoveSection(LPCSTR section)
{
    if (!Step())
        return false;
    if (!::WritePrivateProfileStringA(section, nullptr, nullptr, m_aside))
        m_failed = true;
    return !m_failed;
}

bool ProfileWriteAside::WriteSection(LPCSTR section, const char* block)
{
    if (!Step())
        return false;
    if (!::WritePrivateProfileSectionA(section, block, m_aside))
        m_failed = true;
    return !m_failed;
}

bool ProfileWriteAside::Commit()
{
    if (!Step())
        return false;
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_aside);  // the profile cache reaches the copy
    if (!Step())
        return false;
    // A reader that has the file open for a moment blocks the replace: more tries, for up to
    // about two seconds (a loaded machine lets the reader hold it longer).
    bool moved = false;
    for (int attempt = 0; attempt < 200 && !moved; ++attempt) {
        moved = ::MoveFileExA(m_aside, m_path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
        if (!moved) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION)
                break;
            ::Sleep(10);
        }
    }
    if (!moved) {
        m_failed = true;
        return false;
    }
    m_committed = true;
    return true;
}
