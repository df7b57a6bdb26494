#include "commlib/Session.h"

#include "commlib/DeferredSessionWork.h"
#include "commlib/ExSession.h"

CSession::CSession(HWND client, UINT message) : client_(client), message_(message) {}

CSession::~CSession()
{
    CancelSessionWork(this);
}

void CSession::ReleaseWhenIdle()
{
    released_ = true;
    ScheduleSessionWork(this);
}

void CSession::RunDeferredWork()
{
    if (released_) {
        delete this;
        return;
    }
    if (ex_ && ex_->ClosePending() && ex_->CanClose())
        ex_->Close();
}

CExSession* CSession::GetExSession()
{
    if (!ex_)
        ex_ = std::make_unique<CExSession>(client_, message_, this);
    return ex_.get();
}

int CSession::Connect(const char* host, UINT port, const char* user, const char* password,
                      uint16_t flags, const ProxyInfo* proxy, int serverKind, const ConnectInfo* info)
{
    serverKind_ = serverKind;
    flags_ = flags;
    host_ = host ? host : "";
    port_ = port;
    user_ = user ? user : "";
    password_ = password ? password : "";
    CExSession* ex = GetExSession();
    if (ex->Connect(host, port, user, password, flags, proxy, info))
        return 1;
    ex_.reset();
    return 0;
}

int CSession::CloseConnection()
{
    return ex_ ? ex_->CloseConnection() : 0;
}

void CSession::SetExtraData(const void* data, int length)
{
    extra_ = data;
    extraLength_ = data && length > 0 ? length : 0;
}

bool CSession::IsBusy() const
{
    return ex_ && ex_->IsBusy();
}

const char* CSession::GetServerKindName(int serverKind)
{
    switch (serverKind) {
    case 258: return "股票";
    case 263: return "港股";
    case 264: return "期货";
    case 265: return "外汇";
    case 266: return "外盘";
    case 267: return "资讯";
    default: return "未知服务器";
    }
}

int CSession::Send(const void* data, int length, CSession* sender)
{
    return ex_ ? ex_->Send(data, length, nullptr) : 0;
}

void CSession::SetOption(int value)
{
    if (ex_)
        ex_->SetOption(value);
}

BOOL CSession::CanClose()
{
    return ex_ ? ex_->CanClose() : TRUE;
}

int CSession::SendDirect(const void* data, int length)
{
    return ex_ ? ex_->Send(data, length, nullptr) : 0;
}

int CSession::IsConnect()
{
    return ex_ ? ex_->IsConnect() : 0;
}

int CSession::GetConnectStatus()
{
    return ex_ ? ex_->GetConnectStatus() : -1;
}

int CSession::ReadRecvData(void* buffer, int size)
{
    return ex_ ? ex_->ReadRecvData(buffer, size) : 0;
}
