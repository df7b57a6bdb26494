/*
 * Makes and frees engine objects by kind number and routes the engine's own requests through two
 * replaceable function pointers. FormulaAllocate and FormulaRelease call whatever is installed;
 * AllocFormulaObject and FreeFormulaObject are the defaults. The kind given at release must be the
 * one used at allocation, because it alone selects the matching way to free.
 */
#include "formula/engine/FormulaObjectAlloc.h"
#include <atomic>
#include <cstdlib>
#include <new>
#include "formula/engine/CalcAttachment.h"
#include "formula/engine/CalcValue.h"
#include "platform/classlib/String.h"
#include "platform/classlib/PtrList.h"

namespace {

FormulaAllocFn g_allocate = &AllocFormulaObject;
FormulaFreeFn g_release = &FreeFormulaObject;
// Attachments made by AllocFormulaObject and not yet freed, for whichever side asked for them.
std::atomic<int64_t> g_ownAttachments{0};

// The count prefix of an element array, padded so that the elements stay aligned.
struct alignas(CalcValue) ElementArrayHeader {
    int32_t count;
};
static_assert(sizeof(ElementArrayHeader) % alignof(CalcValue) == 0);

// Steps back one header from element 0. Valid only for the pointer an element array was handed out
// with, not for a pointer to a later element.
ElementArrayHeader* HeaderOf(const void* elements) {
    return reinterpret_cast<ElementArrayHeader*>(const_cast<char*>(static_cast<const char*>(elements)) -
                                                 sizeof(ElementArrayHeader));
}

// For a count of 3 the block holds one header and three CalcValue objects, and the caller gets the
// address of element 0. That is not the start of the block, so it must never go to std::free
// directly.
void* NewElements(intptr_t count) {
    if (count <= 0 || count > INT32_MAX) return nullptr;
    void* block = std::malloc(sizeof(ElementArrayHeader) + static_cast<size_t>(count) * sizeof(CalcValue));
    if (block == nullptr) return nullptr;
    auto* header = new (block) ElementArrayHeader{static_cast<int32_t>(count)};
    auto* elements = reinterpret_cast<CalcValue*>(header + 1);
    for (intptr_t i = 0; i < count; ++i) new (&elements[i]) CalcValue();
    return elements;
}

void DeleteElements(void* object) {
    ElementArrayHeader* header = HeaderOf(object);
    auto* elements = static_cast<CalcValue*>(object);
    for (int32_t i = 0; i < header->count; ++i) elements[i].~CalcValue();
    // Freed last: the loop reads the count from this header on each turn, and the block starts
    // here.
    std::free(header);
}

// The list keeps the address too, and DeleteListRecord frees what its list holds, so a block must
// not be released on its own while such a list still names it. Unlike kind 0, the bytes are not
// cleared.
void* NewBlockInList(void* argument, size_t size) {
    if (argument == nullptr) return nullptr;
    void* block = std::malloc(size);
    if (block != nullptr) static_cast<CPtrList*>(argument)->AddTail(block);
    return block;
}

void* NewListInList(void* argument) {
    if (argument == nullptr) return nullptr;
    auto* record = new (std::nothrow) CPtrList();
    // As a pointer: AddTail of a list would append the new list's (empty) contents instead.
    if (record != nullptr) static_cast<CPtrList*>(argument)->AddTail(static_cast<void*>(record));
    return record;
}

void DeleteListRecord(void* object) {
    auto* record = static_cast<CPtrList*>(object);
    // GetNext moves pos on before the block is freed. Each item goes to std::free, which suits the
    // malloc blocks of NewBlockInList.
    for (POSITION pos = record->GetHeadPosition(); pos != nullptr;) std::free(record->GetNext(pos));
    delete record;
}

void* NewAttachment(const void* argument) {
    auto* attachment = new (std::nothrow) CalcAttachment();
    if (attachment == nullptr) return nullptr;
    // One add per object made and one subtract in DeleteAttachment keep this equal to the number
    // still alive; a failed new leaves it unchanged.
    g_ownAttachments.fetch_add(1, std::memory_order_relaxed);
    if (argument != nullptr) attachment->CopyFrom(*static_cast<const CalcAttachment*>(argument));
    return attachment;
}

void DeleteAttachment(void* object) {
    delete static_cast<CalcAttachment*>(object);
    g_ownAttachments.fetch_sub(1, std::memory_order_relaxed);
}

void* NewTextCopy(const void* argument) {
    if (argument == nullptr) return new (std::nothrow) CString();
    return new (std::nothrow) CString(*static_cast<const CString*>(argument));
}

}  // namespace

void* AllocFormulaObject(void* argument, int kind) {
    switch (kind) {
        case kAllocBlock: {
            // The pointer is really a byte count here. A negative one must stop at this test,
            // since as size_t it would become a huge size.
            intptr_t size = reinterpret_cast<intptr_t>(argument);
            return size < 1 ? nullptr : std::calloc(static_cast<size_t>(size), 1);
        }
        case kAllocBlock256: return NewBlockInList(argument, 256);
        case kAllocPointerList: return NewListInList(argument);
        case kAllocAttachment: return NewAttachment(argument);
        case kAllocElements: return NewElements(reinterpret_cast<intptr_t>(argument));
        case kAllocEmptyText: return new (std::nothrow) CString();
        case kAllocTextCopy: return NewTextCopy(argument);
        default: return nullptr;
    }
}

int FreeFormulaObject(void* object, int kind) {
    if (object == nullptr) return 0;
    switch (kind) {
        case kAllocBlock:
        case kAllocBlock256: std::free(object); return 1;
        case kAllocPointerList: DeleteListRecord(object); return 1;
        case kAllocAttachment: DeleteAttachment(object); return 1;
        case kAllocElements: DeleteElements(object); return 1;
        case kAllocEmptyText:
        case kAllocTextCopy: delete static_cast<CString*>(object); return 1;
        default: return 0;
    }
}

void InstallFormulaObjectServices(FormulaAllocFn allocate, FormulaFreeFn release) {
    g_allocate = allocate;
    g_release = release;
}

int64_t OwnServicesAttachments() {
    // Both must still be the defaults: with only one replaced, makes and frees would not both
    // reach the counter.
    if (g_allocate != &AllocFormulaObject || g_release != &FreeFormulaObject) return -1;
    return g_ownAttachments.load(std::memory_order_relaxed);
}

FormulaAllocFn GetFormulaAllocService() { return g_allocate; }
FormulaFreeFn GetFormulaFreeService() { return g_release; }

void* FormulaAllocate(void* argument, int kind) {
    return g_allocate != nullptr ? g_allocate(argument, kind) : nullptr;
}

int FormulaRelease(void* object, int kind) {
    if (object == nullptr || g_release == nullptr) return 0;
    return g_release(object, kind);
}

// Reads the prefix directly, whichever service made the array, so an installed allocator must lay
// out kind 4 with the same header.
int32_t FormulaElementCount(const void* elements) {
    return elements == nullptr ? 0 : HeaderOf(elements)->count;
}
