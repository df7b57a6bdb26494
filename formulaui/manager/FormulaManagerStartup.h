// The start of the engine inside the library: the shared objects of the main program, or maps of
// the library's own, and the built-in functions registered into the function map.
#pragma once

class CExpressionMap;
class SharedFormulaObjects;
class FieldNameMap;

// Asks the main window for its shared objects ("Compile Data", wParam 0) and takes them over when
// the answer is the whole array of 11 entries; otherwise three empty maps of the library's own
// serve. Then registers the built-in functions into the function map (into the main program's
// only those it lacks). Returns at once once the maps are known.
void InitSharedObjects();

// The three maps in use: formula map, second map, function map (null before the start).
CExpressionMap* GetManagerFormulaMap();
CExpressionMap* GetManagerSecondMap();
CExpressionMap* GetManagerFunctionMap();
// What else the answer carried, kept for the code that serves it.
void* GetSharedServiceCallback();
void* GetSharedImageList();
void* GetSharedStockCodeMap();
// The main program's column and field names by group (entry 7); null without them.
const FieldNameMap* GetSharedFieldNameMap();
// True when the maps came from the main program rather than being the library's own.
bool SharedObjectsFromMainProgram();

// The manager's creation mode: 0 attached to a main program (closing hides), 1 stand-alone.
int GetManagerCreationMode();
void SetManagerCreationMode(int mode);

// The library's end: the formula objects this library made are deleted here, by its own code
// (every object of its own maps, only its own ones of the main program's); then the maps are
// forgotten (the library's own deleted, the main program's left to it) so that a later start
// asks again.
void EmptySharedMaps();

// Forgets the maps (deleting the library's own) so that the next start asks again; for unloading.
void ResetSharedObjects();
