// The process list from PSAPI: full paths of the executables (empty for a process that
// cannot be opened).
#pragma once
#include "tickdesk/shell/ProcessEnumerator.h"

class PsapiProcessEnumerator : public ProcessEnumerator {
public:
    BOOL Enumerate() override;
};
