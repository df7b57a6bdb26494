// The field lists of the graded information service's answers, one per function number: the
// names an answer table expects, in the order by which its owner asks for a column. Fixed
// program-wide data; an answer table copies its list when it is made.
#pragma once
#include <cstddef>

struct InfoAnswerFieldList {
    const char* const* names;
    size_t count;
};

extern const char* const RankInfoFields[15];          // 20012
extern const char* const RankServiceFields[10];       // 20037
extern const char* const UserInfoFields[16];          // 20056
extern const char* const GradeApplyResultFields[2];   // 20030
extern const char* const ApplicableRankFields[2];     // 20111
extern const char* const InfoColumnFields[8];         // 20054
extern const char* const FeedbackResultFields[2];     // 20098
extern const char* const ReservationResultFields[2];  // 20100
extern const char* const ReservationListFields[3];    // 20105

template <size_t N>
constexpr InfoAnswerFieldList FieldListOf(const char* const (&names)[N])
{
    return InfoAnswerFieldList{names, N};
}

// One function of the graded service: its number, the request's format (data only: the
// requests are built field by field, each value cleaned first), its answer's field list and
// the window that owns the answer table.
struct InfoAnswerFunction {
    unsigned short function;
    const char* requestFormat;
    InfoAnswerFieldList fields;
    const char* owner;
};

constexpr size_t kInfoAnswerFunctionCount = 9;
extern const InfoAnswerFunction InfoAnswerFunctions[kInfoAnswerFunctionCount];
// The row of the function number, or null.
const InfoAnswerFunction* FindInfoAnswerFunction(unsigned short function);
