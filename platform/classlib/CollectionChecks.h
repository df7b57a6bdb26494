// The faults a collection raises for a use outside its contents (an index past the end,
// a null position, removing from an empty list): an exception the caller's handler can
// catch, instead of memory read or written out of bounds.
#pragma once

[[noreturn]] void ZqThrowBadIndex();
[[noreturn]] void ZqThrowBadPosition();
// A size whose bytes cannot be counted in memory.
[[noreturn]] void ZqThrowTooLarge();
