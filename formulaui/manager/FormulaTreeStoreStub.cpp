/*
 * Gives the tree's collecting and file methods empty bodies that report nothing done;
 * FormulaTreeStore.cpp defines the same methods, so a program links one or the other.
 */
#include "formulaui/manager/FormulaTree.h"
void CFormulaTree::CollectItems(std::vector<FormulaTreeNode>&) {}
void CFormulaTree::CollectBranch(HTREEITEM, int, std::vector<FormulaTreeNode>&) {}
bool CFormulaTree::HasCheckedBelow(HTREEITEM) const { return false; }
void CFormulaTree::WriteItems(CArchive&, int&) {}
void CFormulaTree::NotifyQuickListed(CValue*) {}
int CFormulaTree::SaveOrLoad(int, const char*, void*, int) { return 0; }
