// Names and numbers the compiler reads in place and normalises in a buffer of its own: longer
// than that buffer, double-byte, full-width, or at the very end of the text. Each case is
// described whole (errors with positions and details, the tree, the variables and the number)
// as compiling gave it before names were read in place.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include "CompilerFixture.h"

namespace {

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The constants of a tree to the bit, as hexadecimal floating point.
std::string ConstantBits(const ExprNode* node) {
    if (node == nullptr) return "";
    if (node->operation == 64) {
        char bits[40];
        std::snprintf(bits, sizeof bits, " %a", node->number);
        return bits;
    }
    return ConstantBits(node->left) + ConstantBits(node->right);
}

// Errors as code@start-end:detail, then the tree with its constants, the variables and their
// trees.
std::string DescribeCompile(const CExpression& formula) {
    std::string text;
    for (int i = 0; i < GetCompileErrorCount(); ++i) {
        const CompileError* e = GetCompileErrorAt(i);
        text += std::to_string(e->m_code) + "@" + std::to_string(e->m_start) + "-" + std::to_string(e->m_end) + ":" +
                std::string(e->GetDetailText()) + " ";
    }
    text += "tree " + DescribeTree(formula.GetTree()) + ConstantBits(formula.GetTree());
    for (const std::string& name : VariableNames(formula)) {
        CValue* variable = formula.LookupVariable(name.c_str());
        const CExpression* body = variable != nullptr ? variable->GetExpression() : nullptr;
        text += " | " + name + "=" + DescribeTree(body != nullptr ? body->GetTree() : nullptr);
    }
    return text;
}

// Tokens of the table: long names and numbers, written out at run time.
std::string Expand(std::string text) {
    const std::pair<const char*, std::string> tokens[] = {
        {"$L", Repeat("abcdefghij", 7)},  // longer than the stack buffer, lower case
        {"$U", Repeat("ABCDEFGHIJ", 7)},
        {"$G", Repeat("价格", 20)},       // 80 bytes of double-byte characters
        // Trail bytes in the range of ASCII letters belong to their character: never upper-cased.
        {"$T", Repeat("\x81\x61\x81\x7a", 20)},
        {"$F", Repeat("ｍａ", 40)},      // full-width letters, normalised to $M
        {"$M", Repeat("MA", 40)},
        {"$O", Repeat("ｏ", 30)},
        {"$1", Repeat("1", 80)},
        {"$W", Repeat("１", 40)},
        {"$0", Repeat("0", 70)},
        {"$5", Repeat("5", 66)},
        {"$9", Repeat("9", 70)},
    };
    for (const auto& [token, value] : tokens)
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size()))
            text.replace(at, std::strlen(token), value);
    return text;
}

struct NameCase {
    const char* source;
    const char* described;  // as compiling gave before names were read in place
};

}  // namespace

class CompileNames : public CompilerFixture {};

TEST_F(CompileNames, LongDoubleByteAndFullWidthNamesCompileAsBefore) {
    const NameCase cases[] = {
        {"$L:=C;$L+1;",
         "tree 166{166{168{168[$L],170[C]},43{96[$U],1}},-} 0x1p+0 | $U=170[C] | NONE=43{96[$U],1}"},
        {"$L;",
         "-1010@0-70:$U -1013@70-73:; -1034@70-73:; tree -"},
        {"X+$L",
         "-1010@0-1:X -1013@1-74:+$L -1034@1-74:+$L tree -"},
        {"$G:=C;$G",
         "tree 166{168{168[$G],170[C]},96[$G]} | $G=170[C] | NONE=96[$G]"},
        {"$G1+",
         "-1010@0-81:$G1 -1013@81-84:+ -1034@81-84:+ tree -"},
        {"$T:=C;$T;",
         "tree 166{166{168{168[$T],170[C]},96[$T]},-} | $T=170[C] | NONE=96[$T]"},
        {"$F:=C;$M",
         "tree 166{168{168[$F],170[C]},96[$M]} | $M=170[C] | NONE=96[$M]"},
        {"均线:=MA(C,5);均线",
         "tree 166{168{168[均线],170[MA]{167{170[C],5},-}},96[均线]} 0x1.4p+2 | 均线=170[MA]{167{170[C],5},-} | NONE=96[均线]"},
        {"X:=C;X",
         "tree 166{168{168[X],170[C]},96[X]} | X=170[C] | NONE=96[X]"},
        {"X:=C;x",
         "tree 166{168{168[X],170[C]},96[X]} | X=170[C] | NONE=96[X]"},
        {"ma(c,5)",
         "tree 170[MA]{167{170[C],5},-} 0x1.4p+2 | NONE=170[MA]{167{170[C],5},-}"},
        {"A ＡＮＤ B",
         "tree 165{96[A],96[B]} | NONE=165{96[A],96[B]}"},
        {"A And B",
         "tree 165{96[A],96[B]} | NONE=165{96[A],96[B]}"},
        {"A ANDX",
         "-1013@2-8:ANDX -1034@2-8:ANDX tree -"},
        {"A $OR B",
         "-1013@2-67:$OR B -1034@2-67:$OR B tree -"},
        {"$1",
         "tree 1.11111e+79 0x1.7fd4681b9c2ffp+262 | NONE=1.11111e+79"},
        {"$W+$0.5",
         "tree 43{1.11111e+39,0.5} 0x1.a1f41ba74c421p+129 0x1p-1 | NONE=43{1.11111e+39,0.5}"},
        {"$9:=C",
         "-1012@0-70:\" $9 \"为非法字符! (\" $9 \"前面必须有字母) -1013@70-75::=C -1034@70-75::=C tree -"},
        {"MA(C,$5)",
         "tree 170[MA]{167{170[C],5.55556e+65},-} 0x1.519ec48b233a5p+218 | NONE=170[MA]{167{170[C],5.55556e+65},-}"},

    };
    for (const NameCase& c : cases) {
        const std::string source = Expand(c.source);
        SCOPED_TRACE(c.source);
        CExpression formula;
        Compile(formula, source.c_str());
        EXPECT_EQ(DescribeCompile(formula), Expand(c.described));
    }
}
