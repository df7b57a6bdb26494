// The update-and-launch program's application object: the whole run happens in
// InitInstance, which always returns FALSE so that the process ends when it is done.
#pragma once
#include "platform/classlib/WinApp.h"

class CBootswapApp : public CWinApp {
public:
    CBootswapApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
};

// How long the main program may take to close before files are replaced anyway.
constexpr DWORD kMainProgramCloseWaitMs = 30000;
