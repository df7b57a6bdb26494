// Entry 7 of the shared formula objects: the column and field names of four column groups,
// built once by the page frame, which owns them, before the formula library asks.
#pragma once

class FieldNameMap;

// The groups the formula library reads.
inline constexpr const char* kFieldNameGroups[] = {"联动分析", "股本数据", "财务数据", "股票行情字段"};

// Fills the map from the column dictionary once and enters it as entry 7 of the whole
// 11-entry array; the map, null before.
const FieldNameMap* InstallFieldNameMap();
