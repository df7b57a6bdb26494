#include "formula/engine/OldRecordChecks.h"
#include <cstring>
#include "shared/market/PacketBytes.h"

int CheckOldParameterBlock(const OldParameterBlock& block, int* number) {
    int nonZero = 0;
    for (int i = 0; i < 7; ++i) {
        float v = block.values[i];
        if (v == 0.0f) continue;
        if (v < 0.0000001f) {
            if (number != nullptr) *number = i;
            return kOldParamsTooSmall;
        }
        ++nonZero;
    }
    if (number != nullptr) *number = nonZero;
    return nonZero != block.declaredCount ? kOldParamsCountMismatch : kOldParamsGood;
}

bool IsOldRecordKind9(const void* record) {
    return record != nullptr && ValueAt<int32_t>(record, 0) == 9;
}
