#include "formula/engine/FunctionCallRecord.h"
#include <new>
#include "formula/engine/RecycledBlocks.h"

namespace {
constinit RecycledBlocks g_records(sizeof(FunctionCallRecord));
}  // namespace

void* FunctionCallRecord::operator new(size_t size) {
    return size == sizeof(FunctionCallRecord) ? g_records.Take() : ::operator new(size);
}

void FunctionCallRecord::operator delete(void* record, size_t size) noexcept {
    if (size == sizeof(FunctionCallRecord)) g_records.Give(record);
    else ::operator delete(record);
}
