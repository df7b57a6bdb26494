/*
 * Turns a line-based text into the nodes of one formula tree and writes a tree file for each tree
 * that has none yet. BuildDefaultFormulaTree finds the tree's type and runs a LibraryReader over
 * the whole text, which hands each line's first word to Directive. Lines of other trees are parsed
 * and checked as well, so damage there fails the build too, but they add no nodes. A formula grows
 * over several lines (formula, then param, then source up to end), with m_formula holding it in
 * between.
 */
#include "formulaui/manager/DefaultFormulaLibrary.h"
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/ExpressionMap.h"
#include "formula/engine/NumericValue.h"
#include "formulaui/manager/FormulaTreeFile.h"

extern const char kDefaultFormulaText[];  // generated from resources/DefaultFormulas.txt

namespace {

constexpr int kRecycleBinType = 16;
constexpr int kRootImage = 0;
constexpr int kGroupImage = 28;

// Splits off the first word of the line; the rest has its leading blanks removed.
CString FirstWord(CString& line) {
    line.Trim();
    const int blank = line.FindOneOf(" \t");
    CString word = blank < 0 ? line : line.Left(blank);
    // Mid drops one blank and TrimLeft the others: "formula  MA 8" returns "formula" and leaves
    // "MA 8". A line of a single word leaves an empty rest.
    line = blank < 0 ? CString() : line.Mid(blank + 1);
    line.TrimLeft();
    return word;
}

// The word is taken off the line even when it turns out not to be a number. strtod has to stop at
// the terminating zero, so "5" passes and "5x" fails.
bool ParseNumber(CString& line, double& value) {
    const CString word = FirstWord(line);
    if (word.IsEmpty()) return false;
    char* end = nullptr;
    value = std::strtod(word.GetString(), &end);
    return end != nullptr && *end == '\0';
}

FormulaTreeNode MakeNode(uint8_t kind, const CString& text, int type, int image) {
    FormulaTreeNode node;
    node.kind = kind;
    node.text = text;
    node.type = static_cast<uint8_t>(type);
    node.image = node.selectedImage = image;
    return node;
}

// Reads the text line by line; the tree's nodes go to the list, other trees are passed over.
class LibraryReader {
public:
    LibraryReader(const char* text, const char* treeName, int treeType, FormulaNodeList& nodes)
        : m_text(text), m_tree(treeName), m_type(treeType), m_nodes(nodes) {}
    // Frees a formula whose source was never completed because reading stopped early; ReadSource
    // clears the pointer once a formula is finished.
    ~LibraryReader() { delete m_formula; }
    LibraryReader(const LibraryReader&) = delete;
    LibraryReader& operator=(const LibraryReader&) = delete;

    bool Read() {
        CString line;
        while (NextLine(line)) {
            CString rest = line;
            const CString word = FirstWord(rest);
            // Blank and # lines are skipped only between directives. ReadSource fetches its own
            // lines, so a # line inside a source block stays part of the source.
            if (word.IsEmpty() || word[0] == '#') continue;
            if (!Directive(word, rest)) return false;
        }
        // Fails when the wanted tree never appeared or the text ends with a formula still waiting
        // for its source.
        return m_found && m_formula == nullptr;
    }

private:
    bool NextLine(CString& line) {
        if (*m_text == '\0') return false;
        const char* end = std::strchr(m_text, '\n');
        const size_t length = end != nullptr ? static_cast<size_t>(end - m_text) : std::strlen(m_text);
        line = CString(m_text, static_cast<int>(length));
        line.TrimRight("\r");
        // Steps over the newline when there is one. With "ab\r\ncd" the length is 3, the line
        // becomes "ab" and reading goes on at "cd"; the last line moves to the terminating zero
        // and the next call returns false.
        m_text += length + (end != nullptr ? 1 : 0);
        return true;
    }

    bool Directive(const CString& word, CString& rest) {
        if (word == "tree") {
            // Every tree line sets this afresh, so the next tree's line also ends the wanted one.
            m_inTree = rest == m_tree;
            if (m_inTree) {
                if (m_found) return false;  // a tree named twice
                m_found = true;
                m_nodes.Add(MakeNode(FormulaTreeNode::KindRoot, rest, m_type, kRootImage));
            }
            return true;
        }
        if (word == "group") {
            if (rest.IsEmpty()) return false;
            if (m_inTree) m_nodes.Add(MakeNode(FormulaTreeNode::KindGroup, rest, m_type, kGroupImage));
            return true;
        }
        if (word == "formula") return BeginFormula(rest);
        if (word == "param") return AddParameter(rest);
        if (word == "source") return ReadSource();
        return false;
    }

    // Takes a name, a flag number and the remaining text as description: "MA 8 Moving average"
    // gives MA, 8 and "Moving average".
    bool BeginFormula(CString& rest) {
        if (m_formula != nullptr) return false;  // the last one's source is missing
        const CString name = FirstWord(rest);
        double flags = 0;
        if (name.IsEmpty() || !ParseNumber(rest, flags)) return false;
        m_formula = new CExpression;
        m_formula->SetName(name);
        // This is the wanted tree's type even for a formula of another tree; such a formula is
        // deleted again in ReadSource.
        m_formula->m_kind = static_cast<uint8_t>(m_type);
        m_formula->AddFlags(static_cast<uint32_t>(flags));
        m_formula->SetDescription(rest);
        return true;
    }

    bool AddParameter(CString& rest) {
        if (m_formula == nullptr) return false;
        const CString name = FirstWord(rest);
        double value = 0, minimum = 0, maximum = 0, step = 0;
        // The order is value, minimum, maximum, step, with nothing after them. "N 5 1 100 1" is
        // accepted, while "N 0 1 100 1" fails because the value lies below the minimum.
        if (name.IsEmpty() || !ParseNumber(rest, value) || !ParseNumber(rest, minimum) || !ParseNumber(rest, maximum) ||
            !ParseNumber(rest, step) || !rest.IsEmpty() || minimum > value || value > maximum)
            return false;
        // Created after all the checks, so a rejected line leaves nothing to free.
        auto* parameter = new CNumericValue;
        parameter->SetMinimum(minimum);
        parameter->SetMaximum(maximum);
        parameter->SetStep(step);
        parameter->SetValue(value);
        m_formula->AddParameter(name, parameter);
        return true;
    }

    bool ReadSource() {
        if (m_formula == nullptr) return false;
        CString source, line;
        bool ended = false;
        while (!ended && NextLine(line)) {
            // Trim changes the line in place: source lines are stored without their indentation,
            // and an indented "end" closes the block too.
            if (line.Trim() == "end") ended = true;
            else source += line + "\r\n";
        }
        if (!ended || source.IsEmpty()) return false;
        m_formula->SetSource(source);
        if (m_inTree) {
            // From here the holder carries the formula and the node carries the holder into the
            // list. Clearing m_formula below keeps the destructor from deleting it.
            auto* holder = new CExpValue;
            holder->SetFormula(m_formula);
            FormulaTreeNode node = MakeNode(FormulaTreeNode::KindFormula, m_formula->GetName(), m_type,
                                            GetFormulaTypeImage(m_type));
            node.holder = holder;
            m_nodes.Add(std::move(node));
        } else {
            delete m_formula;
        }
        m_formula = nullptr;
        return true;
    }

    const char* m_text;
    CString m_tree;
    int m_type;
    FormulaNodeList& m_nodes;
    bool m_inTree = false;
    bool m_found = false;
    CExpression* m_formula = nullptr;
};

// The name and type arrays run in parallel; 0 stands for an unknown name.
int TreeType(const char* treeName) {
    for (int i = 0; i < kFormulaTreeCount; ++i)
        if (std::strcmp(kFormulaTreeNames[i], treeName) == 0) return kFormulaTreeTypes[i];
    return 0;
}

}  // namespace

const char* GetDefaultFormulaText() { return kDefaultFormulaText; }

// The caller gets either a complete tree or an empty list, since the nodes are cleared at the
// start and again on failure. A null text selects the compiled-in one.
bool BuildDefaultFormulaTree(const char* treeName, FormulaNodeList& nodes, const char* text) {
    nodes.Clear();
    const int type = treeName != nullptr ? TreeType(treeName) : 0;
    if (type == 0) return false;
    LibraryReader reader(text != nullptr ? text : kDefaultFormulaText, treeName, type, nodes);
    if (!reader.Read()) {
        nodes.Clear();
        return false;
    }
    // The recycle bin is a second root with a type of its own. It is not in the text and has to
    // come last.
    nodes.Add(MakeNode(FormulaTreeNode::KindRoot, "回收站", kRecycleBinType, kRootImage));
    return true;
}

int WriteDefaultFormulaFiles(const char* folder) {
    // The result is not checked, as the call also fails for a folder that already exists; a folder
    // that cannot be made shows up when the file is saved.
    if (folder != nullptr && *folder != '\0') ::CreateDirectoryA(folder, nullptr);
    int written = 0;
    for (const char* tree : kFormulaTreeNames) {
        const CString path = GetFormulaTreeFilePath(tree, folder);
        if (::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) continue;  // the user's file stays
        FormulaNodeList nodes;
        // Files written before a failure stay on disk, although -1 replaces their count.
        if (!BuildDefaultFormulaTree(tree, nodes) || SaveFormulaTreeFile(path, tree, nodes.Nodes()) != 1) return -1;
        ++written;
    }
    return written;
}
