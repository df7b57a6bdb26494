// The workers that read the shared formula map beside the user-interface thread (the find
// dialogs' searches). Every change the library makes to that map (store, delete, rename,
// import) first stops them, so no worker reads a formula while it changes. UI thread only.
#pragma once

class FormulaMapReader {
public:
    virtual ~FormulaMapReader() = default;
    // Ends the reading and returns once the worker no longer touches the map.
    virtual void StopReading() = 0;
};

void AddFormulaMapReader(FormulaMapReader* reader);
void RemoveFormulaMapReader(FormulaMapReader* reader);
// Before a change of the shared formula map.
void StopFormulaMapReaders();
int GetFormulaMapReaderCount();
