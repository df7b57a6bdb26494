// Where the login settings keep the information service's user: section "InfoServiceUser"
// of Setting\Peltomark.ini. The program reads it, the loopback server's client folder writes
// a demo user there.
#pragma once

constexpr char kInfoServiceUserSection[] = "InfoServiceUser";
constexpr char kInfoServiceUserNumberKey[] = "UserNo";
// The user number goes into the service's text tables: at most this many characters.
constexpr int kInfoServiceUserNumberMax = 64;
// The rest of the user's record in that section (empty or 0 when missing).
constexpr char kInfoServiceDepartmentKey[] = "DepartNo";
constexpr char kInfoServiceUserNameKey[] = "UserName";
constexpr char kInfoServiceDisplayNameKey[] = "DisplayName";
constexpr char kInfoServiceRankNoKey[] = "RankNo";
constexpr char kInfoServiceGradeNameKey[] = "GradeName";
// The report web service: its base address ("http://host:port", no trailing slash), the
// report counts of a search and of a selection's search, and their stock limits (0: none).
constexpr char kInfoServiceReportServerKey[] = "ReportServer";
constexpr char kInfoServiceReportCountKey[] = "ReportCount";
constexpr char kInfoServiceSearchCountKey[] = "SearchReportCount";
constexpr char kInfoServiceReportLimitKey[] = "ReportStockLimit";
constexpr char kInfoServiceSearchLimitKey[] = "SearchStockLimit";
