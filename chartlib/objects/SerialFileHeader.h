// The header of an object file: four 32-bit values before the object's own record. Writers
// put 0 and 1 in the first two and zeros in the others; readers skip all four.
#pragma once
#include <cstdint>

class CArchive;

struct SerialFileHeader {
    int32_t values[4] = {0, 1, 0, 0};

    void Serialize(CArchive& ar);
};
static_assert(sizeof(SerialFileHeader) == 16, "the header is four 32-bit values");
