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

const InfoAnswerFunction InfoAnswerFunctions[kInfoAnswerFunctionCount] = {
    {20012, "6,1,l_depart_no,l_rank_no,c_index_type,l_rank_type,vc_audit_no,vc_audit_depart,%d,%d,%c,%d,%s,%d,",
     FieldListOf(RankInfoFields), "CZiXunUserGrade"},
    {20037, "6,1,l_depart_no,l_rank_no,l_service_no,l_title,vc_audit_no,vc_audit_depart,%d,%d,%d,%d,%s,%d,",
     FieldListOf(RankServiceFields), "CZiXunUserGrade"},
    {20056, "1,1,vc_user_no,%s,", FieldListOf(UserInfoFields), "CZiXunUserGrade"},
    {20030,
     "10,1,l_depart_no,vc_user_no,c_fee_type,en_rank_fee,c_application_type,vc_origin_rank,vc_rank_no,c_state,"
     "c_service_type,l_action_in,%d,%s,%c,%s,%c,%s,%s,%c,%c,%d,",
     FieldListOf(GradeApplyResultFields), "CZiXunUserGrade"},
    {20111, "3,1,l_depart_no,vc_user_no,en_index,%d,%s,%f,", FieldListOf(ApplicableRankFields), "CZiXunUserGrade"},
    {20054, "3,1,l_depart_no,vc_user_no,l_crc_zx,%d,%s,%d,", FieldListOf(InfoColumnFields), "CDlgWQZiXunInfo"},
    {20098,
     "7,1,l_depart_no,vc_user_no,l_service_no,vc_advice,vc_tel_no,vc_e_mail,l_action_in,%d,%s,%d,%s,%s,%s,%d,",
     FieldListOf(FeedbackResultFields), "CDlgWQZiXunInfo"},
    {20100,
     "7,1,l_depart_no,vc_user_no,l_reservation_no,vc_tel_no,vc_e_mail,vc_comments,l_action_in,%d,%s,%d,%s,%s,%s,%d,",
     FieldListOf(ReservationResultFields), "CDlgWQZiXunInfo"},
    {20105, "1,1,l_reservation_no,%d,", FieldListOf(ReservationListFields), "CDlgWQZiXunInfo"},
};

const InfoAnswerFunction* FindInfoAnswerFunction(unsigned short function)
{
    for (const InfoAnswerFunction& row : InfoAnswerFunctions)
        if (row.function == function)
            return &row;
    return nullptr;
}
