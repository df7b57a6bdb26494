// Brings forward the main window of another process: the first visible, captioned
// top-level window without parent, restored when minimised.
#pragma once
#include <windows.h>

class ProcessWindowActivator {
public:
    ProcessWindowActivator();
    ~ProcessWindowActivator();
    ProcessWindowActivator(const ProcessWindowActivator&) = delete;
    ProcessWindowActivator& operator=(const ProcessWindowActivator&) = delete;

    BOOL ActivateProcessWindow(DWORD processId);

private:
    bool m_bComInitialised = false;
};
