// Formulas of tree files put into a formula map without a tree window: the program's start-up
// loads the four tree files into the shared formula map the charts look formulas up in.
#pragma once
#include <cstdint>

class CExpressionMap;
class FormulaNodeList;

// Puts every named formula of the nodes into the map under its key: a new key takes the node's
// holder (the list gives it up); an existing key keeps its holder, whose formula takes a copy of
// the node's in place (so that what is bound to it stays valid). The number of formulas put.
int MergeNodesIntoMap(FormulaNodeList& nodes, CExpressionMap* map);

// Loads the tree file and merges its formulas into the map; the formulas read before a damage
// are merged too. 1 when the file was read whole, else 0.
int LoadFormulaFileIntoMap(const char* path, CExpressionMap* map, uint32_t flags = 0);

// Start-up: writes the default tree files missing in the Setting folder, then loads the four
// tree files into the shared formula map (nothing without one).
void InstallFormulaTreeFiles();
