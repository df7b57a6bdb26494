// How a built-in routine over a data series and a period (or weight, level, second operand) is
// written: two halves.
//
//  1. A descriptor (RoutineDescriptor) says what the routine is: how long its argument list must
//     be, whether it takes exchanged roles (a constant first and a series second swap, as HHV(5, C)
//     = HHV(C, 5)), how many earlier bars one bar needs, whether it is recursive (a running value
//     goes from bar to bar, so its bars are computed in order from bar 0) and whether it needs the
//     whole series (it looks ahead, as BACKSET, so no bar can be computed from earlier ones only).
//  2. A kernel writes the bars [from, to) of its output from its inputs' arrays; it reads nothing
//     else and keeps no state between calls but a recursive kernel's running value, which it
//     finds in and leaves in KernelInputs::running (the result series' current value). A kernel
//     that writes every bar of the range (the invalid value where a bar has none) says so, and
//     its result is not filled beforehand:
//
//        struct MaKernel {
//            static constexpr RoutineDescriptor kDescriptor = {2, false, kLookbackPeriod, false, false, true};
//            static void Write(const KernelInputs& in, CalcValue* out, int32_t from, int32_t to);
//        };
//        CalcValue MaRoutine(CExpression* f, FormulaArgs* a, FormulaSeries* s, int* st) {
//            return RunKernel<MaKernel>(f, a, s, st);
//        }
//
// RunKernel is the routine entry of the function table (the built-in call interface): the list
// check (status 0 when it is short), the data source with at least one bar, both arguments
// evaluated in order into scratch series, the result sized to the longer series (and filled with
// the invalid value unless the kernel writes every bar), the roles, the kernel over every bar (or
// a plan's last bars, below), and the series marker. Without any series argument it answers the
// invalid value and leaves the result alone. Bars the kernel does not write read back as the
// invalid value. Window kernels sum every window afresh in bar order.
//
// Under a last-bars plan (LastBarsPlan) the kernel writes only [from, count): the bars the plan
// asks of the call. Its data series is then known from KernelInputs::xFrom on, which the
// descriptor's lookback guarantees to cover every window; a kernel that starts at the data's first
// valid bar asks FirstValidX instead of scanning the series from bar 0. KernelArgumentTails gives
// the plan the arguments' needs from the descriptor (every bar for a recursive or whole-series
// routine, a lookback over every bar, or a period that is not a number written in the formula).
#pragma once
#include <cmath>
#include <cstdint>
#include "formula/engine/FormulaArgs.h"
#include "formula/functions/RoutineArgumentPair.h"
#include "formula/functions/RoutineRange.h"

// How many earlier bars bar i reads.
enum RoutineLookback : uint8_t {
    kLookbackNone,    // only bar i
    kLookbackPeriod,  // the period's window: period - 1 earlier bars (all, for a period below 1)
    kLookbackAll,     // every earlier bar
    kLookbackShift,   // the bar period bars back (none for a period below 1: later bars)
};

struct RoutineDescriptor {
    int minimumList;            // argument nodes the list must hold (status 0 below)
    bool exchangesRoles;        // a constant first argument with a series second swap roles
    RoutineLookback lookback;
    bool recursive;             // bars in order from bar 0, a running value between them
    bool wholeSeries;           // looks ahead: computed over every bar of the series
    bool writesEveryBar;        // every bar of [from, to) is written, the invalid value included
};

// What a kernel reads: the data series, and either a per-bar period series or a constant.
struct KernelInputs {
    const CalcValue* x = nullptr;       // null when no argument gives the data series
    int32_t xCount = 0;
    const CalcValue* period = nullptr;  // a per-bar period (both arguments series), else null
    int32_t periodCount = 0;
    double constant = kInvalidValue;    // the constant period when period is null
    int32_t count = 0;                  // the result's element count
    double* running = nullptr;          // a recursive kernel's running value (the result's current value)
    int32_t xFrom = 0;                  // the data series is known from this bar on (last-bars plan)

    // The per-bar period at bar i: invalid outside its series.
    double PeriodAt(int32_t i) const { return i >= 0 && i < periodCount ? period[i].value : kInvalidValue; }
    // The data's first valid bar, as far as the known bars tell (FirstValidFrom).
    int32_t FirstValidX() const { return FirstValidFrom(x, xCount, xFrom); }
};

// The inputs of a series-and-period call as the descriptor's roles make them.
inline KernelInputs MakeKernelInputs(const RoutineDescriptor& d, RoutineArgument& first, RoutineArgument& second,
                                     int32_t count) {
    KernelInputs in;
    in.count = count;
    if (first.HasSeries() && second.HasSeries()) {
        in.x = first.Elements();
        in.xCount = first.Count();
        in.period = second.Elements();
        in.periodCount = second.Count();
        return in;
    }
    RoutineArgument* data = first.HasSeries() ? &first : (d.exchangesRoles ? &second : nullptr);
    in.constant = data == &second ? first.Value() : second.Value();
    if (data != nullptr && data->HasSeries()) {
        in.x = data->Elements();
        in.xCount = data->Count();
    }
    return in;
}

// The lookback of a period argument's number; false when it is not a bounded count of earlier bars.
inline bool PeriodLookback(RoutineLookback kind, double period, int64_t* bars) {
    if (kind == kLookbackNone) {
        *bars = 0;
        return true;
    }
    if (IsInvalidValue(period) || !(period > -1.0e9 && period < 1.0e9)) return false;
    if (kind == kLookbackShift) {
        *bars = period >= 1.0 ? static_cast<int64_t>(period) : 0;
        return true;
    }
    if (kind != kLookbackPeriod || period < 1.0) return false;
    *bars = static_cast<int64_t>(std::ceil(period)) - 1;
    return true;
}

// The plan's view of a kernel call (ArgumentTailsFn): the data argument needs the call's bars and
// the lookback before them; the other one is a number written in the formula.
template <class Kernel>
bool KernelArgumentTails(const FormulaArgs* args, int32_t tail, int32_t* tails, int capacity) {
    constexpr RoutineDescriptor d = Kernel::kDescriptor;
    if (d.recursive || d.wholeSeries || d.lookback == kLookbackAll || capacity < 2 || args->GetCount() < 2) return false;
    double period = kInvalidValue;
    int data = 0;
    if (!ConstantArgument(args->GetAt(1), &period)) {
        if (!d.exchangesRoles || !ConstantArgument(args->GetAt(0), &period)) return false;
        data = 1;
    }
    int64_t lookback = 0;
    if (!PeriodLookback(d.lookback, period, &lookback)) return false;
    tails[data] = WidenTail(tail, lookback);
    tails[1 - data] = tail;
    return true;
}

template <class Kernel>
CalcValue RunKernel(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    constexpr RoutineDescriptor d = Kernel::kDescriptor;
    const int32_t tail = LastBarsPlan::ConsumeCallTail();  // before the arguments take theirs
    RoutineArgumentPair pair(formula, args, series, status, d.minimumList, !d.writesEveryBar);
    if (!pair.ready) return CalcValue(pair.early);
    KernelInputs in = MakeKernelInputs(d, pair.first, pair.second, series->count);
    if (d.recursive) in.running = &series->current.value;
    const int32_t from = RangeStart(series->count, tail);
    if (from > 0) {
        if (in.period != nullptr) {
            // The plan took the period for a number: nothing of this evaluation is kept.
            AbandonLastBars();
            WriteInvalid(series->elements, from, series->count);
            return CalcValue(kSeriesMarker);
        }
        const bool xIsFirst = in.x != nullptr && in.x == pair.first.Elements();
        in.xFrom = ResultRangeStart(pair.entry.nodes[xIsFirst ? 0 : 1], in.xCount);
    }
    if (in.x != nullptr) Kernel::Write(in, series->elements, from, series->count);
    else if (d.writesEveryBar) WriteInvalid(series->elements, from, series->count);
    return CalcValue(kSeriesMarker);
}

// The result sized to the data series (filled unless the kernel writes every bar) and written
// by the kernel over every bar, with the constant in KernelInputs::constant.
template <class Kernel>
CalcValue WriteKernelOverSeries(RoutineArgument& x, FormulaSeries* series, double constant) {
    constexpr RoutineDescriptor d = Kernel::kDescriptor;
    if (d.writesEveryBar ? !series->SizeForWriting(x.Count()) : !SizeResultSeries(series, x.Count()))
        return CalcValue(kSeriesMarker);
    KernelInputs in;
    in.x = x.Elements();
    in.xCount = x.Count();
    in.constant = constant;
    in.count = series->count;
    if (d.recursive) in.running = &series->current.value;
    Kernel::Write(in, series->elements, 0, series->count);
    return CalcValue(kSeriesMarker);
}

// The entry of a routine over one data series (BARSCOUNT, BARSLAST, BARSSINCE): one node in the
// list, a source with bars, the argument evaluated into a scratch series; a constant or an
// invalid value gives the invalid value and leaves the result alone. The result is sized to the
// series (filled unless the kernel writes every bar), the kernel writes it, and the series
// marker is answered.
template <class Kernel>
CalcValue RunSeriesKernel(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    constexpr RoutineDescriptor d = Kernel::kDescriptor;
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 1, true, d.minimumList);
    if (!entry.ok) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    if (IsInvalidValue(x.Value()) || !x.HasSeries()) return CalcValue(kInvalidValue);
    return WriteKernelOverSeries<Kernel>(x, series, kInvalidValue);
}

// The entry of a routine over a data series and a constant period (STD and the like): two nodes
// present, a source with bars; the period evaluated first, as a constant with the result series
// itself and truncated (at or below 0: the invalid value, the result left alone); then the data
// series (a constant or an invalid value gives the invalid value and leaves the result alone).
// The result is sized to the series (filled unless the kernel writes every bar) and the kernel
// writes it with the period in KernelInputs::constant.
template <class Kernel>
CalcValue RunConstantPeriodKernel(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    constexpr RoutineDescriptor d = Kernel::kDescriptor;
    RoutineEntry entry = EnterRoutine(formula, args, series, status, 2, true, d.minimumList);
    if (!entry.ok) return CalcValue(kInvalidValue);
    const double period = EvaluateConstantArgument(formula, entry.nodes[1], series);
    if (TruncateToInt64(period) <= 0) return CalcValue(kInvalidValue);
    RoutineArgument x(formula, entry.nodes[0], series);
    if (IsInvalidValue(x.Value()) || !x.HasSeries()) return CalcValue(kInvalidValue);
    return WriteKernelOverSeries<Kernel>(x, series, period);
}
