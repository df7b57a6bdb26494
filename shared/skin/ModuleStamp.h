// Reading the version stamps that the program's modules carry in their data.
#pragma once
#include <windows.h>
#include <cstddef>
#include "platform/classlib/PtrArray.h"
#include "platform/classlib/String.h"
#include "platform/classlib/StringArray.h"

struct ModuleStampRecord {
    char marker[64];
    char description[64];
    char version[16];
};

struct ModuleVersionEntry {
    CString fileName;
    char version[16];
};

// Zeroes the record and puts the marker into it. The marker is assembled here so the reader's
// copy never stands whole in a module before that module's own stamp.
void InitModuleStampRecord(ModuleStampRecord* record);

// The first place where the whole zero-terminated pattern stands, or null.
const char* FindBytes(const char* buffer, size_t length, const char* pattern);

// Finds the record's marker in the bytes and takes the texts behind it, each bounded by the
// buffer and by its field. A text empty in the bytes leaves its field. 1 when found.
int ParseModuleStamp(const char* buffer, size_t length, ModuleStampRecord* record);
int ReadModuleStamp(const char* path, ModuleStampRecord* record);

// Mode 1: description "(" file name ")" tab version; other modes the version alone.
// 0 when no file matches the pattern.
int ListModuleStamps(const char* pattern, CStringArray& entries, int mode);
// Appends new ModuleVersionEntry objects that the caller deletes. 0 when no file matches.
int ListModuleVersions(const char* pattern, CPtrArray& entries);
