// The drawing functions: routines that mark bars of their result with a record (CalcAttachment)
// that the main program's painter draws by its kind. They draw nothing themselves and keep no
// state between calls.
#pragma once
#include "formula/engine/FunExpresion.h"

// Record kinds in flags[0].
enum DrawRecordKind : uint8_t {
    kDrawText0 = 0, kDrawIcon = 1, kDrawLine = 2, kDrawTextAt = 3, kDrawPolyLine = 4, kDrawStick = 5,
    kDrawBackground = 14, kDrawFillRegion = 16, kDrawPartLine = 21, kDrawBand = 22, kDrawVertLine = 23,
    kDrawHorizLine = 24, kDrawTextAbs = 25, kDrawTextRel = 26, kDrawTextEx = 27, kDrawWebUrl = 28,
};

CalcValue DrawIconRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue DrawLineRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue DrawTextRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue PolyLineRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue StickLineRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue DrawNumberRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue FillRgnRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
// Marks the bars but always answers the invalid value.
CalcValue DrawGbkRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue PartLineRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue DrawBandRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue VertLineRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue HoriLineRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);

// The texts placed at a position of the chart (PositionedTextFunctions.cpp).
CalcValue DrawTextAbsRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue DrawTextRelRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue DrawTextExRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
CalcValue SetWebUrlRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status);
