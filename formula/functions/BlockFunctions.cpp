/*
 * Computes figures over the members of a stock block: total volume and amount, turnover, mean
 * earnings ratio, mean change and the strongest or weakest member. The BK routines obtain the list
 * through EnterBlock and, apart from the plain member count, walk it with TradingMembers, which
 * leaves out members without a price. Where capital or finance figures are needed, MemberFigures
 * points the formula's own data source at each member in turn and restores it when the routine
 * ends. BlockCalcRoutine works differently: it passes a query for a record field on to the data
 * source and fills the caller's series.
 */
#include "formula/functions/BlockFunctions.h"
#include <cmath>
#include <cstring>
#include <string>
#include "formula/engine/BlockMembers.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaMainWindow.h"
#include "formula/engine/SeriesSecurityContext.h"
#include "formula/engine/ZqDataSource.h"
#include "formula/functions/DrawRecords.h"
#include "formula/functions/QuoteDataFunctions.h"
#include "formula/functions/RoutinePatterns.h"
#include "shared/market/StockEntry.h"
#include "shared/market/ValueItems.h"

namespace {

constexpr unsigned kFinanceEarnings = 11195;

bool NearZero(double x) { return std::fabs(x) < 0.0001; }
// The figures come back as plain doubles, so a missing one shows only as one of two marker values
// or as a number that is not finite.
bool IsMissing(double x) { return x == kLowSentinel || IsInvalidValue(x) || !std::isfinite(x); }

bool IsTrading(const BlockMemberQuote& m) { return m.latestPrice > 0; }

// Without a positive volumeUnit the volume is divided by 100, so 12345 counts as 123.45 and
// members of both sorts can be added up.
double MemberVolume(const BlockMemberQuote& m) {
    return m.volumeUnit > 0 ? static_cast<double>(m.volume) : m.volume / 100.0;
}

// Points the data source at one member after another for its capital and finance figures, and
// gives it its own security and finance record back at the end.
class MemberFigures {
public:
    explicit MemberFigures(CZqDataSource* source) : source_(source) {
        // Without a source or a request there is nothing to save. saved_ then stays false, Usable
        // says so, and callers must not go on to Select.
        if (source_ == nullptr || source_->m_pRequest == nullptr) return;
        savedRequest_ = *source_->m_pRequest;
        std::memcpy(savedFinance_, source_->m_finance, sizeof(savedFinance_));
        saved_ = true;
    }
    ~MemberFigures() {
        // Restores only what was really saved. It runs on every way out of a routine, early
        // returns included, so the formula goes on reading its own security.
        if (!saved_) return;
        *source_->m_pRequest = savedRequest_;
        std::memcpy(source_->m_finance, savedFinance_, sizeof(savedFinance_));
    }
    MemberFigures(const MemberFigures&) = delete;
    MemberFigures& operator=(const MemberFigures&) = delete;

    bool Usable() const { return saved_; }
    void Select(const BlockMemberQuote& m) {
        // Both the request's key and the finance record must change to the new member, because
        // Capital and Finance are given nothing but the source.
        source_->m_pRequest->key = m.key;
        source_->FetchFinance(&m.key);
    }
    double Capital() const { return CapitalOf(source_); }
    double Finance(unsigned id) const { return source_->GetFinanceItem(id).value; }

private:
    CZqDataSource* source_;
    SourceRequest savedRequest_{};
    float savedFinance_[kFinanceFloatCount] = {};
    bool saved_ = false;
};

// The block of the first argument; null (and the status set) when it has no members.
const BlockMemberList* EnterBlock(FormulaArgs* args, int* status, int statusWord) {
    // The status is set before any check, so the caller gets it for an empty block as well. Null
    // is accepted for status and for args.
    if (status != nullptr) *status = statusWord;
    const BlockMemberList* list = args != nullptr ? BlockMembersOf(args->GetAt(0)) : nullptr;
    if (list == nullptr || list->count < 1 || list->members == nullptr) return nullptr;
    return list;
}

// The change base of a member: the previous close the main program holds for its code, else
// its own.
double ChangeBase(const BlockMemberQuote& m) {
    // The code may fill its array without a closing zero, so the length is limited to the size of
    // the array.
    const std::string code(m.key.code, strnlen(m.key.code, sizeof(m.key.code)));
    const StockEntry* entry = HasFormulaMainWindow() ? FindStockFromMain(code.c_str()) : nullptr;
    return entry != nullptr ? entry->previousClose : m.previousClose;
}

// Per cent change against the base; a base of 0 counts as 1 where zeroIsOne.
bool MemberChange(const BlockMemberQuote& m, bool zeroIsOne, double& change) {
    double base = ChangeBase(m);
    // When a base of 0 is refused, change is left unwritten, so the caller must not read it after
    // false. Otherwise a price of 11 on a base of 10 gives 10, and a price of 5 on a base of 0
    // gives 400.
    if (base == 0) {
        if (!zeroIsOne) return false;
        base = 1;
    }
    change = (m.latestPrice - base) * 100 / base;
    return std::isfinite(change);
}

// Calls each with the member's index in the whole list, not among the trading ones. The result is
// the number of trading members, or -1 as soon as each returns false, so a test for less than 1
// covers both an abort and a block without trading.
template <typename Each>
int TradingMembers(const BlockMemberList* list, Each each) {
    int trading = 0;
    for (int32_t i = 0; i < list->count; ++i) {
        if (!IsTrading(list->members[i])) continue;
        ++trading;
        if (!each(i, list->members[i])) return -1;
    }
    return trading;
}

CalcValue Result(double v) { return CalcValue(FiniteOrInvalid(v)); }

// BK_DEAL and BK_HUANSHOULV: every trading member's volume and capital (none may lack it).
template <typename Finish>
CalcValue OverCapital(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status, Finish finish) {
    const BlockMemberList* list = EnterBlock(args, status, kBlockStatus);
    // Constructed before the list is checked, which costs only a save and a restore when there is
    // no block.
    MemberFigures figures(RoutineDataSource(series, formula));
    if (list == nullptr || !figures.Usable()) return CalcValue(kInvalidValue);
    double volume = 0, capital = 0, ratios = 0;
    const int trading = TradingMembers(list, [&](int32_t, const BlockMemberQuote& m) {
        figures.Select(m);
        const double c = figures.Capital();
        // One trading member without usable capital ends the walk, and the whole block then has no
        // result instead of one that silently leaves a member out.
        if (IsMissing(c) || NearZero(c)) return false;
        // Both the totals and the sum of the single ratios are kept, as they give different
        // results. Volumes 10 and 30 with capitals 100 and 600 give 40 / 700, about 0.057, from
        // the totals, but a mean ratio of (0.1 + 0.05) / 2 = 0.075.
        volume += MemberVolume(m), capital += c, ratios += MemberVolume(m) / c;
        return true;
    });
    if (trading < 1) return CalcValue(kInvalidValue);
    return Result(finish(volume, capital, ratios, trading));
}

CalcValue Leader(FormulaArgs* args, int* status, bool rise) {
    const BlockMemberList* list = EnterBlock(args, status, kBlockPositionStatus);
    if (list == nullptr) return CalcValue(kInvalidValue);
    // Stays -1 when no member qualifies. As bestChange starts at 0, a leader upward must really
    // have risen and a leader downward really have fallen.
    int32_t best = -1;
    double bestChange = 0;
    TradingMembers(list, [&](int32_t i, const BlockMemberQuote& m) {
        double change;
        if (!MemberChange(m, false, change)) return true;  // a base of 0 has no change
        // The strict comparison keeps the first of several members with the same change.
        if (rise ? change > bestChange : change < bestChange) best = i, bestChange = change;
        return true;
    });
    return CalcValue(static_cast<double>(best));
}

}  // namespace

CalcValue BkVolRoutine(CExpression*, FormulaArgs* args, FormulaSeries*, int* status) {
    const BlockMemberList* list = EnterBlock(args, status, kBlockStatus);
    if (list == nullptr) return CalcValue(kInvalidValue);
    double sum = 0;
    const int trading = TradingMembers(list, [&](int32_t, const BlockMemberQuote& m) { return sum += MemberVolume(m), true; });
    // A block in which nothing trades gives the invalid value, not a volume of 0.
    return CalcValue(trading > 0 ? sum : kInvalidValue);
}

CalcValue BkAmountRoutine(CExpression*, FormulaArgs* args, FormulaSeries*, int* status) {
    const BlockMemberList* list = EnterBlock(args, status, kBlockStatus);
    if (list == nullptr) return CalcValue(kInvalidValue);
    double sum = 0;
    const int trading = TradingMembers(list, [&](int32_t, const BlockMemberQuote& m) { return sum += m.amount, true; });
    return trading > 0 ? Result(sum) : CalcValue(kInvalidValue);
}

CalcValue BkDealRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return OverCapital(formula, args, series, status, [](double volume, double capital, double, int) {
        return NearZero(capital) ? kInvalidValue : volume / capital;
    });
}

CalcValue BkHuanShouLvRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    return OverCapital(formula, args, series, status,
                       [](double, double, double ratios, int trading) { return ratios / trading; });
}

CalcValue BkShiYingRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    const BlockMemberList* list = EnterBlock(args, status, kBlockStatus);
    MemberFigures figures(RoutineDataSource(series, formula));
    if (list == nullptr || !figures.Usable()) return CalcValue(kInvalidValue);
    double sum = 0;
    int counted = 0;
    TradingMembers(list, [&](int32_t, const BlockMemberQuote& m) {
        figures.Select(m);
        const double earnings = figures.Finance(kFinanceEarnings);
        // Unlike missing capital in OverCapital, missing or zero earnings only leave this member
        // out; the mean below divides by counted, not by the number of trading members.
        if (IsMissing(earnings) || earnings == 0) return true;
        // The message takes the address of a key that is not const, so it gets a copy and the
        // member list stays as it is.
        StockKey key = m.key;
        const double divisor = HasFormulaMainWindow()
                                   ? static_cast<double>(static_cast<int32_t>(
                                         SendCompileData(kServicePriceUnit, reinterpret_cast<LPARAM>(&key))))
                                   : 0.0;
        // Without a main window, or with an answer of 0 or less, the divisor counts as 1. A price
        // of 20 with earnings of 0.5 and a divisor of 2 gives 20.
        const double ratio = m.latestPrice / (earnings * (divisor > 0 ? divisor : 1.0));
        if (!std::isfinite(ratio)) return true;
        sum += ratio, ++counted;
        return true;
    });
    return counted > 0 ? Result(sum / counted) : CalcValue(kInvalidValue);
}

CalcValue BkNumRoutine(CExpression*, FormulaArgs* args, FormulaSeries*, int* status) {
    const BlockMemberList* list = EnterBlock(args, status, kBlockCountStatus);
    // Counts all members of the list, including those that have no price and are skipped by the
    // other routines.
    return CalcValue(list != nullptr ? static_cast<double>(list->count) : kInvalidValue);
}

CalcValue BkZhangDieFuDuRoutine(CExpression*, FormulaArgs* args, FormulaSeries*, int* status) {
    const BlockMemberList* list = EnterBlock(args, status, kBlockStatus);
    if (list == nullptr) return CalcValue(kInvalidValue);
    double sum = 0;
    const int trading = TradingMembers(list, [&](int32_t, const BlockMemberQuote& m) {
        double change = 0;
        // The return value can be ignored: a base of 0 counts as 1 here, and a change that is not
        // finite carries through the sum to Result, which makes it invalid.
        MemberChange(m, true, change);
        return sum += change, true;
    });
    return trading > 0 ? Result(sum / trading) : CalcValue(kInvalidValue);
}

CalcValue BkQZhangDieFuDuRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int* status) {
    const BlockMemberList* list = EnterBlock(args, status, kBlockStatus);
    MemberFigures figures(RoutineDataSource(series, formula));
    if (list == nullptr || !figures.Usable()) return CalcValue(kInvalidValue);
    double weighted = 0, capitals = 0;
    const int trading = TradingMembers(list, [&](int32_t, const BlockMemberQuote& m) {
        figures.Select(m);
        double capital = figures.Capital();
        // A member without capital is not dropped but weighs 1, next to nothing beside real
        // capitals.
        if (IsMissing(capital) || capital == 0) capital = 1;
        double change = 0;
        MemberChange(m, true, change);
        // Capitals of 300 and 100 with changes of 2 and -2 give (600 - 200) / 400 = 1, where the
        // unweighted mean would be 0.
        weighted += capital * change, capitals += capital;
        return true;
    });
    if (trading < 1 || NearZero(capitals)) return CalcValue(kInvalidValue);
    return Result(weighted / capitals);
}

CalcValue BkLingZhangRoutine(CExpression*, FormulaArgs* args, FormulaSeries*, int* status) {
    return Leader(args, status, true);
}

CalcValue BkLingDieRoutine(CExpression*, FormulaArgs* args, FormulaSeries*, int* status) {
    return Leader(args, status, false);
}

CalcValue BlockCalcRoutine(CExpression* formula, FormulaArgs* args, FormulaSeries* series, int*) {
    if (args == nullptr || args->GetCount() < 1 || formula == nullptr) return CalcValue(kInvalidValue);
    CZqDataSource* source = RoutineDataSource(series, formula);
    if (source == nullptr) return CalcValue(kInvalidValue);
    // Either text may be null, which is treated as empty. An empty block name is then replaced by
    // the code of the series' own security, and without that there is no result.
    const char* itemText = ArgumentText(args->GetAt(0));
    const char* blockText = ArgumentText(args->GetAt(1));
    const std::string item = itemText != nullptr ? itemText : "";
    std::string block = blockText != nullptr ? blockText : "";
    const SeriesSecurityContext* context = series != nullptr ? SecurityContextOf(series->context) : nullptr;
    if (block.empty() && context != nullptr) block.assign(context->code, strnlen(context->code, 32));
    if (block.empty()) return CalcValue(kInvalidValue);
    RoutineArgument a(formula, args->GetAt(2), series);
    RoutineArgument b(formula, args->GetAt(3), series);
    RoutineArgument index(formula, args->GetAt(4), series);
    RoutineArgument c(formula, args->GetAt(5), series);
    RoutineArgument d(formula, args->GetAt(6), series);
    RoutineArgument unused(formula, args->GetAt(7), series);
    int32_t from = static_cast<int32_t>(TruncateToInt64(a.Value()));
    int32_t to = static_cast<int32_t>(TruncateToInt64(b.Value()));
    // The bounds held by the security context take precedence over the two arguments, which count
    // only when the series has no context.
    if (context != nullptr) from = context->values[0], to = context->values[1];
    // d is read for the query's further integer, which the record-field query has no use for.
    const int32_t offset = static_cast<int32_t>(TruncateToInt64(c.IsPresent() ? c.Value() : 0));
    // The field values go into the series, and index lends its own series for the call, so it must
    // live until then. Only the number of the returned value is passed on.
    return CalcValue(
        source->ReadStockRecordField(item.c_str(), block.c_str(), from, to, &index.Series(), offset, series).value);
}
