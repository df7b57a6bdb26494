// The allocate and release services through which every element array, attachment and text
// shared with the main program is made and freed, by allocation kind. Nothing of these is
// freed with another allocator: whichever side installed the services frees them.
//
// Until the host's services are installed (the shared-objects answer of the main window), the
// library's own implementation below is in place; the main program hands out the same two
// functions as entries 8 and 9 of its shared-objects array.
#pragma once
#include <cstdint>

enum FormulaAllocKind : int {
    kAllocBlock = 0,        // zero-filled block of argument bytes
    kAllocBlock256 = 1,     // 256-byte block appended to the pointer list at argument
    kAllocPointerList = 2,  // record with an empty pointer list, appended to the list at argument
    kAllocAttachment = 3,   // CalcAttachment, a copy of the one at argument (empty for null)
    kAllocElements = 4,     // argument CalcValue elements behind a count prefix
    kAllocEmptyText = 5,    // new empty CString
    kAllocTextCopy = 6,     // new CString holding a copy of the one at argument
};

typedef void* (*FormulaAllocFn)(void* argument, int kind);
typedef int (*FormulaFreeFn)(void* object, int kind);

// The library's own implementation of the contract. Nested objects (an attachment's text and
// array, an array's attachments) are made and released through the installed services.
void* AllocFormulaObject(void* argument, int kind);
// Releases an object made by AllocFormulaObject with the same kind; 1 when something was
// released, 0 for a null object or an unknown kind.
int FreeFormulaObject(void* object, int kind);

// Installs the services every engine object uses; either may be null (then nothing is made, or
// nothing is released and the pointers are still cleared).
void InstallFormulaObjectServices(FormulaAllocFn allocate, FormulaFreeFn release);
FormulaAllocFn GetFormulaAllocService();
FormulaFreeFn GetFormulaFreeService();

// The attachments the library's own services have made and not yet freed, whichever side asked
// for them; -1 while other services are installed. At 0 no element array holds one, whoever wrote
// it there. Services are installed once, before anything is made through them.
int64_t OwnServicesAttachments();

// Calls the installed services: null / 0 when the service is missing.
void* FormulaAllocate(void* argument, int kind);
int FormulaRelease(void* object, int kind);

// A count or byte size passed as the services' argument.
inline void* FormulaAllocArg(intptr_t n) { return reinterpret_cast<void*>(n); }

// The element count stored in the prefix of an array of kind 4 (0 for null).
int32_t FormulaElementCount(const void* elements);
