#include "tickdesk/reports/ServerEdition.h"
#include <atomic>

namespace {
std::atomic<int> g_serverEdition{0};
}

int IsServerEdition() { return g_serverEdition.load(); }

int SetServerEditionForTests(int edition) { return g_serverEdition.exchange(edition); }
