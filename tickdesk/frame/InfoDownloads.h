// The program's side of the information-site download library (Pullbay.dll): the one
// initialised binder, the address of the information service from the site settings, form
// fields made from request packets, the jobs handed to the library, and two small helpers of
// the information dialogue.
#pragma once
#include <windows.h>
#include <cstdint>
#include <memory>
#include <vector>
#include "platform/classlib/String.h"

class DownloadLibrary;

// One field sent with a job.
struct FormField {
    CString key;
    CString value;
};

// The record handed to the library's OperatorA; valid for the length of the call. It stays
// in this process.
struct DownloadJob {
    CString url;           // information jobs: the address; initialisation: the profile file
    CString targetFolder;  // the download temporary folder
    int32_t mode = 0;
    HWND notifyWindow = NULL;
    uint32_t notifyMessage = 0;
    const char* siteName = nullptr;  // initialisation job: InfoSiteName
    int32_t option = 0;
    CString programFolder;
    CString tempFolder;
    uint32_t flags = 0;
    std::vector<std::unique_ptr<FormField>> formFields;
};

constexpr uint32_t kDownloadJobInfoCommand = 0x10000;
constexpr uint32_t kDownloadJobInitialise = 0xA0000;

// The name of the information server's site entry ("资讯站点") and its group ("资讯"), set
// when the library is first had.
extern char InfoSiteName[128];
extern char InfoSiteGroup[64];

// The program-wide binder, loaded and initialised on the first call (a missing library
// leaves it unbound: every job then answers 0 and nothing leaves the program).
DownloadLibrary& GetDownloadLibrary();
// Tests: forgets the binder, so the next call loads and initialises again.
void ResetDownloadLibraryForTests();

// The address of an information command: the site entry's host and (when it has one) its
// own virtual path, else the loopback defaults.
CString BuildInfoServiceUrl(const char* command, const char* path);

// Fields whose value is prefix + the packet as marked letter pairs. False (nothing added)
// for a null job or packet, a length that is not positive, or a packet too short for its key.
bool AddFormulaDownloadField(DownloadJob* job, const char* prefix, const uint8_t* packet, int length);
// Key: the name in the 16 bytes at 16 (up to the first zero byte).
bool AddNamedRequestField(DownloadJob* job, const char* prefix, const uint8_t* packet, int length);
// Only for packet types with 0x0B00 in bits 8-11; key: the name in the 16 bytes at 23.
bool AddNamedInfoRequestField(DownloadJob* job, const char* prefix, const uint8_t* packet, int length);

// Fills the job's address, folders, window and options and hands it to the library; the
// library's answer (0 for a null job or an unbound library).
int SubmitDownloadJob(DownloadJob* job, const char* address);

// Writes the bytes to the plain file name in the Setting folder (Setting\temp.txt for an
// empty name), aside and then over the old file; the path written, or empty when there is
// nothing to write, the name is no plain file name or the write failed.
CString WriteTextFile(const void* data, int length, const char* fileName);

// The site name of the connection serving the server kind; "未知" for an unknown kind or one
// without a connection.
CString GetChannelSiteName(int serverKind);

// One field per stock key of a 0x0100 kind 2 request (count at 20, keys from 22), keyed by
// its code; only keys whose bytes the packet holds. False for a null packet or no length.
bool AddStockCodeFields(DownloadJob* job, const char* prefix, const uint8_t* packet, int length);
// One field keyed by the code of the stock key at 16 (0x0200 kind 2 requests).
bool AddStockCodeField(DownloadJob* job, const char* prefix, const uint8_t* packet, int length);
// The fields of an information request by its type, first match wins; the builder's result
// (true also for a type that takes no field).
bool AddInfoRequestFields(DownloadJob* job, const char* prefix, const uint8_t* packet, int length);
