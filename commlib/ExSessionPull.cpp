// The pull-mode reader outside the HTTP tunnel: the client gets short messages and fetches
// the latest block itself.
#include "commlib/ExSession.h"

#include <cstring>

void CExSession::OnPullBlock(const uint8_t* block, int length)
{
    if (!owner_->ExtraData() || owner_->ExtraLength() <= 0)
        return;  // opened without extra data: nothing is kept
    receive_.Assign(block, static_cast<size_t>(length));
    if (flags_ & kFlagPullFile)
        AppendPullFile(block, static_cast<size_t>(length));
    NotifyClient(ClientWindow(), MessageId(), MessageId() + 1, static_cast<LPARAM>(length));
}

void CExSession::AnnouncePullText(const char* text)
{
    size_t n = strlen(text);
    receive_.Assign(text, n);
    httpBody_.Assign(text, n);
    if (flags_ & kFlagPullFile)
        AppendPullFile(text, n);
    NotifyClient(ClientWindow(), MessageId(), MessageId() + 2, static_cast<LPARAM>(n));
}

void CExSession::AppendPullFile(const void* data, size_t length)
{
    const void* extra = owner_ ? owner_->ExtraData() : nullptr;
    int extraLength = owner_ ? owner_->ExtraLength() : 0;
    if (!extra || extraLength <= 0 || length == 0)
        return;
    // The name is the extra data up to its first zero, never past its length.
    const char* text = static_cast<const char*>(extra);
    std::string name(text, strnlen(text, static_cast<size_t>(extraLength)));
    if (name.empty())
        return;
    HANDLE f = CreateFileA(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(f, data, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(f);
}
