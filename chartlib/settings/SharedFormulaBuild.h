// The shared formula objects: the array the main program hands to the formula library
// ("Compile Data", wParam 0), built once by the first page frame and kept in CPublicData,
// and the lookups of the chart code in its first formula map.
#pragma once
#include <initializer_list>
#include "platform/classlib/String.h"

class CExpression;
class CExpressionMap;
class CPublicData;

constexpr unsigned kFormulaImagesBitmap = 28601;
constexpr int kFormulaImageWidth = 16;

// Fills the array when it is empty: the three formula maps, CommonTechCommand, the data
// source, the indicator-line colours, the formula image list, then the extras in order up to
// the first null. The array's size (11 with the page frame's four extras).
int BuildSharedFormulaObjects(CPublicData* data, std::initializer_list<void*> extras = {});

// The page frame's four extras, entries 7 to 10: every one is appended, a null one too, so that
// the library, which takes only a whole array, finds each entry in its place.
struct SharedFormulaExtras {
    void* fieldNameMap = nullptr;  // entry 7: the column groups by name (null until it is built)
    void* allocate = nullptr;      // entry 8: the allocation service
    void* release = nullptr;       // entry 9: the matching release service
    void* stockCodeSlot = nullptr; // entry 10: the market core's pointer-sized global
};
int BuildSharedFormulaObjects(CPublicData* data, const SharedFormulaExtras& extras);

// Shows the text when the formula images cannot be loaded (a message box unless replaced).
using ImageLoadFailureReporter = void (*)(const char* text);
void SetImageLoadFailureReporter(ImageLoadFailureReporter reporter);

// The formula of that name (upper-cased) and type in the first formula map, compiled; null
// before the maps exist, for another type, or when it does not compile.
CExpression* FindExpressionByName(const char* name, int type);
// Its first object member, the map of its items; null likewise.
CExpressionMap* FindExpressionDataByName(const char* name, int type);
