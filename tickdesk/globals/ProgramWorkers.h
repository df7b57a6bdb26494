// ProgramWorkers: the worker threads of the program that must end before its globals are
// released. A component enters each worker it starts; at exit the stop event is set and
// every worker is waited for, within one bound for all, so a hung worker cannot hold the
// close forever.
#pragma once
#include <windows.h>
#include <mutex>
#include <vector>

class ProgramWorkers {
public:
    static ProgramWorkers& Instance();

    // Enters a running thread (the handle is duplicated; the caller keeps its own).
    bool Add(HANDLE thread);
    // Set when the program closes; workers that wait on something wait on this too.
    HANDLE StopEvent();
    bool IsStopping();
    // Sets the stop event and waits for every entered worker, at most timeoutMs in all.
    // True when all of them ended; the ones that did not are named in the run log.
    bool JoinAll(DWORD timeoutMs);
    // Workers entered and not yet joined.
    int Count();
    // Clears the stop event for a new start (tests).
    void Reset();

private:
    ProgramWorkers();
    std::mutex m_lock;
    std::vector<HANDLE> m_threads;
    HANDLE m_stop;
};
