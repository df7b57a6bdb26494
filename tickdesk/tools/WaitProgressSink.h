// CWaitProgressSink: what a long calculation reports its progress to. OnProgress answers
// FALSE once whoever shows the progress is gone, which tells the calculation to stop.
#pragma once
#include <windows.h>
#include "platform/classlib/String.h"

class CWaitProgressSink {
public:
    virtual ~CWaitProgressSink() = default;
    // done of total (total 0: no fraction), reset: back to the start; a non-empty message is
    // logged. TRUE while the receiver is there.
    virtual BOOL OnProgress(unsigned done, unsigned total, BOOL reset, CString message);
    // Accepted and ignored.
    virtual BOOL OnText(CString text);
};
