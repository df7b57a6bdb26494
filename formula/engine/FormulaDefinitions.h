// What the compiler stores in a formula's variable table: variables (NAME:=...), output lines
// (NAME:...) and the statements that draw without a name.
#pragma once

class CExpression;
struct ExprNode;

// The assignment node (operation 168 or 169) with its define flag set: stores a private copy of
// the right-hand tree under the head's name. Without the flag nothing happens. Answers the
// invalid value, as the evaluation of an assignment does.
double EvaluateDefinition(CExpression* formula, ExprNode* node);
void DefineVariable(CExpression* formula, ExprNode* node);
void DefineOutputLine(CExpression* formula, ExprNode* node);

// A statement without any assignment becomes an unnamed output line under "NONE", else
// "NONE(1)", "NONE(2)", ...
void RegisterUnnamedLine(CExpression* formula, const ExprNode* tree);
bool TreeContainsAssignment(const ExprNode* tree);
