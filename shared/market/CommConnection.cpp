#include "shared/market/CommConnection.h"

#include <cstring>

CommConnection::CommConnection() : library_(std::make_unique<CommLibrary>())
{
    info_.handleVariable = &session_;
}

CommConnection::~CommConnection()
{
    if (HasSession())
        Disconnect();
    SecureZeroMemory(info_.password, sizeof info_.password);
}

int CommConnection::CommInit(const char* text)
{
    // The library's init takes the profile and an int; the parameters' address has no
    // place in a 32-bit argument and the library ignores it.
    return library_ ? library_->CommInit(text, 0) : 0;
}

int CommConnection::Connect()
{
    if (!library_)
        return 0;
    if (extraLength_ > 0 && !extra_.empty()) {
        info_.extraLength = extraLength_;
        info_.extraData = extra_.data();
    }
    info_.handleVariable = &session_;
    return library_->Connect(&info_);
}

int CommConnection::IsConnected()
{
    return library_ ? library_->IsConnect(session_) : 0;
}

int CommConnection::GetConnectStatus(int value)
{
    return library_ ? library_->GetConnectStatus(session_, value) : -1;
}

int CommConnection::Disconnect()
{
    if (!library_)
        return 0;
    int result = library_->Disconnect(session_);
    session_ = 0;
    return result;
}

int CommConnection::SendData(const void* data, int length)
{
    if (!library_ || !session_)
        return 0;
    return library_->SendData(session_, data, length);
}

int CommConnection::ReleaseSession(int value)
{
    if (!library_)
        return 0;
    int result = library_->SendFile(session_, value);
    session_ = 0;
    return result;
}

int CommConnection::SetCommOptions(int code, HWND window)
{
    if (!CommLibrary::CheckIdentity() || !library_)
        return 0;
    HWND target = window ? window : reinterpret_cast<HWND>(static_cast<uintptr_t>(info_.notifyWindow));
    // value 1: the pointer argument carries this connection's ConnectInfo.
    return library_->SetCommOptions(nullptr, target, &info_, code, 1);
}

void CommConnection::SetExtraData(const void* data, int16_t length, uint32_t value)
{
    extraLength_ = length;
    extra_.clear();
    if (length > 0 && data) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        extra_.assign(p, p + length);
    }
    extraValue_ = value;
}
