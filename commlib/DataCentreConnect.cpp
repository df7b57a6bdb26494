#include "commlib/DataCentreConnect.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include "commlib/CommManager.h"
#include "shared/market/ConnectInfo.h"

namespace {

// The text of a fixed field up to its zero, at most maxLength characters.
std::string FieldText(const char* field, size_t maxLength) { return std::string(field, strnlen(field, maxLength)); }

void CopyField(char* to, size_t toSize, const char* from, size_t fromSize)
{
    const std::string text = FieldText(from, (fromSize < toSize ? fromSize : toSize - 1));
    std::memcpy(to, text.data(), text.size());
}

}  // namespace

std::string DescribeDataCentreConnect(const DataCentreConnectBlock& block)
{
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ",%u,%u,%d,%d", block.notifyWindow, block.flags, block.serverKind,
                  block.port);
    return FieldText(block.user, sizeof block.user - 1) + "," + FieldText(block.host, sizeof block.host - 1) + numbers;
}

int DataCentreConnect(CommManager& manager, DataCentreConnectBlock* block)
{
    ::MessageBoxA(NULL, DescribeDataCentreConnect(*block).c_str(), "", MB_OK);
    if (block->port < 1 || block->port > 65535)
        return 0;
    ConnectInfo info = {};
    CopyField(info.userId, sizeof info.userId, block->user, sizeof block->user);
    CopyField(info.password, sizeof info.password, block->password, sizeof block->password);
    CopyField(info.host, sizeof info.host, block->host, sizeof block->host - 1);
    info.port = static_cast<uint16_t>(block->port);
    info.flags = block->flags;
    info.notifyWindow = block->notifyWindow;
    info.serverKind = block->serverKind;
    uint32_t handle = 0;  // +153 is not aligned for the session to write through
    info.handleVariable = &handle;
    const int result = manager.CreateSession(&info, 0, nullptr, nullptr, 0) ? 1 : 0;
    SecureZeroMemory(info.password, sizeof info.password);
    std::memcpy(&block->sessionHandle, &handle, sizeof handle);
    return result;
}
