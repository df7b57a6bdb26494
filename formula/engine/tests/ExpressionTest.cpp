/*
 * Exercises the formula object: its archive layout, password handling, prompt lines, copying,
 * output lines, text search and parameter tables, along with the hash functions and file headers
 * it works with. Most archive tests store a formula into bytes, load these into a fresh object and
 * compare the two, or look at single bytes where the layout matters. Source text carries two zero
 * end marks, which explains several lengths that exceed the visible text by two. Parameter names
 * are normalised on insertion, so lookups use the upper-case form. Nodes and trees handed to a
 * formula are not freed by the tests.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include "EngineTestUtil.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/ExprNode.h"
#include "formula/engine/ExprTree.h"
#include "formula/engine/ExportFileHeader.h"
#include "formula/engine/CompressedFileHeader.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/FormulaArgs.h"
#include "formula/engine/FormulaReference.h"
#include "formula/engine/NumericValue.h"
#include "formula/engine/OldFormulaRecord.h"
#include "formula/engine/OutputLineRecord.h"
#include "formula/engine/PasswordHash.h"

namespace {

// The caller passes the new node on to AddParameter and does not delete it.
CNumericValue* Param(double value, double minimum, double maximum, double step = 1) {
    auto* p = new CNumericValue();
    p->SetValue(value);
    p->SetMinimum(minimum);
    p->SetMaximum(maximum);
    p->SetStep(step);
    return p;
}

// A formula with every field set and two parameters.
std::unique_ptr<CExpression> FullFormula() {
    auto f = std::make_unique<CExpression>();
    f->m_kind = kFormulaIndicator;
    f->SetName("MACD");
    f->SetSource("DIF:EMA(C,S)-EMA(C,L);");
    f->SetDescription("平滑异同平均线");
    f->SetNotes("notes");
    f->SetWizardText("wizard");
    f->SetExtraText("extra");
    f->m_disabledPeriods = kPeriodTick | kPeriodMin1;
    f->m_defaultPeriod = kPeriodWeek;
    f->m_flags = 0x12345;
    // The lower-case name is deliberate: it has to come back as "S". The second parameter has a
    // step of 2, so a lost step would show against the usual 1.
    f->AddParameter("s", Param(12, 2, 200));
    f->AddParameter("L", Param(26, 2, 200, 2));
    return f;
}

Bytes Store(CExpression& f) {
    return StoreBytes([&](CArchive& ar) { f.Serialize(ar); });
}

// Starts from a fresh formula, so whatever the result holds beyond the defaults came from the
// bytes. An archive exception is not caught here and fails the test.
std::unique_ptr<CExpression> Load(const Bytes& bytes) {
    auto f = std::make_unique<CExpression>();
    LoadBytes(bytes, [&](CArchive& ar) { f->Serialize(ar); });
    return f;
}

TEST(ExpressionArchive, FourCharacterSourceIsStoredAsSixAndLoadsBackEqual) {
    CExpression f;
    f.SetName("AB");
    f.SetSource("C>O;");
    Bytes bytes = Store(f);
    // format (4), kind (1), name (1 + 2), empty password (1), then the source item.
    ASSERT_GT(bytes.size(), 16u);
    EXPECT_EQ(1, bytes[0]);
    // The items before it take 4 + 1 + 3 + 1 = 9 bytes, so index 9 holds the length of the source:
    // four characters and two end marks.
    EXPECT_EQ(6, bytes[9]);
    EXPECT_EQ(0, std::memcmp(&bytes[10], "C>O;\0\0", 6));
    auto loaded = Load(bytes);
    EXPECT_EQ(6, loaded->GetSource().GetLength());
    EXPECT_EQ(0, std::memcmp(loaded->GetSource().GetString(), "C>O;\0\0", 6));
    EXPECT_TRUE(loaded->GetSource() == f.GetSource());
}

TEST(ExpressionArchive, NoParametersWritesCountZeroAndNothingAfter) {
    CExpression f;
    f.SetName("X");
    Bytes bytes = Store(f);
    ASSERT_GE(bytes.size(), 4u);
    int32_t count;
    // The parameter count is the last item when there are no parameters. It is copied out because
    // its position need not be aligned for an int32_t.
    std::memcpy(&count, &bytes[bytes.size() - 4], 4);
    EXPECT_EQ(0, count);
}

TEST(ExpressionArchive, StoreLoadStoreGivesTheSameBytes) {
    auto f = FullFormula();
    f->SetPassword("secret");
    Bytes first = Store(*f);
    auto loaded = Load(first);
    Bytes second = Store(*loaded);
    // Equal bytes also show that a hashed password is carried over as it is. Hashing it again
    // would draw a new salt and change the bytes.
    EXPECT_EQ(first, second);
    EXPECT_EQ(kFormulaIndicator, loaded->m_kind);
    EXPECT_STREQ("MACD", loaded->GetName());
    EXPECT_EQ(0x12345u, loaded->GetFlags());
    EXPECT_EQ(kPeriodWeek, loaded->m_defaultPeriod);
    EXPECT_EQ(2, loaded->GetParameterCount());
    CObject* l = nullptr;
    ASSERT_TRUE(loaded->GetParamMap()->Lookup("L", l));
    EXPECT_EQ(26.0, static_cast<CNumericValue*>(l)->GetNumber(nullptr));
    EXPECT_EQ(2.0, static_cast<CNumericValue*>(l)->GetStep());
    EXPECT_TRUE(loaded->CheckPassword("secret"));
    // The parameter names were upper-cased on insertion and come back in order.
    EXPECT_STREQ("S", loaded->GetParamMap()->GetKeyOf(loaded->GetParamMap()->GetOrderAt(0)));
}

TEST(ExpressionPassword, StoredAsMarkedSaltedHashAndComparedExactly) {
    CExpression a, b;
    a.SetPassword("pw1");
    b.SetPassword("pw1");
    // Two formulas with the same password must store different values, and neither may contain the
    // password as readable text.
    EXPECT_TRUE(IsHashedFormulaPassword(a.GetStoredPassword()));
    EXPECT_EQ(-1, a.GetStoredPassword().Find("pw1"));
    EXPECT_FALSE(a.GetStoredPassword() == b.GetStoredPassword()) << "salted";
    EXPECT_TRUE(a.CheckPassword("pw1"));
    EXPECT_FALSE(a.CheckPassword("PW1"));
    EXPECT_FALSE(a.CheckPassword("pw"));
    EXPECT_FALSE(a.CheckPassword(""));
    CExpression open;
    // A formula without a password accepts the empty one, whereas a protected formula refuses it.
    EXPECT_TRUE(open.CheckPassword(""));
    EXPECT_FALSE(open.IsPasswordProtected());
}

TEST(ExpressionPassword, PlainValueFromOlderFileIsAcceptedThenHashedOnSave) {
    CExpression old;
    old.SetName("OLD");
    old.m_password = "plain";  // as an older save left it
    Bytes bytes = StoreBytes([&](CArchive& ar) {
        // The older layout: the same items with the password in clear.
        ar << static_cast<int32_t>(1) << static_cast<BYTE>(1) << CString("OLD") << CString("plain");
        for (int i = 0; i < 5; ++i) ar << CString();
        // The final zero is the parameter count, so nothing follows it.
        ar << static_cast<WORD>(0) << static_cast<WORD>(64) << static_cast<DWORD>(16) << static_cast<int32_t>(0);
    });
    auto loaded = Load(bytes);
    EXPECT_TRUE(loaded->CheckPassword("plain"));
    EXPECT_FALSE(loaded->CheckPassword("plainx"));
    Bytes saved = Store(*loaded);
    // Searches the whole saved archive, since the loaded clear password must be replaced by its
    // hash when the formula is stored. No other text written here contains the word.
    std::string text(saved.begin(), saved.end());
    EXPECT_EQ(std::string::npos, text.find("plain"));
    auto again = Load(saved);
    EXPECT_TRUE(IsHashedFormulaPassword(again->GetStoredPassword()));
    EXPECT_TRUE(again->CheckPassword("plain"));
}

TEST(ExpressionPassword, ExportCarriesNoPassword) {
    auto f = FullFormula();
    f->SetPassword("topsecret");
    // The export leaves the password out of the bytes without clearing it in the formula, which is
    // checked last.
    Bytes exported = StoreBytes([&](CArchive& ar) { f->SerializeForExport(ar); });
    auto loaded = Load(exported);
    EXPECT_FALSE(loaded->IsPasswordProtected());
    EXPECT_STREQ("MACD", loaded->GetName());
    EXPECT_TRUE(f->CheckPassword("topsecret")) << "the formula itself keeps it";
}

TEST(PasswordHash, Sha256KnownAnswersAndConstantTimeCompare) {
    struct Case { const char* text; const char* hex; };
    // The third text has 56 bytes. With the padding byte and the 8-byte length it needs 65, one
    // more than a block holds, so it covers padding that spills into a second block.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const Case& c : cases) {
        uint8_t d[32];
        Sha256(c.text, std::strlen(c.text), d);
        char hex[65] = {};
        // Each call writes two digits and a terminator, which the next call overwrites. The last
        // terminator lands at index 64, hence the 65 characters.
        for (int i = 0; i < 32; ++i) std::snprintf(hex + i * 2, 3, "%02x", d[i]);
        EXPECT_STREQ(c.hex, hex) << c.text;
    }
    // RFC 7914, PBKDF2-HMAC-SHA256 ("passwd", "salt", 1): the first 32 bytes.
    uint8_t key[32];
    // A single iteration, as in the published vector. The first eight bytes and the last one are
    // compared, so both ends of the output are covered.
    Pbkdf2Sha256("passwd", reinterpret_cast<const uint8_t*>("salt"), 4, 1, key);
    const uint8_t expected[8] = {0x55, 0xac, 0x04, 0x6e, 0x56, 0xe3, 0x08, 0x9f};
    EXPECT_EQ(0, std::memcmp(expected, key, 8));
    EXPECT_EQ(0xbc, key[31]);
    EXPECT_TRUE(ConstantTimeEquals("abc", 3, "abc", 3));
    EXPECT_FALSE(ConstantTimeEquals("abc", 3, "abd", 3));
    // The lengths differ although the text up to the zero is the same, so the length takes part in
    // the comparison.
    EXPECT_FALSE(ConstantTimeEquals("abc", 3, "abc\0", 4));
    EXPECT_FALSE(VerifyFormulaPassword("\x01PBKDF2-SHA256$10$zz$00", "x")) << "a damaged hash never matches";
}

TEST(ExpressionPrompt, LinesFormatNameIndexAndTrimmedBounds) {
    struct Case { double minimum, maximum; const char* line; };
    // A bound of zero is left blank and trailing zeros are dropped. Bounds 0 and 2.5 give
    // "(-2.5)", where the dash is the separator and not a sign, while -3.25 and 10.5 give
    // "(-3.25-10.5)".
    const Case cases[] = {
        {1, 100, "N:Param#1(1-100)"},
        {0, 2.5, "N:Param#1(-2.5)"},
        {-3.25, 10.5, "N:Param#1(-3.25-10.5)"},
        {0.001, 0, "N:Param#1(0.001-)"},
    };
    for (const Case& c : cases) {
        CExpression f;
        f.AddParameter("n", Param(5, c.minimum, c.maximum));
        CStringArray& lines = f.GetParamPromptLines();
        ASSERT_EQ(2, lines.GetSize());
        EXPECT_STREQ(" 请设置计算参数：", lines[0]);
        EXPECT_STREQ(c.line, lines[1]);
    }
    CExpression none;
    EXPECT_EQ(0, none.GetParamPromptLines().GetSize()) << "not even the heading";
    // Only numeric parameters give lines; positions count every parameter.
    CExpression mixed;
    // This parameter is not numeric and gives no line, but it still takes position 1, so B is
    // shown as number 2.
    mixed.AddParameter("A", new CExpValue());
    mixed.AddParameter("B", Param(1, 1, 9));
    CStringArray& lines = mixed.GetParamPromptLines();
    ASSERT_EQ(2, lines.GetSize());
    EXPECT_STREQ("B:Param#2(1-9)", lines[1]);
}

TEST(ExpressionCopy, CopyFromRules) {
    auto source = FullFormula();
    CExpression unnamedSource;
    unnamedSource.SetSource("X");
    CExpression target;
    target.CopyFrom(&unnamedSource);
    EXPECT_TRUE(target.GetSource().IsEmpty()) << "an empty-named source leaves the target unchanged";

    CExpression named;
    // The target has a name and a variable of its own: the name must survive the copy, and the
    // variable table must be gone after it.
    named.SetName("KEEP");
    named.AddVariable("V", new CExpValue());
    named.CopyFrom(source.get());
    EXPECT_STREQ("KEEP", named.GetName());
    EXPECT_STREQ("平滑异同平均线", named.GetDescription());
    EXPECT_EQ(nullptr, named.GetVariableMap());
    EXPECT_EQ(2, named.GetParameterCount());
    // Adding the end marks again to text that already has them would make the copy two characters
    // longer.
    EXPECT_EQ(source->GetSource().GetLength(), named.GetSource().GetLength()) << "end marks not doubled";
    EXPECT_EQ(source->GetFlags(), named.GetFlags());

    // A target without a name takes the name of the source.
    CExpression empty;
    empty.CopyFrom(source.get());
    EXPECT_STREQ("MACD", empty.GetName());
}

TEST(ExpressionCopy, ImportOldRecordKinds) {
    struct Case { int oldKind; uint8_t kind; uint32_t flags; };
    // Old kinds 3 and 4 both become kind 1 and are told apart by flags 8 and 16. Kinds 2 and 9
    // have no counterpart and give kind 0.
    const Case cases[] = {{0, 2, 0}, {1, 4, 0}, {3, 1, 8}, {4, 1, 16}, {5, 8, 0}, {2, 0, 0}, {9, 0, 0}};
    for (const Case& c : cases) {
        OldFormulaRecord record;
        record.kind = c.oldKind;
        record.source = "C";
        record.notes = "n";
        // The second entry has an empty name and is dropped, which leaves one parameter, stored as
        // "P".
        record.parameters = {{"p", 3, 1, 9}, {"", 1, 0, 2}};
        CExpression f;
        // Set beforehand to show that the import clears it.
        f.SetPassword("x");
        f.ImportOldRecord(&record);
        EXPECT_EQ(c.kind, f.m_kind) << c.oldKind;
        EXPECT_EQ(c.flags, f.GetFlags()) << c.oldKind;
        EXPECT_FALSE(f.IsPasswordProtected());
        // One character of source and the two end marks.
        EXPECT_EQ(3, f.GetSource().GetLength());
        ASSERT_EQ(1, f.GetParameterCount());
        CObject* p = nullptr;
        ASSERT_TRUE(f.GetParamMap()->Lookup("P", p));
        EXPECT_EQ(9.0, static_cast<CNumericValue*>(p)->GetMaximum());
    }
}

TEST(ExpressionCopy, CopyDefinitionBindsArgumentsInParameterOrder) {
    auto referenced = FullFormula();
    auto* entry = new CExpValue();
    entry->SetFormula(referenced.release());
    // The bound parameter formula keeps a pointer to the owner, so the owner is declared before
    // the copy and outlives it.
    CExpression owner;
    owner.SetName("OWNER");
    FormulaReference reference;
    reference.m_pEntry = entry;
    auto* argTree = new ExprNode();
    argTree->operation = 64;
    argTree->number = 7;
    // One argument is given for two parameters: the first parameter is bound to it, and the second
    // keeps its own value of 26.
    reference.m_pArgs = new FormulaArgs();
    reference.m_pArgs->Append(argTree);

    CExpression copy;
    copy.SetPassword("p");
    copy.CopyDefinition(&owner, &reference);
    EXPECT_FALSE(copy.IsPasswordProtected());
    EXPECT_EQ(0, copy.m_defaultPeriod);
    ASSERT_EQ(2, copy.GetParameterCount());
    auto* first = static_cast<CValue*>(copy.GetParamMap()->GetOrderAt(0));
    auto* second = static_cast<CValue*>(copy.GetParamMap()->GetOrderAt(1));
    ASSERT_TRUE(first->TestFlags(kValueBoundParam));
    CExpression* bound = first->GetExpression();
    ASSERT_NE(nullptr, bound);
    EXPECT_EQ(&owner, bound->m_pOwner);
    EXPECT_TRUE(bound->TestFlags(kFormulaBoundCopy));
    ASSERT_NE(nullptr, bound->GetTree());
    EXPECT_NE(argTree, bound->GetTree()) << "a copy of the argument tree";
    EXPECT_EQ(7.0, bound->GetTree()->number);
    EXPECT_TRUE(second->TestFlags(kValueNumeric));
    EXPECT_EQ(26.0, second->GetNumber(nullptr));
    // The copy holds a duplicate of this tree, so the original is still the test's to free.
    FreeExprTree(argTree);
}

TEST(ExpressionLines, OutputLinesNamesStylesAndFlags) {
    CExpression f;
    auto* named = new CExpValue();
    // This flag is what makes a variable an output line; TMP below lacks it and must not be
    // listed.
    named->m_flags |= kValueOutputLine;
    auto* style = new CNumericValue();
    style->SetValue(0x100);
    named->AddStyleItem(style);
    auto* unnamed = new CExpValue();
    unnamed->m_flags |= kValueOutputLine | kValueUnnamedLine;
    auto* variable = new CExpValue();
    f.AddVariable("DIF", named);
    f.AddVariable("TMP", variable);
    f.AddVariable("NONE", unnamed);
    CPtrList lines;
    CString title;
    // The list receives records in the order the variables were added. They belong to the caller,
    // so each one is deleted after the checks.
    EXPECT_EQ(2, f.GetOutputLines(title, lines));
    auto* r0 = static_cast<OutputLineRecord*>(lines.GetHead());
    auto* r1 = static_cast<OutputLineRecord*>(lines.GetTail());
    EXPECT_STREQ("DIF", r0->name);
    // The style item's 0x100 is combined with 0x200000, which the unnamed line shows alone because
    // it has no style items.
    EXPECT_EQ(static_cast<int32_t>(0x200100), r0->styleFlags);
    EXPECT_STREQ("", r1->name);
    EXPECT_EQ(0x200000, r1->styleFlags);
    delete r0;
    delete r1;
    CExpression empty;
    CPtrList none;
    EXPECT_EQ(0, empty.GetOutputLines(title, none));
}

TEST(ExpressionFind, FlagsSelectFieldsAndResultAlwaysFilled) {
    auto f = FullFormula();
    CString result;
    // With no field selected nothing can match, yet the result text is still filled with every
    // searched field and its label. It begins with the kind character and the name, "1MACD". The
    // end marks of the source are not part of it, or the comparison would stop before the last
    // label.
    EXPECT_FALSE(f->Find("MACD", result, 0));
    EXPECT_STREQ("1MACD公式全名平滑异同平均线公式描述notes公式注释wizard参数精灵DIF:EMA(C,S)-EMA(C,L);公式表达式", result);
    EXPECT_TRUE(f->Find("MAC", result, kFindName));
    EXPECT_TRUE(f->Find("NOTES", result, kFindNotes)) << "fields are upper-cased";
    // The fields are upper-cased and the search text is not, so lower-case text finds nothing.
    EXPECT_FALSE(f->Find("notes", result, kFindNotes)) << "the search text is taken as passed";
    EXPECT_TRUE(f->Find("EMA(C,L)", result, kFindSource));
    // The text occurs in the source, but only the name and the notes are selected.
    EXPECT_FALSE(f->Find("EMA(C,L)", result, kFindName | kFindNotes));
}

TEST(ExpressionTables, ParameterNamesNormalisedAndInlineInstances) {
    CExpression f;
    // Full-width forms become ordinary ones and lower case becomes upper case, so the parameter is
    // found as "M1".
    f.AddParameter("ｍ１", Param(1, 0, 2));  // full-width letter and digit
    f.AddParameter("", Param(1, 0, 2));       // ignored (freed)
    // A null node adds no parameter, so the count stays at one.
    f.AddParameter("X", nullptr);
    EXPECT_EQ(1, f.GetParameterCount());
    CObject* p = nullptr;
    EXPECT_TRUE(f.GetParamMap()->Lookup("M1", p));
    f.AddVariable("Var", new CExpValue());
    // Variables are found whatever the case of the name asked for.
    EXPECT_NE(nullptr, f.LookupVariable("var"));
    EXPECT_EQ(nullptr, f.LookupVariable("other"));

    CExpression inner;
    inner.AddParameter("OWN", Param(1, 0, 1));
    auto* tree = new ExprNode();
    // The instance gives up its own parameters and points at the table of f, which is declared
    // earlier and so outlives it. It also takes the tree as its compiled body, which ClearCompiled
    // removes again.
    inner.MakeInlineInstance(&f, tree);
    EXPECT_EQ(f.GetParamMap(), inner.GetParamMap()) << "own table deleted, owner's used";
    EXPECT_EQ(tree, inner.GetTree());
    EXPECT_TRUE(inner.HasCompiledBody());
    inner.ClearCompiled();
    EXPECT_FALSE(inner.HasCompiledBody());
    CExpression header;
    EXPECT_STREQ("", GetTitleParameters(&header));
}

TEST(ExpressionFiles, ExportHeaderAndCompressedHeader) {
    ExportFileHeader header;
    Bytes bytes = StoreBytes([&](CArchive& ar) { header.Serialize(ar); });
    // The byte 10 is the length of the text that follows, as the archive writes short strings.
    const uint8_t expected[] = {0, 0, 0, 0, 0xE9, 0xE4, 0xF5, 0x05, 10, 'H', 'o', 'w', 'A', 'r', 'e', 'Y', 'o', 'u', '!'};
    EXPECT_EQ(Bytes(expected, expected + sizeof(expected)), bytes);
    ExportFileHeader loaded;
    // Cleared first, so the version check can succeed only with the value read from the bytes.
    loaded.m_version = 0;
    LoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_TRUE(loaded.IsCurrentVersion());
    CompressedFileHeader compressed;
    EXPECT_STREQ("!@#$%^&*()QWAZXSDDCFVGH-1970", compressed.marker);
    EXPECT_EQ(0, compressed.marker[255]);
    EXPECT_TRUE(CompressedFileHeader::StartsWithMarker(compressed.marker, 256, 24));
    // The header takes over the array; the test does not delete it.
    compressed.SetData(new uint8_t[16]);
    EXPECT_NE(nullptr, compressed.Data());
}

}  // namespace
