// Routines marked with a function of one kind (how the last-bars plan widens their arguments, how
// their recursive chain starts): marked when the function table is built, found by routine.
#pragma once
#include <vector>
#include "formula/engine/FunExpresion.h"

template <typename Fn>
class RoutineMarks {
public:
    // A routine marked again takes the new function.
    void Mark(FormulaRoutine routine, Fn fn) {
        if (routine == nullptr || fn == nullptr) return;
        for (Entry& e : entries_)
            if (e.routine == routine) {
                e.fn = fn;
                return;
            }
        entries_.push_back({routine, fn});
    }

    Fn Find(FormulaRoutine routine) const {
        if (routine == nullptr) return nullptr;
        for (const Entry& e : entries_)
            if (e.routine == routine) return e.fn;
        return nullptr;
    }

private:
    struct Entry {
        FormulaRoutine routine;
        Fn fn;
    };
    std::vector<Entry> entries_;
};
