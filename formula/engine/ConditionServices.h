// What a value node needs of the combination condition (UnionCondition) it may hold. The
// combination-condition code installs these; without them a condition node holds nothing and
// loading one raises an archive error.
#pragma once
#include "platform/classlib/String.h"

class CArchive;

struct ConditionServices {
    void* (*create)();                            // a new empty condition
    void (*destroy)(void* condition);
    void (*serialize)(void* condition, CArchive& ar);
    CString (*getName)(const void* condition);
};

void InstallConditionServices(const ConditionServices* services);
// Null until installed.
const ConditionServices* GetConditionServices();
