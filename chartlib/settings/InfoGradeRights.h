// What the graded information service told the program about the logged-in user: the rights
// of information columns, items and groups, the user's grade and class. Until the service has
// delivered the rights (the flag is 0), what the maps list is refused; a group the maps do
// not list stays open.
#pragma once
#include <cstdint>
#include "platform/classlib/MapPtrToPtr.h"
#include "platform/classlib/MapStringToPtr.h"
#include "platform/classlib/MapStringToString.h"
#include "platform/classlib/String.h"

class CInfoGradeRights {
public:
    // A right value (0 = refused) and the two texts the service sends with it.
    struct RightRecord {
        int32_t right = 0;
        CString first;
        CString second;
    };

    CInfoGradeRights();
    ~CInfoGradeRights();
    CInfoGradeRights(const CInfoGradeRights&) = delete;
    CInfoGradeRights& operator=(const CInfoGradeRights&) = delete;

    // 0 only when the rights are delivered and the column is listed open; else 1.
    int IsColumnDenied(int columnId) const;
    int IsSameGrade(int number) const { return number == m_gradeNumber ? 1 : 0; }
    // The second number a notice's target may match instead of the grade.
    int32_t GetSecondNumber() const { return m_secondNumber; }
    void SetSecondNumber(int32_t number) { m_secondNumber = number; }
    int HasRights() const { return static_cast<int8_t>(m_rightsFlag); }
    int IsActive() const { return HasRights(); }
    // What the graded service sets at login: the grade now served, the star and browse-report
    // switches and the user text (a folder name of the read marks).
    int32_t GetCurrentGrade() const { return m_currentGrade; }
    void SetCurrentGrade(int32_t grade) { m_currentGrade = grade; }
    int GetStarSwitch() const { return m_starSwitch; }
    void SetStarSwitch(int on) { m_starSwitch = on; }
    int GetBrowseReportSwitch() const { return m_browseReport; }
    void SetBrowseReportSwitch(int on) { m_browseReport = on; }
    const CString& GetUserText() const { return m_userText; }
    void SetUserText(const char* text) { m_userText = text; }
    // The user's class: the top four bits of the class word.
    uint32_t GetClassBits() const { return ClassWord() & 0xF0000000u; }
    // 1 while the rights are not delivered, for a name not listed, or listed refused.
    int IsNameDenied(const char* name) const;
    // The listed group's right (0 while the rights are not delivered); 1 for a group not listed.
    int GetGroupRight(const char* group) const;
    // For a listed group: the item's right once the rights are delivered (0 for an item not
    // listed), 0 before; 1 for a group not listed.
    int GetItemRight(const char* group, const char* item) const;
    // The entries of a column (group) and of an item (name), or null: their first text is the
    // information tree's tip.
    const RightRecord* FindColumnEntry(const char* name) const { return Find(m_groups, name); }
    const RightRecord* FindItemEntry(const char* name) const { return Find(m_names, name); }
    // Deletes every right and empties the maps and the user's fields; the rights count as not
    // delivered again.
    void Clear();

    // The user of the information service (read at login; the graded dialogs send them).
    int32_t GetDepartmentNumber() const { return m_department; }
    void SetDepartmentNumber(int32_t number) { m_department = number; }
    int32_t GetUserNumber() const { return m_userNumber; }
    const CString& GetUserNumberText() const { return m_userNumberText; }
    void SetUserNumber(int32_t number, const char* text) { m_userNumber = number; m_userNumberText = text; }
    const CString& GetRankNumberText() const { return m_rankNumber; }
    void SetRankNumberText(const char* text) { m_rankNumber = text; }
    const CString& GetUserName() const { return m_userName; }
    void SetUserName(const char* name) { m_userName = name; }
    const CString& GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const char* name) { m_displayName = name; }
    const CString& GetGradeName() const { return m_gradeName; }
    void SetGradeName(const char* name) { m_gradeName = name; }
    int GetInfoTipSwitch() const { return m_infoTip; }
    void SetInfoTipSwitch(int on) { m_infoTip = on; }
    // 1 allowed, -1 not yet known.
    int GetDailyAssetSwitch() const { return m_dailyAsset; }
    void SetDailyAssetSwitch(int value) { m_dailyAsset = value; }
    int GetMemberSwitch() const { return m_member; }
    void SetMemberSwitch(int value) { m_member = value; }
    // The grade's name, CR LF, its rank number.
    const CString& GetHighestGrade() const { return m_highestGrade; }
    void SetHighestGrade(const char* text) { m_highestGrade = text; }
    const CString& GetReportServer() const { return m_reportServer; }
    void SetReportServer(const char* address) { m_reportServer = address; }
    // The report counts of the research/announcement search and of a selection's search, and
    // their stock limits (0 = none).
    int32_t GetReportCount() const { return m_reportCount; }
    int32_t GetSelectionReportCount() const { return m_selectionReportCount; }
    int32_t GetReportStockLimit() const { return m_reportStockLimit; }
    int32_t GetSelectionStockLimit() const { return m_selectionStockLimit; }
    void SetReportCounts(int32_t count, int32_t selectionCount, int32_t limit, int32_t selectionLimit);
    // The rights word (the class word); its top four bits allow maintenance.
    uint32_t GetRightsWord() const { return ClassWord(); }
    uint32_t HasMaintainRights() const { return ClassWord() & 0xF0000000u; }
    int IsItemDenied(int columnId) const { return IsColumnDenied(columnId); }
    // 1 when notices are off as a whole, the column is not in the notice map or its flag is 0.
    int IsAutoPromptDisabled(const char* column) const { return m_promptsOn == 0 ? 1 : IsNameDenied(column); }
    void SetAutoPromptsOn(int on) { m_promptsOn = on; }

    // Filled by the graded information service.
    void SetNameRight(const char* name, int32_t right, const char* first = "", const char* second = "");
    void SetGroupRight(const char* group, int32_t right, const char* first = "", const char* second = "");
    void SetColumnRight(int columnId, int32_t right);
    void SetRightsFlag(int8_t flag) { m_rightsFlag = static_cast<uint8_t>(flag); }
    void SetGradeNumber(int32_t number) { m_gradeNumber = number; }
    void SetClassWord(uint32_t word) { m_block[2] = word; }
    CMapStringToString& TextPairs() { return m_textPairs; }

private:
    uint32_t ClassWord() const { return m_block[2]; }
    static const RightRecord* Find(const CMapStringToPtr& map, const char* key);
    static void Store(CMapStringToPtr& map, const char* key, int32_t right, const char* first, const char* second);
    static void DeleteRecords(CMapStringToPtr& map);

    uint32_t m_block[19] = {};        // the service's 76-byte block; word 2 is the class word
    uint8_t m_rightsFlag = 0;
    CMapStringToPtr m_names{10};      // item name -> RightRecord*, owned
    CMapPtrToPtr m_columns{10};       // column id -> right value
    CMapStringToPtr m_groups{10};     // group name -> RightRecord*, owned
    int32_t m_gradeNumber = 0;
    int32_t m_secondNumber = 0;
    CMapStringToString m_textPairs{10};
    int32_t m_currentGrade = 0;
    int m_starSwitch = 0;
    int m_browseReport = 0;
    CString m_userText;
    int32_t m_department = 0;
    int32_t m_userNumber = 0;
    CString m_userNumberText;
    CString m_rankNumber;
    CString m_userName;
    CString m_displayName;
    CString m_gradeName;
    int m_infoTip = 0;
    int m_dailyAsset = -1;
    int m_member = -1;
    CString m_highestGrade;
    CString m_reportServer;
    int32_t m_reportCount = 0;
    int32_t m_selectionReportCount = 0;
    int32_t m_reportStockLimit = 0;
    int32_t m_selectionStockLimit = 0;
    int m_promptsOn = 1;
};

// The program's one instance.
CInfoGradeRights& GetInfoGradeRights();
