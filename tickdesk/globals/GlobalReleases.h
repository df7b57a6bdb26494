// GlobalReleases: the releases of the program's global objects, each registered right after
// its object is built, run at exit newest first (the reverse of the build order), each once.
// The names of the releases that ran are kept, so the order can be checked.
#pragma once
#include <mutex>
#include <string>
#include <vector>

class GlobalReleases {
public:
    using Release = void (*)();

    static GlobalReleases& Instance();

    void Register(const char* name, Release release);
    // Runs every registered release, the newest first, and forgets it.
    void RunAll();
    // The names of the releases run so far, in the order they ran.
    std::vector<std::string> RunLog() const;
    std::vector<std::string> Pending() const;
    // Every release ever registered, in the order of registration (the build order).
    std::vector<std::string> Registered() const;

private:
    struct Entry {
        std::string name;
        Release release;
    };
    mutable std::mutex m_lock;
    std::vector<Entry> m_pending;
    std::vector<std::string> m_ran;
    std::vector<std::string> m_registered;
};
