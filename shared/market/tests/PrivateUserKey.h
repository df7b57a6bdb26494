// HKEY_CURRENT_USER of this process turned to a key of its own while the object lives. The
// prefix's user key is one for every program of a test run: a browser proxy or dial-up entry a
// test writes there is what another program's web transfers meet at that moment.
#pragma once
#include <windows.h>
#include <string>

class PrivateUserKey {
public:
    PrivateUserKey() : path_("Software\\ZqTests\\User-" + std::to_string(::GetCurrentProcessId()))
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());  // left by an ended program of this id
        if (::RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                              nullptr) != ERROR_SUCCESS)
            key_ = nullptr;
        else
            overridden_ = ::RegOverridePredefKey(HKEY_CURRENT_USER, key_) == ERROR_SUCCESS;
        active_ = overridden_ && Redirected();
    }
    ~PrivateUserKey()
    {
        if (overridden_)
            ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        if (key_ != nullptr)
            ::RegCloseKey(key_);
        ::RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    }
    PrivateUserKey(const PrivateUserKey&) = delete;
    PrivateUserKey& operator=(const PrivateUserKey&) = delete;
    // False when the values would land in the shared key: the test must not write then.
    bool Active() const { return active_; }

private:
    // A mark set in the own key is what the current user's root shows.
    bool Redirected() const
    {
        const DWORD mark = ::GetCurrentProcessId();
        if (::RegSetValueExA(key_, "PrivateUserKey", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&mark),
                             sizeof mark) != ERROR_SUCCESS)
            return false;
        DWORD seen = 0, size = sizeof seen;
        const bool same = ::RegQueryValueExA(HKEY_CURRENT_USER, "PrivateUserKey", nullptr, nullptr,
                                             reinterpret_cast<BYTE*>(&seen), &size) == ERROR_SUCCESS &&
                          seen == mark;
        ::RegDeleteValueA(key_, "PrivateUserKey");
        return same;
    }
    std::string path_;
    HKEY key_ = nullptr;
    bool overridden_ = false;
    bool active_ = false;
};
