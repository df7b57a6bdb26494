// Loading one stock into a shared data source and evaluating formulas over it is one unit: the
// background calculation, the alert scan and the exchange calculation take this lock around
// it. Nobody holds it across a SendMessage: a worker waiting there for the application thread
// would stop that thread when it waits for the lock in turn.
#pragma once
#include <mutex>

std::mutex& GetStockEvaluationLock();
