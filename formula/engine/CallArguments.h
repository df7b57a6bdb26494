// How the compiler turns a call's argument subtree into the argument list of its call record,
// and checks the number of arguments against the function.
#pragma once

class CFunExpresion;
class FormulaArgs;
struct ExprNode;

// Walks the left-nested comma chain of F(a, b, c) and lists a, b, c in order; an argument that is
// itself a call (or a formula reference) keeps its own arguments.
void CollectCallArguments(ExprNode* subtree, FormulaArgs* args);

// False without a function or list; with the variable-count flag, at least the function's
// argument count; otherwise exactly that count.
bool CheckCallArgumentCount(const CFunExpresion* function, const ExprNode* subtree, const FormulaArgs* args);
