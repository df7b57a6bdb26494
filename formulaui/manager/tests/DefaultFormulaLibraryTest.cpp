// The default formula library: every formula compiles with the engine's functions, the trees hold
// what the charts and the back-test name, and the files are written once and left alone after.
#include <gtest/gtest.h>
#include <windows.h>
#include <map>
#include <string>
#include <vector>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaCompile.h"
#include "formula/engine/FormulaNameMaps.h"
#include "formula/engine/NumericValue.h"
#include "formula/functions/BuiltinFunctionTable.h"
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include "formulaui/manager/FormulaMapLoad.h"
#include "formulaui/manager/FormulaTreeFile.h"
#include "shared/market/ReferenceFileBytes.h"

namespace {

// Gives each test the engine's functions, published through the shared name maps so that formulas
// can be compiled, and an empty formula map of its own. The formula map is not published: the
// first shared pointer stays null, and the load test passes the map by hand.
class DefaultFormulas : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltinFunctions(&functions);
        SetSharedNameMaps(nullptr, &functions);
    }
    void TearDown() override {
        // The shared pointers are cleared before the maps are emptied, so no global pointer
        // outlasts the fixture's members.
        SetSharedNameMaps(nullptr, nullptr);
        DestroyMap(&formulas, false);
        DestroyMap(&functions, false);
    }
    static std::string Folder(const char* tag) {
        char base[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, base);
        // The process id keeps two runs at the same time apart, and the closing backslash lets a
        // file name be appended directly. The folder may already exist and is not removed
        // afterwards, which is why the tests delete the tree files before they count what is
        // written.
        std::string folder = std::string(base) + "zqdefault_" + tag + "_" + std::to_string(::GetCurrentProcessId()) + "\\";
        ::CreateDirectoryA(folder.c_str(), nullptr);
        return folder;
    }
    CExpressionMap functions;
    CExpressionMap formulas;
};

// Root and group nodes carry no formula, so callers can run over a whole node list and skip the
// null results.
CExpression* FormulaOf(const FormulaTreeNode& node) {
    return node.holder != nullptr ? node.holder->GetExpression() : nullptr;
}

std::vector<uint8_t> Bytes(const CString& path) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

}  // namespace

TEST_F(DefaultFormulas, EveryFormulaCompilesInItsGroup) {
    // tree -> formula -> group
    const std::map<std::string, std::map<std::string, std::string>> expected = {
        {"技术指标", {{"MA", "均线"}, {"VOL", "成交量"}, {"MACD", "趋势"}, {"KDJ", "超买超卖"}, {"RSI", "超买超卖"},
                      {"BOLL", "压力支撑"}, {"WR", "超买超卖"}, {"DMI", "趋势"}, {"OBV", "成交量"}, {"VR", "成交量"},
                      {"CCI", "超买超卖"}, {"ROC", "超买超卖"}, {"PSY", "人气"}, {"BIAS", "超买超卖"}}},
        {"条件选股", {{"均线多头", "均线"}, {"阳线", "K线形态"}, {"放量上涨", "量价"}}},
        {"交易系统", {{"均线交叉", "均线"}, {"MACD交叉", "趋势"}}},
        {"五彩Ｋ线", {{"三连阳", "K线形态"}}},
    };
    // kFormulaTreeNames and kFormulaTreeTypes run in parallel: index t gives a tree's name and the
    // type that its root node and its formulas must both carry.
    for (int t = 0; t < kFormulaTreeCount; ++t) {
        const char* tree = kFormulaTreeNames[t];
        FormulaNodeList nodes;
        ASSERT_TRUE(BuildDefaultFormulaTree(tree, nodes)) << tree;
        // Root, at least one entry and the recycle bin; the assertion also keeps At(0) and the
        // last index valid.
        ASSERT_GE(nodes.Size(), 3u);
        EXPECT_EQ(1, nodes.At(0).kind);
        EXPECT_EQ(CString(tree), nodes.At(0).text);
        EXPECT_EQ(kFormulaTreeTypes[t], nodes.At(0).type);
        EXPECT_EQ(CString("回收站"), nodes.At(nodes.Size() - 1).text);
        EXPECT_EQ(16, nodes.At(nodes.Size() - 1).type);
        std::map<std::string, std::string> found;
        CString group;
        // The list is flat: a node of kind 2 opens a group, and the kind 4 nodes behind it belong
        // to that group until the next kind 2. The root and the recycle bin, checked above, are
        // left out at both ends.
        for (size_t i = 1; i + 1 < nodes.Size(); ++i) {
            const FormulaTreeNode& node = nodes.At(i);
            if (node.kind == 2) {
                group = node.text;
                continue;
            }
            ASSERT_EQ(4, node.kind);
            CExpression* formula = FormulaOf(node);
            ASSERT_NE(nullptr, formula) << node.text.GetString();
            EXPECT_EQ(kFormulaTreeTypes[t], formula->m_kind);
            EXPECT_FALSE(formula->GetDescription().IsEmpty()) << node.text.GetString();
            EXPECT_EQ(0, CompileAndCountErrors(*formula)) << tree << " " << node.text.GetString();
            found[node.text.GetString()] = group.GetString();
        }
        // Comparing whole maps catches a missing formula, an extra one and one in the wrong group
        // alike.
        EXPECT_EQ(expected.at(tree), found) << tree;
    }
    // A counter-example: the same check must report errors for a call to a function that is not
    // registered, or the zeros counted above would prove nothing.
    CExpression unknown;
    unknown.SetName("X");
    unknown.m_kind = 1;
    unknown.SetSource("A:NOSUCHFUNCTION(CLOSE,5);");
    EXPECT_NE(0, CompileAndCountErrors(unknown)) << "the check can fail";
}

TEST_F(DefaultFormulas, FlagsParametersAndTexts) {
    FormulaNodeList indicators, conditions, systems;
    ASSERT_TRUE(BuildDefaultFormulaTree("技术指标", indicators));
    ASSERT_TRUE(BuildDefaultFormulaTree("条件选股", conditions));
    ASSERT_TRUE(BuildDefaultFormulaTree("交易系统", systems));
    // The pointers are borrowed from the three node lists, so the lists have to live as long as
    // this map is used.
    std::map<std::string, CExpression*> byName;
    for (const FormulaNodeList* list : {&indicators, &conditions, &systems})
        for (size_t i = 0; i < list->Size(); ++i)
            if (CExpression* f = FormulaOf(list->At(i))) byName[f->GetName().GetString()] = f;
    for (const auto& [name, formula] : byName) {
        // Flag 1 belongs to exactly these three names; any other formula of the three trees must
        // have it clear, including MACD交叉, which only begins like one of them.
        const bool quick = name == "MA" || name == "VOL" || name == "MACD";
        EXPECT_EQ(quick ? 1u : 0u, formula->TestFlags(1)) << name;
    }
    struct Param {
        const char* name;
        double value, minimum, maximum, step;
    };
    const Param macd[] = {{"SHORT", 12, 2, 200, 1}, {"LONG", 26, 2, 250, 1}, {"M", 9, 2, 200, 1}};
    CExpressionMap* params = byName.at("MACD")->GetParamMap();
    ASSERT_NE(nullptr, params);
    ASSERT_EQ(3, params->GetOrderCount());
    for (int i = 0; i < 3; ++i) {
        // The parameters are read by their order index, so the test fixes their sequence as well
        // as their values: SHORT is 0, LONG is 1, M is 2.
        auto* value = static_cast<CNumericValue*>(params->GetOrderAt(i));
        EXPECT_EQ(CString(macd[i].name), params->GetKeyOf(value));
        EXPECT_EQ(macd[i].value, value->GetNumber(nullptr));
        EXPECT_EQ(macd[i].minimum, value->GetMinimum());
        EXPECT_EQ(macd[i].maximum, value->GetMaximum());
        EXPECT_EQ(macd[i].step, value->GetStep());
    }
    EXPECT_NE(-1, byName.at("均线多头")->GetSource().Find("C>MA(C,5) AND MA(C,5)>MA(C,10)"));
    EXPECT_NE(-1, byName.at("阳线")->GetSource().Find("C>O"));
    // A trading system needs both an entry and an exit line; Find() returns -1 when the text is
    // absent.
    for (const char* system : {"均线交叉", "MACD交叉"}) {
        EXPECT_NE(-1, byName.at(system)->GetSource().Find("ENTERLONG:")) << system;
        EXPECT_NE(-1, byName.at(system)->GetSource().Find("EXITLONG:")) << system;
    }
}

TEST_F(DefaultFormulas, DamagedTextsAreRefused) {
    // Each text replaces the built-in library through the third argument and breaks one rule. In
    // the param line the numbers are value, minimum, maximum and step, so "500 1 300 1" puts the
    // value 500 above the maximum 300.
    const char* texts[] = {
        "tree 技术指标\nformula A 0 a\nsource\nC;\n",                   // no end
        "tree 技术指标\nformula A 0 a\nparam N 500 1 300 1\nsource\nC;\nend\n",  // value outside its range
        "tree 技术指标\nformula A x a\nsource\nC;\nend\n",               // flags not a number
        "tree 技术指标\nformula A 0 a\nformula B 0 b\nsource\nC;\nend\n",  // A without source
        "tree 技术指标\nbogus\n",
        "tree 条件选股\nformula A 0 a\nsource\nC;\nend\n",               // no tree 技术指标
        "tree 技术指标\ntree 技术指标\n",
    };
    for (const char* text : texts) {
        // A fresh list per text, so a size of 0 shows that a refused text leaves no half-built
        // tree behind.
        FormulaNodeList nodes;
        EXPECT_FALSE(BuildDefaultFormulaTree("技术指标", nodes, text)) << text;
        EXPECT_EQ(0u, nodes.Size()) << text;
    }
    // The tree's real name has a full-width Ｋ; the lookup does not treat the two letters as equal.
    FormulaNodeList nodes;
    EXPECT_FALSE(BuildDefaultFormulaTree("五彩K线", nodes)) << "an ASCII K names no tree";
}

// Written once: a second run writes nothing and leaves every byte; a file the user has is kept,
// a missing one is written again.
TEST_F(DefaultFormulas, FilesAreWrittenWhenMissingOnly) {
    const std::string folder = Folder("files");
    for (const char* tree : kFormulaTreeNames) ::DeleteFileA(GetFormulaTreeFilePath(tree, folder.c_str()));
    // The return value is the number of files written: 4 into the emptied folder, 0 on the second
    // run, 1 after a single file was deleted.
    ASSERT_EQ(4, WriteDefaultFormulaFiles(folder.c_str()));
    std::vector<std::vector<uint8_t>> first;
    for (const char* tree : kFormulaTreeNames) {
        first.push_back(Bytes(GetFormulaTreeFilePath(tree, folder.c_str())));
        FormulaNodeList nodes;
        CString tag;
        ASSERT_EQ(1, LoadFormulaTreeFile(GetFormulaTreeFilePath(tree, folder.c_str()), nodes, 0, &tag)) << tree;
        EXPECT_EQ(CString(tree), tag);
        // The loaded file is compared by node count with a tree built directly from the library,
        // so nodes lost or added on the way through the file show up.
        FormulaNodeList built;
        ASSERT_TRUE(BuildDefaultFormulaTree(tree, built));
        EXPECT_EQ(built.Size(), nodes.Size()) << tree;
    }
    EXPECT_EQ(0, WriteDefaultFormulaFiles(folder.c_str()));
    for (int t = 0; t < kFormulaTreeCount; ++t)
        EXPECT_EQ(first[t], Bytes(GetFormulaTreeFilePath(kFormulaTreeNames[t], folder.c_str()))) << kFormulaTreeNames[t];

    const CString users = GetFormulaTreeFilePath("条件选股", folder.c_str());
    // CREATE_ALWAYS cuts the file to nothing first, so it holds just the four bytes. They are no
    // valid formula tree, which shows that the file's existence decides and not its content.
    HANDLE file = ::CreateFileA(users, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, "mine", 4, &written, nullptr);
    ::CloseHandle(file);
    ASSERT_TRUE(::DeleteFileA(GetFormulaTreeFilePath("交易系统", folder.c_str())));
    EXPECT_EQ(1, WriteDefaultFormulaFiles(folder.c_str()));
    EXPECT_EQ((std::vector<uint8_t>{'m', 'i', 'n', 'e'}), Bytes(users));
    // first is filled in the order of kFormulaTreeNames, so index 1 has to stay the place of 交易系统
    // in that array.
    EXPECT_EQ(first[1], Bytes(GetFormulaTreeFilePath("交易系统", folder.c_str())));
}

// The windowless load: a tree file's formulas enter the map under their keys; loading again
// keeps the holders and formulas the map had (what is bound to them stays valid).
TEST_F(DefaultFormulas, TreeFilesLoadIntoTheMap) {
    const std::string folder = Folder("map");
    for (const char* tree : kFormulaTreeNames) ::DeleteFileA(GetFormulaTreeFilePath(tree, folder.c_str()));
    ASSERT_EQ(4, WriteDefaultFormulaFiles(folder.c_str()));
    for (const char* tree : kFormulaTreeNames)
        EXPECT_EQ(1, LoadFormulaFileIntoMap(GetFormulaTreeFilePath(tree, folder.c_str()), &formulas)) << tree;
    CObject* ma = nullptr;
    // The number after the name is the formula type and part of what is looked up: 1, 2, 4 and 8
    // for the four trees.
    ASSERT_TRUE(LookupFormula(&formulas, "MA", 1, ma));
    CObject* condition = nullptr;
    EXPECT_TRUE(LookupFormula(&formulas, "均线多头", 2, condition));
    CObject* system = nullptr;
    EXPECT_TRUE(LookupFormula(&formulas, "MACD交叉", 4, system));
    CObject* colour = nullptr;
    EXPECT_TRUE(LookupFormula(&formulas, "三连阳", 8, colour));
    const int count = static_cast<int>(formulas.GetCount());
    // The sum of the table in EveryFormulaCompilesInItsGroup: 14 + 3 + 2 + 1. A formula added to
    // the library changes both places.
    EXPECT_EQ(20, count);
    CExpression* before = static_cast<CExpValue*>(ma)->GetFormula();
    // Equal pointers after the second load would also be seen if that load did nothing. The
    // changed description tells the two apart: it must be back to the file's text while the object
    // stays the same.
    before->SetDescription("changed");
    EXPECT_EQ(1, LoadFormulaFileIntoMap(GetFormulaTreeFilePath("技术指标", folder.c_str()), &formulas));
    CObject* again = nullptr;
    ASSERT_TRUE(LookupFormula(&formulas, "MA", 1, again));
    EXPECT_EQ(ma, again);
    EXPECT_EQ(before, static_cast<CExpValue*>(again)->GetFormula());
    EXPECT_EQ(CString("移动平均线"), before->GetDescription()) << "the file's formula copied in place";
    EXPECT_EQ(count, static_cast<int>(formulas.GetCount()));
    // The formula still compiles after its content was copied over the old one.
    EXPECT_EQ(0, CompileAndCountErrors(*before));
}
