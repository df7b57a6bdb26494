// The program-wide list of the number nodes that the analysis tables' column builders make
// for their column parameters: the calculation may still read a node after its table went
// away, so every node lives until the program ends (freed among the global releases).
#pragma once

struct ExprNode;

// A new constant node of the value, kept in the list.
ExprNode* MakeAnalysisParameterNode(double value);
int GetAnalysisParameterNodeCount();
void ReleaseAnalysisParameterNodes();
