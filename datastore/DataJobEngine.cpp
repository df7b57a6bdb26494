#include "datastore/DataJobEngine.h"
#include <atomic>

namespace {
std::atomic<DataJobEngine> g_engine{nullptr};
}

DataJobEngine GetDataJobEngine() { return g_engine.load(); }

DataJobEngine SetDataJobEngine(DataJobEngine engine) { return g_engine.exchange(engine); }
