// A subtree of element-wise operators (arithmetic, division, comparisons, logic, NOT, absolute
// value, the mathematical functions, square root and logarithm) evaluated in one pass over the
// bars: (C-L9)/(H9-L9)*100 reads its four operand series once and writes its result once,
// without an array for each operator's result in between.
//
// The operands (every node of the subtree that is not such an operator) are evaluated first, in
// the order the node-by-node evaluation takes them; calls of recursive averages among them (EMA,
// SMA: RecursiveChain) are only started then, and run together, bar by bar, once the last operand
// is evaluated, so that their divisions overlap: EMA(C,12)-EMA(C,26) runs both averages in one
// loop, a block of bars ahead of the pass that reads them. Then each element goes through the
// operators in the tree's order with the very rules of the whole-series operators
// (ElementRules.h), in blocks of bars small enough to stay in the cache: the result is the same
// bits, the invalid value and division by zero included. Operands that are not all series of one
// length give the node-by-node evaluation over the evaluated operands. Under a last-bars plan the
// pass covers only the root's planned last bars (LastBarsPlan.h).
#pragma once

class CExpression;
class FormulaSeries;
struct ExprNode;

// When the node is an element-wise operator with an element-wise operator operand, or a binary one
// over two recursive-average calls: evaluates the subtree into the result series, sets *number to
// what the operator answers and returns true.
// False (nothing evaluated) for any other node.
bool EvaluateFusedOperators(CExpression* formula, ExprNode* node, FormulaSeries* result, double* number);
