// The local data store in the shape of the communication library: open a handle, send
// packets on it, close it, read the last error. Handles are 32-bit ids of live sources.
#pragma once
#include <cstdint>
#include "platform/classlib/Object.h"
#include "shared/market/ConnectInfo.h"

class LocalDataSource;

enum LocalCommandCode : int16_t {
    kLocalFileData = 3089,  // file a received answer packet
    kLocalAnswer = 3090,    // answer a request with the given force flag
    kLocalNothing = 3091,
};

#pragma pack(push, 1)
struct LocalCommand {
    int16_t code;
    int32_t tradingDate;  // 3089: the Shanghai and Shenzhen trading date when they agree, else 0
    int32_t length;       // of the packet
    const void* packet;   // starts with a PacketHeader
    int32_t flag;         // 3089: the length again; 3090: the force flag
};
#pragma pack(pop)

class LocalCommLibrary : public CObject {
public:
    // Writes a null handle into the record's handle variable, then the new one; 0 with
    // "内存不足" when the source cannot be made.
    virtual int Open(const ConnectInfo* info);
    virtual int IsOpen(uint32_t handle);
    virtual int Disconnect(uint32_t handle);
    // size is not read. 3089 files the packet and, like 3091, gives 0 with "一般性错误";
    // any other code answers the packet (force: the flag for 3090, else 1).
    virtual int Send(uint32_t handle, const LocalCommand* command, int size);
    virtual int SendFile(const void* first, const void* second);
    // 0 when there is no last error; else 1, copying at most size - 1 characters and a zero.
    virtual int GetLastError(char* buffer, int size);
    // Deletes the source of a live handle; others are ignored. The last error stays.
    virtual void Close(uint32_t handle);

    // The source of a live handle, else null.
    static LocalDataSource* FindSource(uint32_t handle);
    // The live handles, and whether a last-error text is held.
    static int CountSources();
    static bool HasLastError();
};

// Last-error texts.
extern const char kLocalErrorMemory[];
extern const char kLocalErrorHandle[];
extern const char kLocalErrorGeneral[];
extern const char kLocalErrorUnsupported[];
