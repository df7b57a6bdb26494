// The request texts of the graded information service, one builder per function: the
// column count, the row count 1, the column names and one value per column, each field ended
// by the separator 0x01. Free text has a comma or 0x01 replaced by a blank; an identifier
// holding one gives an empty text, which no record is built from, so nothing is sent.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t kDefaultDepartment = 10000;

std::string BuildOperatorRequest(const char* operatorNo, int32_t departNo, char operatorKind, const char* registeBegin,
                                 const char* registeEnd, char status, const char* auditNo, int32_t auditDepart);
std::string BuildRankRequest(int32_t departNo, int32_t rankNo, char indexType, int32_t rankType, const char* auditNo,
                             int32_t auditDepart);
std::string BuildServiceItemRequest(int32_t serviceNo, const char* auditNo, int32_t auditDepart);
// Carries a password: the text is never logged or stored.
std::string BuildOperatorLoginRequest(int32_t departNo, const char* operatorNo, const char* password);
std::string BuildDepartmentRequest(int32_t companyNo, int32_t departNo, const char* branchNo, const char* regionNo,
                                   const char* auditNo, int32_t auditDepart);
std::string BuildGradeApplyRequest(int32_t departNo, const char* userNo, char feeType, const char* rankFee,
                                   char applicationType, const char* originRank, const char* rankNo, char state,
                                   char serviceType, int32_t actionIn);
std::string BuildRankServiceRequest(int32_t departNo, int32_t rankNo, int32_t serviceNo, int32_t title,
                                    const char* auditNo, int32_t auditDepart);
std::string BuildServiceColumnRequest(int32_t departNo, const char* userNo, int32_t crc);
std::string BuildUserGradeRequest(const char* userNo);
// c_func_type goes as a decimal number.
std::string BuildOperatorServiceRequest(int32_t funcType, const char* operatorNo, int32_t serviceNo,
                                        const char* auditNo, int32_t auditDepart);
std::string BuildReadingReportRequest(int32_t indexNo, const char* sendDate, int32_t serviceNo, const char* title);
std::string BuildFeedbackRequest(int32_t departNo, const char* userNo, int32_t serviceNo, const char* advice,
                                 const char* telephone, const char* email, int32_t actionIn);
std::string BuildReservationRequest(int32_t departNo, const char* userNo, int32_t reservationNo, const char* telephone,
                                    const char* email, const char* comments, int32_t actionIn);
std::string BuildReservationListRequest(int32_t reservationNo);
std::string BuildApplicableGradeRequest(int32_t departNo, const char* userNo, float index);

// Every comma of the text becomes 0x01, character by character in code page 936.
std::string CommasToSeparators(const std::string& text);
