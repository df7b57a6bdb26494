// The binder of the communication library Linkwire.dll: the main program does not link
// against it but loads it at run time from its own folder and reaches its exports through
// this class. Every slot answers 0 (GetConnectStatus -1) when its export is missing.
#pragma once
#include <windows.h>
#include <cstdint>
#include "platform/classlib/Object.h"
#include "platform/classlib/String.h"

struct ConnectInfo;

// What the identity probe found when it refuses the library.
enum class CommLibraryFault {
    Missing,   // the file could not be loaded
    Foreign,   // loaded, but not the system's own library
};

// What happens to a refused library after its run-log line: the user is shown a message
// that says what is missing, then the process ends with kCommLibraryExitCode. Either step
// can be replaced (tests); when the end returns, the refused call answers 0.
struct CommLibraryFaultHooks
{
    void (*showMessage)(CommLibraryFault fault, const char* message) = nullptr;  // null: a message box
    void (*endProcess)(UINT exitCode) = nullptr;                                 // null: terminate
};
constexpr UINT kCommLibraryExitCode = 3;

class CommLibrary : public CObject
{
    DECLARE_DYNAMIC(CommLibrary)
public:
    // Loads the library when no object holds it yet and binds the eleven exports.
    CommLibrary();
    // The last object releases the library.
    ~CommLibrary() override;
    CommLibrary(const CommLibrary&) = delete;
    CommLibrary& operator=(const CommLibrary&) = delete;

    virtual int CommInit(const char* text, int value);
    // Runs the identity probe first.
    virtual int Connect(ConnectInfo* info);
    virtual int IsConnect(uint32_t handle);
    virtual int IsdllConnect();
    virtual int Disconnect(uint32_t handle);
    virtual int SendData(uint32_t handle, const void* data, int length);
    virtual int SendFile(uint32_t handle, int value);
    virtual int GetLastError(char* buffer, int size);
    virtual int SetCommOptions(const char* text, HWND window, void* pointer, int code, int value);
    virtual int SetControlColor(int kind, void* block);
    virtual int GetConnectStatus(uint32_t handle, int value);

    // The identity probe: 1 when the loaded file is the system's own library. Otherwise a
    // run-log line, the message and the end of the process; 0 when the end returns.
    static int CheckIdentity();

    // The loaded library, null when it failed to load.
    static HMODULE Module();
    // The full path the library is loaded from: the folder set below, else the folder of
    // the program file, followed by "Linkwire.dll".
    static CString LibraryPath();
    // A folder (ending in a separator or not) to load from instead of the program's own;
    // null or empty goes back to the program's folder. Takes effect at the next load.
    static void SetLibraryFolder(const char* folder);
    // Returns the previous hooks.
    static CommLibraryFaultHooks SetFaultHooks(CommLibraryFaultHooks hooks);
};

extern const char kCommLibraryFileName[];  // "Linkwire.dll"
