// Arrays of owning pointers.
#pragma once
#include <windows.h>

// Deletes the objects an array of owning pointers holds, then empties it.
template <class PtrArray>
void DeleteOwnedElements(PtrArray& array)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        delete array.GetAt(i);
    array.RemoveAll();
}
