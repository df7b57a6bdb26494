/*
 * Turns the arguments of each request into one flat text table: the counts, the column names, then
 * a single row of values. The public builders only pair a list of columns with a list of typed
 * values and hand both to Build. Build checks and formats the values, puts a comma after each
 * field and lets CommasToSeparators turn the commas into 0x01 at the end. An empty result is the
 * sign of a value that could not be put into the table.
 */
#include "tickdesk/infoservice/TextTableRequests.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

constexpr UINT kTextCodePage = 936;
constexpr char kSeparator = 0x01;

// Columns whose values are the user's own words: a separator in them becomes a blank.
constexpr const char* kFreeTextColumns[] = {"vc_advice", "vc_comments", "vc_zx_title",
                                            "vc_tel_no", "vc_e_mail",   "en_rank_fee"};

// A tagged value: kind says which field counts. The helpers below fill the fields by position, so
// reordering them here would put values in the wrong place. text is borrowed and has to outlive
// the call to Build.
struct Value {
    enum Kind { kInt, kText, kChar, kReal } kind;
    int32_t number = 0;
    const char* text = nullptr;
    char character = 0;
    float real = 0;
};

Value D(int32_t v) { return Value{Value::kInt, v}; }
// A null pointer becomes an empty field, not a failed request.
Value S(const char* v) { return Value{Value::kText, 0, v != nullptr ? v : ""}; }
Value C(char v) { return Value{Value::kChar, 0, nullptr, v}; }
Value F(float v) { return Value{Value::kReal, 0, nullptr, 0, v}; }

bool IsFreeText(const char* column)
{
    // Names are compared whole and with case. A new column for the user's own words has to be
    // added to the list, or a comma in its value empties the whole request.
    for (const char* name : kFreeTextColumns)
        if (std::strcmp(name, column) == 0)
            return true;
    return false;
}

// A comma counts as well as 0x01, because Build ends its fields with commas until
// CommasToSeparators runs.
bool IsSeparatorByte(char c) { return c == ',' || c == kSeparator; }

// The value as it goes into the table, or false when an identifier would split the table.
bool CleanText(const char* column, const char* text, std::string& out)
{
    const bool freeText = IsFreeText(column);
    const size_t length = std::strlen(text);
    out.clear();
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        // A lead byte and the byte after it form one character in code page 936. They are copied
        // as a pair, so the second is not tested on its own.
        if (::IsDBCSLeadByteEx(kTextCodePage, static_cast<BYTE>(c)) && i + 1 < length) {
            out += c;
            out += text[++i];
            continue;
        }
        if (IsSeparatorByte(c)) {
            // In vc_advice the text "a,b" becomes "a b"; in vc_user_no the same text makes the
            // function return false.
            if (!freeText)
                return false;
            out += ' ';
            continue;
        }
        out += c;
    }
    return true;
}

std::string Build(std::initializer_list<const char*> columns, std::initializer_list<Value> values)
{
    // The column vc_user_no with the value 1001 gives "1,1,vc_user_no,1001," before the commas are
    // replaced.
    std::string text = std::to_string(columns.size()) + ",1,";
    for (const char* column : columns)
        text += std::string(column) + ",";
    // Names and values are walked in step, so both lists must have the same length and order. A
    // further value would move this iterator past the last name.
    auto column = columns.begin();
    for (const Value& value : values) {
        std::string piece;
        char buffer[64];
        switch (value.kind) {
        case Value::kInt: piece = std::to_string(value.number); break;
        case Value::kText:
            if (!CleanText(*column, value.text, piece))
                return std::string();
            break;
        case Value::kChar:
            // A zero character would put a null byte into the text, so it empties the request just
            // as a separator does.
            if (value.character == 0 || IsSeparatorByte(value.character))
                return std::string();
            piece.assign(1, value.character);
            break;
        case Value::kReal:
            // Writes six decimals, so -1.0f becomes "-1.000000". The largest float has 39 digits
            // before the point, which still fits the 64 bytes.
            std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value.real));
            piece = buffer;
            break;
        }
        text += piece + ",";
        ++column;
    }
    return CommasToSeparators(text);
}

}  // namespace

std::string CommasToSeparators(const std::string& text)
{
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        // Steps over both bytes of a double-byte character, by the same rule as CleanText.
        if (::IsDBCSLeadByteEx(kTextCodePage, static_cast<BYTE>(out[i])) && i + 1 < out.size()) {
            ++i;
            continue;
        }
        if (out[i] == ',')
            out[i] = kSeparator;
    }
    return out;
}

// The two dates go as text but are not free-text columns, so a comma in either empties the
// request. operatorKind and status must be nonzero characters.
std::string BuildOperatorRequest(const char* operatorNo, int32_t departNo, char operatorKind, const char* registeBegin,
                                 const char* registeEnd, char status, const char* auditNo, int32_t auditDepart)
{
    return Build({"vc_operator_no", "l_depart_no", "c_operator_kind", "l_registe_date_begin", "l_registe_date_end",
                  "c_status", "vc_audit_no", "vc_audit_depart"},
                 {S(operatorNo), D(departNo), C(operatorKind), S(registeBegin), S(registeEnd), C(status), S(auditNo),
                  D(auditDepart)});
}

// indexType is a character such as '0', not a number: a plain 0 empties the request.
std::string BuildRankRequest(int32_t departNo, int32_t rankNo, char indexType, int32_t rankType, const char* auditNo,
                             int32_t auditDepart)
{
    return Build({"l_depart_no", "l_rank_no", "c_index_type", "l_rank_type", "vc_audit_no", "vc_audit_depart"},
                 {D(departNo), D(rankNo), C(indexType), D(rankType), S(auditNo), D(auditDepart)});
}

std::string BuildServiceItemRequest(int32_t serviceNo, const char* auditNo, int32_t auditDepart)
{
    return Build({"l_service_no", "vc_audit_no", "vc_audit_depart"}, {D(serviceNo), S(auditNo), D(auditDepart)});
}

// vc_passwords is not a free-text column: a password holding a comma or 0x01 gives an empty text
// instead of an altered password.
std::string BuildOperatorLoginRequest(int32_t departNo, const char* operatorNo, const char* password)
{
    return Build({"l_depart_no", "vc_operator_no", "vc_passwords"}, {D(departNo), S(operatorNo), S(password)});
}

std::string BuildDepartmentRequest(int32_t companyNo, int32_t departNo, const char* branchNo, const char* regionNo,
                                   const char* auditNo, int32_t auditDepart)
{
    return Build({"l_company_no", "l_depart_no", "vc_branch_no", "vc_region_no", "vc_audit_no", "vc_audit_depart"},
                 {D(companyNo), D(departNo), S(branchNo), S(regionNo), S(auditNo), D(auditDepart)});
}

// rankFee counts as free text, so "1,200" goes out as "1 200". The four character arguments must
// be nonzero and no separator, or the text is empty.
std::string BuildGradeApplyRequest(int32_t departNo, const char* userNo, char feeType, const char* rankFee,
                                   char applicationType, const char* originRank, const char* rankNo, char state,
                                   char serviceType, int32_t actionIn)
{
    return Build({"l_depart_no", "vc_user_no", "c_fee_type", "en_rank_fee", "c_application_type", "vc_origin_rank",
                  "vc_rank_no", "c_state", "c_service_type", "l_action_in"},
                 {D(departNo), S(userNo), C(feeType), S(rankFee), C(applicationType), S(originRank), S(rankNo),
                  C(state), C(serviceType), D(actionIn)});
}

std::string BuildRankServiceRequest(int32_t departNo, int32_t rankNo, int32_t serviceNo, int32_t title,
                                    const char* auditNo, int32_t auditDepart)
{
    return Build({"l_depart_no", "l_rank_no", "l_service_no", "l_title", "vc_audit_no", "vc_audit_depart"},
                 {D(departNo), D(rankNo), D(serviceNo), D(title), S(auditNo), D(auditDepart)});
}

std::string BuildServiceColumnRequest(int32_t departNo, const char* userNo, int32_t crc)
{
    return Build({"l_depart_no", "vc_user_no", "l_crc_zx"}, {D(departNo), S(userNo), D(crc)});
}

std::string BuildUserGradeRequest(const char* userNo) { return Build({"vc_user_no"}, {S(userNo)}); }

std::string BuildOperatorServiceRequest(int32_t funcType, const char* operatorNo, int32_t serviceNo,
                                        const char* auditNo, int32_t auditDepart)
{
    return Build({"c_func_type", "vc_operator_no", "l_service_no", "vc_audit_no", "vc_audit_depart"},
                 {D(funcType), S(operatorNo), D(serviceNo), S(auditNo), D(auditDepart)});
}

// Of the two text arguments only title is free text; a separator in sendDate empties the request.
std::string BuildReadingReportRequest(int32_t indexNo, const char* sendDate, int32_t serviceNo, const char* title)
{
    return Build({"l_index_no", "l_send_date", "l_service_no", "vc_zx_title"},
                 {D(indexNo), S(sendDate), D(serviceNo), S(title)});
}

// Commas in advice, telephone and email become blanks; one in userNo empties the request.
std::string BuildFeedbackRequest(int32_t departNo, const char* userNo, int32_t serviceNo, const char* advice,
                                 const char* telephone, const char* email, int32_t actionIn)
{
    return Build({"l_depart_no", "vc_user_no", "l_service_no", "vc_advice", "vc_tel_no", "vc_e_mail", "l_action_in"},
                 {D(departNo), S(userNo), D(serviceNo), S(advice), S(telephone), S(email), D(actionIn)});
}

// Here telephone, email and comments are the free-text fields, and userNo is again the one that
// must hold no separator.
std::string BuildReservationRequest(int32_t departNo, const char* userNo, int32_t reservationNo, const char* telephone,
                                    const char* email, const char* comments, int32_t actionIn)
{
    return Build({"l_depart_no", "vc_user_no", "l_reservation_no", "vc_tel_no", "vc_e_mail", "vc_comments",
                  "l_action_in"},
                 {D(departNo), S(userNo), D(reservationNo), S(telephone), S(email), S(comments), D(actionIn)});
}

std::string BuildReservationListRequest(int32_t reservationNo)
{
    return Build({"l_reservation_no"}, {D(reservationNo)});
}

// index is written with six decimals, for example 12.5 as "12.500000".
std::string BuildApplicableGradeRequest(int32_t departNo, const char* userNo, float index)
{
    return Build({"l_depart_no", "vc_user_no", "en_index"}, {D(departNo), S(userNo), F(index)});
}
