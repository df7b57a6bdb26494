// Installs allocate and release services that wrap the library's own, count every call by kind
// and check that each release names the kind its object was allocated with.
#pragma once
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>
#include "formula/engine/FormulaObjectAlloc.h"

// The services are plain function pointers without a context argument, so the static functions
// find their object through s_current. Only one instance can be in use at a time, and it must
// outlive the objects it counts.
class CountingAllocator {
public:
    CountingAllocator() {
        // Set before the services are installed, because Allocate and Release use it without a
        // null test.
        s_current = this;
        savedAlloc_ = GetFormulaAllocService();
        savedFree_ = GetFormulaFreeService();
        InstallFormulaObjectServices(&Allocate, &Release);
    }
    ~CountingAllocator() {
        // The earlier services return before s_current is cleared, so no call arrives here with a
        // null instance.
        InstallFormulaObjectServices(savedAlloc_, savedFree_);
        s_current = nullptr;
    }
    // For use after other services were installed in between; the saved pair stays the one found
    // at construction.
    void Reinstall() { InstallFormulaObjectServices(&Allocate, &Release); }
    // A copy's destructor would restore the services and clear s_current while the first object is
    // still counting.
    CountingAllocator(const CountingAllocator&) = delete;
    CountingAllocator& operator=(const CountingAllocator&) = delete;

    // The kind indexes an array of seven unchecked, so it must be 0 to 6.
    int Allocated(int kind) const { return allocated_[kind]; }
    int Released(int kind) const { return released_[kind]; }
    size_t Outstanding() const { return live_.size(); }
    bool IsLive(const void* p) const { return live_.count(p) != 0; }
    int KindOf(const void* p) const { auto it = live_.find(p); return it == live_.end() ? -1 : it->second; }
    const std::vector<std::string>& Faults() const { return faults_; }
    // Every allocation released with its own kind, nothing released twice or unknown.
    void ExpectBalanced() const {
        EXPECT_TRUE(faults_.empty()) << (faults_.empty() ? "" : faults_.front());
        EXPECT_EQ(0u, live_.size()) << "objects not released";
    }
    // Make allocate give null from now on (allocation failure).
    void FailAllocations(bool fail) { failing_ = fail; }

private:
    static void* Allocate(void* argument, int kind) {
        CountingAllocator* self = s_current;
        // A refused allocation is not counted and leaves live_ alone; releases go on working.
        if (self->failing_) return nullptr;
        void* p = AllocFormulaObject(argument, kind);
        if (p != nullptr && kind >= 0 && kind < 7) {
            self->allocated_[kind]++;
            self->live_[p] = kind;
        }
        return p;
    }
    static int Release(void* object, int kind) {
        CountingAllocator* self = s_current;
        if (object == nullptr) return 0;
        auto it = self->live_.find(object);
        // A second release ends here too, since the first one removed the entry. It is noted and
        // not passed on, so the test fails with a message instead of freeing twice.
        if (it == self->live_.end()) {
            self->faults_.push_back("release of an unknown object, kind " + std::to_string(kind));
            return 0;
        }
        // The object stays in live_ and is not freed, so ExpectBalanced reports it both as a fault
        // and as outstanding.
        if (it->second != kind) {
            self->faults_.push_back("kind " + std::to_string(it->second) + " released as kind " +
                                    std::to_string(kind));
            return 0;
        }
        // The entry goes before the memory is freed, because the same address may be handed out
        // again as a new object.
        self->live_.erase(it);
        self->released_[kind]++;
        return FreeFormulaObject(object, kind);
    }

    static inline CountingAllocator* s_current = nullptr;
    FormulaAllocFn savedAlloc_;
    FormulaFreeFn savedFree_;
    std::map<const void*, int> live_;
    mutable int allocated_[7] = {};
    mutable int released_[7] = {};
    std::vector<std::string> faults_;
    bool failing_ = false;
};
