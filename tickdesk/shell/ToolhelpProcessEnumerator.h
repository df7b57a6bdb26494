// The process list from a tool-help snapshot: bare executable names.
#pragma once
#include "tickdesk/shell/ProcessEnumerator.h"

class ToolhelpProcessEnumerator : public ProcessEnumerator {
public:
    BOOL Enumerate() override;
};
