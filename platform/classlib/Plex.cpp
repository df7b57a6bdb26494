/*
 * Allocates a header and its element space as one block, pushes it onto a chain, and frees a chain
 * link by link.
 */
#include "platform/classlib/Plex.h"
#include "platform/classlib/CollectionChecks.h"
#include <cstdint>
#include <new>

CPlex* CPlex::Create(CPlex*& pHead, size_t nMax, size_t cbElement)
{
    // The division keeps header plus nMax * cbElement from wrapping past SIZE_MAX into too small a
    // block.
    if (nMax == 0 || cbElement == 0 || nMax > (SIZE_MAX - sizeof(CPlex)) / cbElement)
        ZqThrowTooLarge();
    CPlex* p = static_cast<CPlex*>(::operator new(sizeof(CPlex) + nMax * cbElement));
    p->pNext = pHead;
    pHead = p;
    return p;
}

void CPlex::FreeDataChain()
{
    CPlex* p = this;
    while (p != nullptr) {
        CPlex* next = p->pNext;
        ::operator delete(p);
        p = next;
    }
}
