// An attachment's bytes written to a new file of the system's temporary folder ("attach…"
// and its extension) and, after the user says so, opened with its associated program.
// Files that would start a program are saved and never opened.
#pragma once
#include <cstddef>
#include <functional>
#include "platform/classlib/String.h"

struct AttachmentShell {
    // The shell's default verb on the file; the main window owns what it shows.
    std::function<void(const CString& path)> open;
    // The question "是否打开附件…？": true for Yes.
    std::function<bool(const CString& question)> ask;
    // What the user is told.
    std::function<void(const CString& text)> tell;
};

// The shell the operation uses; tests put their own in place (the previous one is returned).
AttachmentShell SetAttachmentShell(AttachmentShell shell);

// ".doc" for a plain extension (a dot and 1 to 8 letters or digits), ".bin" for anything else.
CString PlainAttachmentExtension(const CString& extension);
// Extensions that start programs: saved, never opened.
bool IsProgramExtension(const CString& extension);

// The path written, or "" when no file could be written (nothing is opened then). The name
// is what the user is asked about.
CString SaveAndOpenAttachment(const void* data, size_t length, const CString& extension,
                              const CString& name = CString());
// The same rule for a file already saved: programs are never opened, anything else only after
// the user says so. True when it was opened.
bool OpenSavedAttachment(const CString& path, const CString& name = CString());
