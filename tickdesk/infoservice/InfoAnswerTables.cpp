/*
 * Defines the graded service's answer tables from data alone: a function number, a field list and
 * a default request for each class. The constructor passes the number and the list to
 * CInfoTextTable, and the BuildDefaultRequest override lets code holding only the base class ask
 * for the matching request. A new table needs its class line in the header and one
 * ZQ_INFO_TABLE_BODY line here.
 */
#include "tickdesk/infoservice/InfoAnswerTables.h"
#include "tickdesk/infoservice/TextTableRequests.h"

// An answer must carry these fields, so odd spellings such as l_registe_date have to stay as they
// are. In all these lists the array size is written out and must agree with the header: too many
// names do not compile, while too few leave null pointers at the end. The lists are constant data,
// ready before the constructor of a global table could run.
const char* const OperatorFields[10] = {"vc_operator_no", "vc_operator_name", "l_depart_no",    "c_operator_kind",
                                        "c_status",       "l_registe_date",   "l_cancel_date",  "vc_passwords",
                                        "l_login_times",  "l_modipwd_date"};
const char* const ServiceItemFields[9] = {"l_service_no",       "vc_service_site", "vc_service_name",
                                          "vc_service_type",    "vc_service_content", "vc_send_time",
                                          "vc_sources",         "vc_link",         "l_color"};
// Three of these fields also stand in the 20003 list, but vc_passwords is left out here.
const char* const OperatorLoginFields[4] = {"l_depart_no", "vc_operator_no", "vc_operator_name", "c_status"};
const char* const DepartmentFields[10] = {"l_company_no",   "l_depart_no", "vc_branch_no", "vc_region_no",
                                          "vc_depart_name", "vc_manager",  "vc_address",   "vc_tel_no",
                                          "vc_summary",     "l_realcellindex"};
const char* const OperatorServiceFields[5] = {"c_func_type", "vc_operator_no", "l_service_no", "vc_operator_name",
                                              "vc_service_name"};
// These two fields carry an outcome, a number with its text, rather than rows of data.
const char* const ReadingReportResultFields[2] = {"error_no", "error_info"};

// The request argument becomes the body of BuildDefaultRequest, so it is evaluated anew at each
// call and not when the table is constructed. Its commas are harmless to the preprocessor because
// they stand inside the builder's parentheses.
#define ZQ_INFO_TABLE_BODY(Name, function, fields, request)                              \
    Name::Name() : CInfoTextTable(function, FieldListOf(fields)) {}                      \
    std::string Name::BuildDefaultRequest() const { return request; }

// The number and the field list belong together, as 20003 does with OperatorFields, and must be
// changed as a pair. Where a request takes no kDefaultDepartment, as for 20018 or 20056, its
// arguments are just zeros and empty strings.
ZQ_INFO_TABLE_BODY(COperatorTable, 20003, OperatorFields,
                   BuildOperatorRequest("", kDefaultDepartment, '0', "", "", 'a', "", 0))
ZQ_INFO_TABLE_BODY(CGradeRankTable, 20012, RankInfoFields, BuildRankRequest(kDefaultDepartment, 0, '0', 3, "", 0))
ZQ_INFO_TABLE_BODY(CServiceItemTable, 20018, ServiceItemFields, BuildServiceItemRequest(0, "", 0))
ZQ_INFO_TABLE_BODY(COperatorLoginTable, 20020, OperatorLoginFields, BuildOperatorLoginRequest(kDefaultDepartment, "", ""))
ZQ_INFO_TABLE_BODY(CDepartmentTable, 20027, DepartmentFields,
                   BuildDepartmentRequest(1, kDefaultDepartment, "", "", "", 0))
ZQ_INFO_TABLE_BODY(CGradeApplyAnswer, 20030, GradeApplyResultFields,
                   BuildGradeApplyRequest(kDefaultDepartment, "", '0', "0", '3', "0", "0", '1', '1', 1))
ZQ_INFO_TABLE_BODY(CRankServiceTable, 20037, RankServiceFields,
                   BuildRankServiceRequest(kDefaultDepartment, 0, 0, 0, "", 0))
ZQ_INFO_TABLE_BODY(CServiceColumnTable, 20054, InfoColumnFields, BuildServiceColumnRequest(kDefaultDepartment, "", 0))
ZQ_INFO_TABLE_BODY(CUserGradeInfoTable, 20056, UserInfoFields, BuildUserGradeRequest(""))
ZQ_INFO_TABLE_BODY(COperatorServiceTable, 20061, OperatorServiceFields, BuildOperatorServiceRequest(0, "", 0, "", 0))
ZQ_INFO_TABLE_BODY(CReadingReportAnswer, 20096, ReadingReportResultFields, BuildReadingReportRequest(0, "", 0, ""))
ZQ_INFO_TABLE_BODY(CFeedbackAnswer, 20098, FeedbackResultFields,
                   BuildFeedbackRequest(kDefaultDepartment, "", 0, "", "", "", 1))
ZQ_INFO_TABLE_BODY(CReservationAnswer, 20100, ReservationResultFields,
                   BuildReservationRequest(kDefaultDepartment, "", 0, "", "", "", 1))
ZQ_INFO_TABLE_BODY(CReservationListTable, 20105, ReservationListFields, BuildReservationListRequest(0))
ZQ_INFO_TABLE_BODY(CApplicableGradeTable, 20111, ApplicableRankFields,
                   BuildApplicableGradeRequest(kDefaultDepartment, "", 0.0f))
