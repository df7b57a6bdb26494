// The catalogue of the program's global objects and function-local statics, by the component
// that declares them: for each, the object that stands for it in this program (file and name),
// its kind, its state before start-up and a probe of that state. The start-state check runs
// every probe; probes of objects that live above this folder are installed by the program
// (SetStartProbe), so one table serves every level.
#pragma once
#include <string>
#include <vector>

enum class GlobalKind {
    String,
    TextTable,
    Array,
    Map,
    List,
    Drawing,
    Mutex,
    CriticalSection,
    Window,
    HeapPointer,
    LibraryHolder,
    SystemValue,
    Value,
    ProgramObject,
    ExitRoutine,
    LocalStatic,
};

const char* GlobalKindName(GlobalKind kind);

// A probe: true when the object is in its state before start-up; detail says what it saw.
using StartProbe = bool (*)(std::string& detail);

struct GlobalCatalogueRow {
    const char* component;  // the owning component
    const char* object;     // the catalogue's name (for a local static: its function)
    GlobalKind kind;
    const char* before;     // the state before start-up
    const char* file;       // where this program holds it; null while its component is not built
    const char* landed;     // the object or accessor there
    StartProbe probe;       // null when installed by the program, or not observable
};

// Every row, globals first in the components' order, then the function-local statics.
const std::vector<GlobalCatalogueRow>& GetGlobalCatalogue();
const GlobalCatalogueRow* FindCatalogueRow(const char* object);
bool IsRowBuilt(const GlobalCatalogueRow& row);

// Installs the probe of a row whose object lives above this folder; false for an unknown name.
bool SetStartProbe(const char* object, StartProbe probe);

struct StartStateReport {
    int probed = 0;
    std::vector<std::string> failures;  // "object: detail"
    std::vector<std::string> unprobed;  // built rows without a probe
};
StartStateReport RunStartStateCheck();

// The releases at exit that the catalogue gives, in the order they are registered (the build
// order); they run in the reverse.
const std::vector<const char*>& GetCatalogueReleaseNames();

// The test hook the application's start runs first in the checked build; null by default.
using StartStateHook = void (*)();
void SetStartStateHook(StartStateHook hook);
void RunStartStateHook();
