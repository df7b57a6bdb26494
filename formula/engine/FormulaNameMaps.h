// The shared maps that formula names are resolved in: the formula map (kept with the value
// nodes), the second map of names and the built-in function map. Until the main program hands
// them over, the library resolves in empty maps of its own.
#pragma once

class CExpressionMap;

// Either may be null: the library's own empty map then stands in.
void SetSharedNameMaps(CExpressionMap* second, CExpressionMap* functions);
CExpressionMap* GetSharedSecondMap();
CExpressionMap* GetSharedFunctionMap();
// Whether a function map was handed over (the getter never answers null).
bool HasSharedFunctionMap();
// The shared formula map, or the library's own empty one.
CExpressionMap* GetResolvingFormulaMap();
