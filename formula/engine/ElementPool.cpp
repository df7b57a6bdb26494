#include "formula/engine/ElementPool.h"
#include <emmintrin.h>
#include "formula/engine/FormulaObjectAlloc.h"
#include "formula/engine/ThreadSlot.h"

namespace {

// Bounds on what one thread keeps: beyond them arrays are released at once.
constexpr int kMaxHeld = 48;
constexpr int64_t kMaxHeldElements = 16 * 1024 * 1024;

// Plain data: the thread's pool starts zeroed.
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

ThreadSlot<Pool>& PoolSlot() {
    static ThreadSlot<Pool> slot;
    return slot;
}
Pool& ThisThreadPool() { return PoolSlot().Get(); }

// Releases every attachment of the array in one read of it: the attachment words of eight
// elements are tested at once, and only a group holding any is released element by element (a
// line record of the main program comes back with few attachments, or none).
void ReleaseAttachments(CalcValue* elements, int32_t count) {
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i* e = reinterpret_cast<const __m128i*>(elements + i);
        const __m128i a = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(e), _mm_loadu_si128(e + 1)),
                                       _mm_or_si128(_mm_loadu_si128(e + 2), _mm_loadu_si128(e + 3)));
        const __m128i b = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(e + 4), _mm_loadu_si128(e + 5)),
                                       _mm_or_si128(_mm_loadu_si128(e + 6), _mm_loadu_si128(e + 7)));
        const __m128i any = _mm_or_si128(a, b);
        // The attachment is the upper half of each element.
        if (_mm_cvtsi128_si64(_mm_unpackhi_epi64(any, any)) == 0) continue;
        for (int32_t j = i; j < i + 8; ++j) elements[j].ReleaseAttachment();
    }
    for (; i < count; ++i) elements[i].ReleaseAttachment();
}

void ReleaseHeld(Pool& pool) {
    while (pool.held > 0) {
        HeldArray& a = pool.arrays[--pool.held];
        if (a.releaseBy != nullptr) a.releaseBy(a.elements, kAllocElements);
    }
    pool.heldElements = 0;
}

}  // namespace

ElementPoolScope::ElementPoolScope() { ++ThisThreadPool().depth; }

ElementPoolScope::~ElementPoolScope() {
    Pool& pool = ThisThreadPool();
    if (--pool.depth == 0) ReleaseHeld(pool);
}

bool ElementPoolScope::IsActive() { return ThisThreadPool().depth > 0; }

int ElementPoolScope::HeldArrays() { return ThisThreadPool().held; }

CalcValue* TakeElementArray(int32_t count) {
    if (count <= 0) return nullptr;
    Pool& pool = ThisThreadPool();
    const FormulaAllocFn allocate = GetFormulaAllocService();
    const FormulaFreeFn release = GetFormulaFreeService();
    for (int i = pool.held - 1; i >= 0; --i) {
        HeldArray& a = pool.arrays[i];
        if (a.count != count || a.madeBy != allocate || a.releaseBy != release) continue;
        CalcValue* elements = a.elements;
        pool.heldElements -= count;
        a = pool.arrays[--pool.held];
        return elements;
    }
    return static_cast<CalcValue*>(FormulaAllocate(FormulaAllocArg(count), kAllocElements));
}

int GiveBackElementArray(CalcValue* elements, int32_t count, bool foreignAttachments) {
    if (elements == nullptr) return 0;
    Pool& pool = ThisThreadPool();
    const FormulaFreeFn release = GetFormulaFreeService();
    if (pool.depth <= 0 || count <= 0 || release == nullptr || pool.held >= kMaxHeld ||
        pool.heldElements + count > kMaxHeldElements)
        return FormulaRelease(elements, kAllocElements);
    // A kept array carries no attachment, as a fresh one. The library's own services know of
    // every attachment anyone made through them; of others' only the engine's are known.
    if ((foreignAttachments && OwnServicesAttachments() < 0) || AnyElementAttachmentLive())
        ReleaseAttachments(elements, count);
    pool.arrays[pool.held++] = HeldArray{elements, count, GetFormulaAllocService(), release};
    pool.heldElements += count;
    return 1;
}
