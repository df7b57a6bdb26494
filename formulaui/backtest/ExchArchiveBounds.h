// Counts read from a back-test file are bounded by the bytes still in it before anything is
// allocated for them: a count that cannot fit, or a negative one, is a damaged file.
#pragma once
#include <cstdint>

class CArchive;

// Raises the archive's bad-index exception unless 0 <= count and count * minBytesEach fits in
// what is left to read.
void CheckArchiveCount(CArchive& ar, int64_t count, uint64_t minBytesEach);
// Reads an i32 count and checks it as above.
int32_t ReadArchiveCount(CArchive& ar, uint64_t minBytesEach);
// The six code bytes of a key as an archive string of length 6; zero padding kept.
void WriteCodeString(CArchive& ar, const char (&code)[6]);
// An archive string whose first six bytes (at most) become the code; the rest is zeros.
void ReadCodeString(CArchive& ar, char (&code)[6]);
