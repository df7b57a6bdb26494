// Element arrays (kind 4) kept for reuse while a calculation runs on this thread, keyed by
// element count: a scratch series or a released line of the same bar count takes one back
// instead of a fresh array, which the system would have to hand over and touch page by page.
//
// Every array is made through the installed allocate service and, when the outermost scope of
// the thread ends, released through the release service it was made with; an array handed to
// the main program (a calculated line) leaves the pool and is freed by whoever holds it. Outside
// a scope nothing is kept: arrays are made and released at once.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"

class ElementPoolScope {
public:
    ElementPoolScope();
    // The outermost scope of the thread releases what the pool holds.
    ~ElementPoolScope();
    ElementPoolScope(const ElementPoolScope&) = delete;
    ElementPoolScope& operator=(const ElementPoolScope&) = delete;

    // True while a scope of this thread is open.
    static bool IsActive();
    // Arrays the pool of this thread holds now.
    static int HeldArrays();
};

// An array of count elements without attachments (a kept one, or a new one from the allocate
// service); the doubles are whatever they were: the caller writes every one. Null when the
// service is missing or fails.
CalcValue* TakeElementArray(int32_t count);
// Gives back an array of count elements made through the services: kept (its attachments
// released) while a scope is open, else released at once. Answers the release service's result
// (1 when kept). An array that others may have written attachments into (a line record of the
// main program) is searched for them unless the library's own services are installed and hold
// none; the engine's own arrays only while any attachment may be held (AnyElementAttachmentLive).
int GiveBackElementArray(CalcValue* elements, int32_t count, bool foreignAttachments = false);
