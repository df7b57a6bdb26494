/*
 * Keeps one process-wide list of unowned reader pointers, in which a reader stands at most once.
 * Stopping calls StopReading on each but removes none, so a reader stays registered until it is
 * removed.
 */
#include "formulaui/manager/FormulaMapReaders.h"
#include <algorithm>
#include <vector>

namespace {
std::vector<FormulaMapReader*>& Readers() {
    static std::vector<FormulaMapReader*> readers;
    return readers;
}
}  // namespace

void AddFormulaMapReader(FormulaMapReader* reader) {
    if (reader != nullptr && std::find(Readers().begin(), Readers().end(), reader) == Readers().end())
        Readers().push_back(reader);
}

// Removing a reader that was not added changes nothing.
void RemoveFormulaMapReader(FormulaMapReader* reader) {
    Readers().erase(std::remove(Readers().begin(), Readers().end(), reader), Readers().end());
}

void StopFormulaMapReaders() {
    const std::vector<FormulaMapReader*> readers = Readers();  // a reader may leave meanwhile
    for (FormulaMapReader* reader : readers) reader->StopReading();
}

int GetFormulaMapReaderCount() { return static_cast<int>(Readers().size()); }
