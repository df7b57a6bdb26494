// POSITION: the opaque place of an element in a list or of a step in a map walk.
#pragma once

struct ZqPositionTag;
typedef ZqPositionTag* POSITION;

// The start of a map walk, before its first association.
#define BEFORE_START_POSITION ((POSITION)-1L)
