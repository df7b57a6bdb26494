#include "tickdesk/globals/InfoAnswerFields.h"

// The service's own spellings ("l_falg", "l_zb_appliction", "en_commision") are part of the
// protocol.
const char* const RankInfoFields[15] = {"l_depart_no",  "l_rank_no",    "c_index_type", "l_rank_type",
                                        "vc_rank_name", "en_index_max", "en_index_min", "en_rank_fee",
                                        "en_rank_fee1", "en_rank_fee2", "en_rank_fee3", "l_rank_ts",
                                        "vc_agreement", "en_commision", "l_level"};
const char* const RankServiceFields[10] = {"l_depart_no",  "l_rank_no",       "vc_rank_name", "l_service_no",
                                           "l_title",      "vc_service_name", "vc_kind_link", "vc_service_site",
                                           "vc_service_type", "vc_service_content"};
const char* const UserInfoFields[16] = {"l_depart_no",    "vc_user_no",      "vc_user_name",     "vc_depart_name",
                                        "l_open_star",    "l_date_zx",       "l_hq_depart",      "l_getzx_count",
                                        "l_getzx_date",   "vc_remind_info",  "l_pass",           "l_falg",
                                        "l_zb_appliction", "l_vip_appliction", "vc_rank_no",     "vc_applicate_rank"};
const char* const GradeApplyResultFields[2] = {"error_no", "error_info"};
const char* const ApplicableRankFields[2] = {"vc_answer", "vc_applicate_rank"};
const char* const InfoColumnFields[8] = {"l_service_no",       "vc_service_site", "vc_service_name", "vc_service_type",
                                         "vc_service_content", "l_color",         "l_crc_zx",        "l_title"};
const char* const FeedbackResultFields[2] = {"error_no", "error_info"};
const char* const ReservationResultFields[2] = {"error_no", "error_info"};
const char* const ReservationListFields[3] = {"l_reservation_no", "vc_reservation_name", "vc_comments"};
