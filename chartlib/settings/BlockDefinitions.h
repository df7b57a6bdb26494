// The block definition file block.def, rebuilt at start-up from the last one and the user's
// block groups, so that it holds names only and merges the group 自定义板块.
#pragma once

// Rebuilds block.def unless it is the one rebuilt last time (its shadow block.def.def has
// its times); returns 1. The new file is written aside and put in place last,
// so a stop part-way leaves the old block.def to rebuild from at the next start.
int RebuildBlockDefinitions();
