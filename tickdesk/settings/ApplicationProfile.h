// The file the application's profile calls read and write, for writers that go through a copy
// beside it (ProfileWriteAside).
#pragma once
#include "platform/classlib/String.h"

// The application's profile file when it is a full path; the program folder's profile without one.
CString ApplicationProfileFile();
