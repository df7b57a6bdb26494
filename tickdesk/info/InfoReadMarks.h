// Read marks of graded information: "%d.dat" in the information temporary folder of the
// user and the service, one display text per line, "\r\n" after each, in first-read order.
#pragma once
#include <map>
#include <string>
#include "platform/classlib/String.h"

using ReadMarkMap = std::map<std::string, int>;  // key text -> service number

// Larger files are not loaded, and nothing is appended to them.
constexpr long kReadMarkFileLimit = 4 * 1024 * 1024;

// The file of the service (folder: the user text, empty for the graded service's own), or
// empty without a folder.
CString GetReadMarkFile(int service, const char* user);
// The map's count, or -1 without folder or file, for an empty or oversized file.
int LoadReadMarks(ReadMarkMap& marks, int service, const char* user);
// 1 when the key is (now) in the file; 0 for an empty key or a file that cannot be written;
// -1 without a folder.
int AddReadMark(const CString& key, int service, const char* user);
