// Setting\Union.exp: the saved combination conditions, a plain archive of the export header
// (tag "组合条件"), the number of entries and per entry a presence byte and the condition.
#pragma once
#include <memory>
#include <vector>
#include "platform/classlib/String.h"

class CFormulaTree;
class CPtrArray;
class UnionCondition;

inline constexpr char kUnionFileTag[] = "组合条件";
inline constexpr char kUnionFileName[] = "Union.exp";
// The tree image of a loaded condition.
inline constexpr int kUnionConditionImage = 9;

// The default file (folder id 4), or the given name.
CString GetUnionFilePath(const char* fileName = nullptr);

// The file's bytes for the entries (null: an empty entry).
std::vector<unsigned char> BuildUnionFileBytes(const std::vector<const UnionCondition*>& entries);
// Written aside in the target's folder and moved over it once complete: a failed write leaves
// the old file and is written to the run log. True when the file was replaced.
bool WriteUnionFile(const char* path, const std::vector<const UnionCondition*>& entries);
// The conditions of the bytes, in file order (empty entries skipped). Another version gives
// nothing; a damaged or cut file gives what was read before the damage. False for a file
// that is not a current Union.exp.
bool ParseUnionFileBytes(const unsigned char* data, size_t size, std::vector<std::unique_ptr<UnionCondition>>& out);
bool ReadUnionFile(const char* path, std::vector<std::unique_ptr<UnionCondition>>& out);

// From a tree: every child of its root "组合条件" (its item data the condition, or none). A
// tree without that root saves nothing and the file keeps its content. 1 when written.
int SaveUnionFile(CFormulaTree* tree, const char* fileName = nullptr);
// From a saved list of UnionCondition*.
int SaveUnionFile(const CPtrArray& saved, const char* fileName = nullptr);
// Into a tree: under its root "组合条件" (image 9, item data the condition, owned by the
// tree's holder), each also appended to the list when one is given. The number loaded.
int LoadUnionFile(CFormulaTree* tree, const char* fileName = nullptr, CPtrArray* alsoInto = nullptr);
// Appended to a saved list (the list owns them).
int LoadUnionFile(CPtrArray& saved, const char* fileName = nullptr);
