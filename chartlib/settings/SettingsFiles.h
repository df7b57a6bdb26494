// The ini helpers of the whole program, over pairs of files: the second file stands in when
// the first is missing; when both exist, lists are joined, a value found in the second
// replaces the first's, and a write goes into both. No file is ever created here. An empty
// pair means the main settings file.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class CPtrArray;

// The main settings file: "Peltomark.ini" until start-up sets the full path in the Setting
// folder.
CString GetSettingsFilePath();
void SetSettingsFilePath(LPCSTR path);

// 1 when the path names an existing file (not a folder).
bool SettingsFileExists(LPCSTR path);

// Reads one value (cut at 126 characters) into out; 1 when a non-empty value was found in
// either file. out is left alone when none was.
int ReadProfileStringWithFallback(LPCSTR section, LPCSTR key, CString& out, LPCSTR file, LPCSTR secondFile);
// The profile write (null key removes the section, null value the entry) into each file
// that exists; 1 when the first file exists and was written, else the second file's result.
int WriteProfileStringWithFallback(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file, LPCSTR secondFile);
// 1 with out set (0 when the key is missing) when the file (null: the main settings file)
// exists; 0 with out untouched when it does not.
int ReadProfileIntIfExists(LPCSTR section, LPCSTR key, int& out, LPCSTR file);
// The ";"-separated decimal integers of the key in the main settings file, appended to out
// as pointer-sized values; 1 when the value was found.
int ReadProfileIntList(LPCSTR section, LPCSTR key, CPtrArray& out);

// The application profile by string-resource ids; 0 or empty without an application object
// or when an id has no text.
int GetProfileIntById(UINT sectionId, UINT keyId, int defaultValue);
int WriteProfileIntById(UINT sectionId, UINT keyId, int value);
int WriteProfileStringById(UINT sectionId, LPCSTR key, LPCSTR value);
CString GetProfileStringById(UINT sectionId, LPCSTR key, LPCSTR defaultValue);
CString GetProfileStringByIds(UINT sectionId, UINT keyId, LPCSTR defaultValue);
