// Profile writes to an ini file through a copy beside it: the profile functions rewrite a file
// in place, so every write and section removal goes to the copy, which is flushed and then
// moved over the file in one step. A failure or a stop on the way leaves the old file whole,
// and a reader never sees the file half written.
#pragma once
#include <windows.h>
#include <functional>
#include "platform/classlib/String.h"

class ProfileWriteAside {
public:
    enum class Start { FromFile, FromEmpty };
    // The copy is made at once (empty when the file is missing, or when asked for).
    explicit ProfileWriteAside(const char* path, Start start = Start::FromFile);
    ~ProfileWriteAside();  // an uncommitted copy is removed, the file untouched
    ProfileWriteAside(const ProfileWriteAside&) = delete;
    ProfileWriteAside& operator=(const ProfileWriteAside&) = delete;

    // False once the copy could not be made or any step failed; later steps do nothing.
    bool IsGood() const { return !m_failed; }
    // key=value in the section of the copy; a null value removes the key.
    bool WriteString(LPCSTR section, LPCSTR key, LPCSTR value);
    bool RemoveSection(LPCSTR section);
    // The whole section from NUL-separated "key=value" strings ended by a second NUL.
    bool WriteSection(LPCSTR section, const char* block);
    // The copy, for reading back what was written so far.
    const CString& AsidePath() const { return m_aside; }
    // Flushes the copy and moves it over the file; false leaves the file as it was.
    bool Commit();

    // Tests: the hook is asked before every step (the copy, each write, the flush, the move)
    // with a running step number from 0; when it answers true that step fails.
    using FailureHook = std::function<bool(int step)>;
    static void SetFailureHook(FailureHook hook);

private:
    bool Step();

    CString m_path;
    CString m_aside;
    bool m_failed = false;
    bool m_committed = false;
    int m_step = 0;
};
