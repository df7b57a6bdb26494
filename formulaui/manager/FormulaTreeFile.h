// Formula tree files (Setting\<tree name>.exp) and export files (*.EXP, *.FNC, *.DTA, one format):
// an archive of an ExportFileHeader and FormulaTreeNode records in tree order, on disk wrapped in
// the compressed container (or, when compression does not pay, the plain archive). No window is
// involved: trees hand their nodes in and take the nodes read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/classlib/String.h"
#include "formulaui/manager/FormulaNodeList.h"

// The four manager trees in the order of the manager's tabs; each names its file.
inline constexpr int kFormulaTreeCount = 4;
extern const char* const kFormulaTreeNames[kFormulaTreeCount];  // 技术指标, 交易系统, 条件选股, 五彩Ｋ线
// The formula type of each of those trees (1, 4, 2, 8).
extern const int kFormulaTreeTypes[kFormulaTreeCount];

// <folder>\<tree name>.exp; without a folder the program's Setting folder.
CString GetFormulaTreeFilePath(const char* treeName, const char* folder = nullptr);
// True when the name ends in .EXP, .FNC or .DTA (any case).
bool IsFormulaExportFileName(const char* name);

// Load flag: every formula read is marked temporary (0x8000, never written back).
inline constexpr uint32_t kLoadFormulasTemporary = 0x8000;

// The archive: header (count of nodes, version 100001001, tag) and the nodes.
std::vector<uint8_t> WriteFormulaArchive(const char* tag, const std::vector<FormulaTreeNode>& nodes,
                                         bool forExport = false);
// 1 when the header's version is current and every node it counts was read; 0 otherwise, with the
// nodes read before the damage left in the list. The tag is not compared.
int ReadFormulaArchive(const uint8_t* bytes, size_t length, FormulaNodeList& nodes, uint32_t flags = 0,
                       CString* tag = nullptr);
// The archive inside a tree file's bytes: a container (first 24 signature characters) is
// inflated, anything else is the plain archive. False for a damaged container.
bool ArchiveOfTreeFile(const uint8_t* bytes, size_t length, std::vector<uint8_t>& archive);

// Writes the nodes as a tree or export file: beside the target, moved over it only when every
// byte is written. 1 when written; 0 for no nodes, or any failure, the old file unchanged.
int SaveFormulaTreeFile(const char* path, const char* tag, const std::vector<FormulaTreeNode>& nodes);
// An export file of the nodes (formulas without their passwords); written even without nodes,
// so that the file's header counts 0. 1 when written, 0 with the old file unchanged.
int SaveFormulaExportFile(const char* path, const char* tag, const std::vector<FormulaTreeNode>& nodes);
// Reads a tree or export file (opened read-only). 1 when read whole; 0 when it cannot be read,
// is damaged or of another version, the nodes read before the damage kept in the list.
int LoadFormulaTreeFile(const char* path, FormulaNodeList& nodes, uint32_t flags = 0, CString* tag = nullptr);

// The import's reading of a named file: a file beginning with all 28 signature characters is
// inflated, any other is returned as it is. False when it cannot be read, is empty or does not
// inflate.
bool ReadFormulaFile(const char* path, std::vector<uint8_t>& out);
