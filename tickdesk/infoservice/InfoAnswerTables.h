// The answer tables of the graded service, one kind per function: each names its function,
// the fields its answer must carry and its request with the defaults. A small family of one
// shape, kept together.
#pragma once
#include "tickdesk/infoservice/InfoTextTable.h"

#define ZQ_INFO_ANSWER_TABLE(Name)                           \
    class Name : public CInfoTextTable {                     \
    public:                                                  \
        Name();                                              \
        std::string BuildDefaultRequest() const override;    \
    }

ZQ_INFO_ANSWER_TABLE(COperatorTable);          // 20003
ZQ_INFO_ANSWER_TABLE(CGradeRankTable);         // 20012
ZQ_INFO_ANSWER_TABLE(CServiceItemTable);       // 20018
ZQ_INFO_ANSWER_TABLE(COperatorLoginTable);     // 20020 (its rows hold no password the program shows)
ZQ_INFO_ANSWER_TABLE(CDepartmentTable);        // 20027
ZQ_INFO_ANSWER_TABLE(CGradeApplyAnswer);       // 20030
ZQ_INFO_ANSWER_TABLE(CRankServiceTable);       // 20037
ZQ_INFO_ANSWER_TABLE(CServiceColumnTable);     // 20054
ZQ_INFO_ANSWER_TABLE(CUserGradeInfoTable);     // 20056
ZQ_INFO_ANSWER_TABLE(COperatorServiceTable);   // 20061
ZQ_INFO_ANSWER_TABLE(CReadingReportAnswer);    // 20096
ZQ_INFO_ANSWER_TABLE(CFeedbackAnswer);         // 20098
ZQ_INFO_ANSWER_TABLE(CReservationAnswer);      // 20100
ZQ_INFO_ANSWER_TABLE(CReservationListTable);   // 20105
ZQ_INFO_ANSWER_TABLE(CApplicableGradeTable);   // 20111

#undef ZQ_INFO_ANSWER_TABLE

// The fields of the answers whose lists only this folder uses.
extern const char* const OperatorFields[10];         // 20003
extern const char* const ServiceItemFields[9];       // 20018
extern const char* const OperatorLoginFields[4];     // 20020
extern const char* const DepartmentFields[10];       // 20027
extern const char* const OperatorServiceFields[5];   // 20061
extern const char* const ReadingReportResultFields[2];  // 20096
