// Checks of the per-formula records that the import reader parses out of older export files.
#pragma once
#include "formula/engine/SmallRecords.h"

enum OldParameterCheck {
    kOldParamsGood = 0,
    kOldParamsCountMismatch = 1,  // the non-zero floats differ in number from the declared count
    kOldParamsTooSmall = 32,      // a non-zero float below 0.0000001 (negative included)
};

// Answers the code; number receives the index of the offending float (code 32), else the
// number of floats that are not 0.
int CheckOldParameterBlock(const OldParameterBlock& block, int* number);

// True when the record is given and its first int32 is 9.
bool IsOldRecordKind9(const void* record);
