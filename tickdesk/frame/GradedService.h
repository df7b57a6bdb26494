// The graded information service's program-wide state: the user's grade prefix (empty while
// the user has no grade) and the tables of the user's columns that the last reply built.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include "platform/classlib/String.h"

struct GradedServiceRecord {
    int32_t number = 0;
    CString text;
    int32_t reservation = 0;
    CString link;
};

struct GradedServiceTables {
    std::map<std::string, GradedServiceRecord> itemsByName;
    std::map<int32_t, int32_t> titlesByNumber;
    std::map<std::string, std::string> namesByNumber;
    std::map<std::string, GradedServiceRecord> orderByName;
    void Clear()
    {
        itemsByName.clear();
        titlesByNumber.clear();
        namesByNumber.clear();
        orderByName.clear();
    }
};

GradedServiceTables& GetGradedServiceTables();
CString GetGradePrefix();
void SetGradePrefix(const CString& prefix);
// The left page's file name (grade prefix and "leftinfo.htm"); empty when the prefix does not
// make a plain file name.
CString GetLeftPageFileName();

// The information service's user number of the login settings (the information side sets
// where it comes from); empty before.
using InfoServiceUserSource = CString (*)();
void SetInfoServiceUserSource(InfoServiceUserSource source);
CString GetInfoServiceUserNumber();
