// The block definition file block.def and the user block index, brought up to date at start-up.
#pragma once

// Rebuilds block.def from the block files; returns 1.
int RebuildBlockDefinitions();
