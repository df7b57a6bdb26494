// Installs the files staged in SelfTemp\: each one whose target is known and which the
// signed manifest lists with that target and digest. All or nothing: the checks run before
// anything is moved, and a failed copy puts every target of the run back.
#pragma once
#include <functional>
#include "platform/classlib/String.h"
#include "shared/market/UpdateSignature.h"

struct UpdateHooks {
    // Writes the bytes as the file at path; false on failure. The default writes the file
    // and flushes it.
    std::function<bool(const CString& path, const ByteVector& bytes)> writeFile;
    // Tells the user; the default is a message box with an OK button.
    std::function<void(const CString& text)> message;
};

UpdateHooks DefaultUpdateHooks();

extern const char kCopyFailedText[];

// folder ends in a backslash. Returns 0.
int UpdateFromSelfTemp(const CString& folder, const UpdateHooks& hooks);
