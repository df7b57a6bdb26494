/*
 * Turns collection faults into exceptions: not-supported for a bad index or position, memory for
 * an excessive size.
 */
#include "platform/classlib/CollectionChecks.h"
#include "platform/classlib/MemoryException.h"
#include "platform/classlib/NotSupportedException.h"

void ZqThrowBadIndex()
{
    AfxThrowNotSupportedException();
}

void ZqThrowBadPosition()
{
    AfxThrowNotSupportedException();
}

void ZqThrowTooLarge()
{
    AfxThrowMemoryException();
}
