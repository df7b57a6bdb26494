// What a routine needs to compute only its last bars (LastBarsPlan): the first valid bar of an
// argument of which only the last bars are known, and the constant arguments the plan reads.
#pragma once
#include <cstdint>
#include "formula/engine/CalcValue.h"
#include "formula/engine/LastBarsPlan.h"

struct ExprNode;

// The first valid bar of a series whose elements are known from bar from on, as far as the
// routine's own bars (at from and after it) can tell: the first valid index when all are known
// (from 0); from when the element there is valid (the true first valid bar is then at it or
// earlier, which is all a window reaching back to from needs). Otherwise earlier bars would
// decide it: the plan is abandoned (the line is evaluated again over every bar) and from answered.
int32_t FirstValidFrom(const CalcValue* elements, int32_t count, int32_t from);

// True with the number when the argument node is a number written in the formula.
bool ConstantArgument(const ExprNode* node, double* value);
