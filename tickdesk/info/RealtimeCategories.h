// Which categories of the real-time commentary ("实时解盘") the user reads: the profile's
// "UserData" switch "RealtimeInfoOpen" and its ";"-separated list "实时解盘" of hidden ids.
#pragma once

// 0 when the switch is off (unless ignoreSwitch) or the id is listed as hidden; else 1.
int IsCategoryShown(int id, bool ignoreSwitch);

constexpr char kRealtimeUserSection[] = "UserData";
constexpr char kRealtimeOpenKey[] = "RealtimeInfoOpen";
constexpr char kRealtimeHiddenKey[] = "实时解盘";
