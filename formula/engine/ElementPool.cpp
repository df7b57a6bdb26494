#include "formula/engine/ElementPool.h"
#include "formula/engine/FormulaObjectAlloc.h"

namespace {

// Bounds on what one thread keeps: beyond them arrays are released at once.
constexpr int kMaxHeld = 48;
constexpr int64_t kMaxHeldElements = 16 * 1024 * 1024;

// Plain data, so that the thread's pool starts zeroed without a constructor.
struct HeldArray {
    CalcValue* elements;
    int32_t count;
    FormulaAllocFn madeBy;    // an array is reused only while the same services are installed
    FormulaFreeFn releaseBy;
};

struct Pool {
    int depth;
    int held;
    int64_t heldElements;
    HeldArray arrays[kMaxHeld];
};

thread_local Pool t_pool;

void ReleaseHeld(Pool& pool) {
    while (pool.held > 0) {
        HeldArray& a = pool.arrays[--pool.held];
        if (a.releaseBy != nullptr) a.releaseBy(a.elements, kAllocElements);
    }
    pool.heldElements = 0;
}

}  // namespace

ElementPoolScope::ElementPoolScope() { ++t_pool.depth; }

ElementPoolScope::~ElementPoolScope() {
    Pool& pool = t_pool;
    if (--pool.depth == 0) ReleaseHeld(pool);
}

bool ElementPoolScope::IsActive() { return t_pool.depth > 0; }

int ElementPoolScope::HeldArrays() { return t_pool.held; }

CalcValue* TakeElementArray(int32_t count) {
    if (count <= 0) return nullptr;
    Pool& pool = t_pool;
    const FormulaAllocFn allocate = GetFormulaAllocService();
    for (int i = pool.held - 1; i >= 0; --i) {
        HeldArray& a = pool.arrays[i];
        if (a.count != count || a.madeBy != allocate || a.releaseBy != GetFormulaFreeService()) continue;
        CalcValue* elements = a.elements;
        pool.heldElements -= count;
        a = pool.arrays[--pool.held];
        return elements;
    }
    return static_cast<CalcValue*>(FormulaAllocate(FormulaAllocArg(count), kAllocElements));
}

int GiveBackElementArray(CalcValue* elements, int32_t count, bool foreignAttachments) {
    if (elements == nullptr) return 0;
    Pool& pool = t_pool;
    const FormulaFreeFn release = GetFormulaFreeService();
    if (pool.depth <= 0 || count <= 0 || release == nullptr || pool.held >= kMaxHeld ||
        pool.heldElements + count > kMaxHeldElements)
        return FormulaRelease(elements, kAllocElements);
    // A kept array carries no attachment, as a fresh one.
    if (foreignAttachments || AnyElementAttachmentLive())
        for (int32_t i = 0; i < count; ++i) elements[i].ReleaseAttachment();
    pool.arrays[pool.held++] = HeldArray{elements, count, GetFormulaAllocService(), release};
    pool.heldElements += count;
    return 1;
}
