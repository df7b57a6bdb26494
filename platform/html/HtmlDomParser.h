// CHtmlDomParser: wide text into nodes of the document model, the way the browser engine
// builds its tree for the pages the editor loads and pastes: implied HTML, HEAD and BODY, P
// closed by a block, TBODY and TR implied in tables, void elements, character references
// decoded, an end tag without its start kept as an element named "/X", unknown tags kept, and
// script, style and frame text kept raw (never run). Bounded: at most kHtmlMaxChars are read,
// kHtmlMaxRuns nodes made and kHtmlMaxDomDepth levels nested (deeper elements become siblings).
#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlDomNode.h"

constexpr size_t kHtmlMaxDomDepth = 256;

class CHtmlDomParser {
public:
    // Fills an empty document node with HTML, HEAD and BODY and what the text holds.
    static void ParseDocument(const wchar_t* text, size_t length, CHtmlDomNode& document);
    // Parses a fragment as the content of an element named like context (its table or list
    // rules apply) standing depth levels deep; the new top nodes, each counted for the caller.
    static std::vector<CHtmlDomNode*> ParseFragment(const wchar_t* text, size_t length, const std::wstring& context,
                                                    size_t depth);

private:
    struct Tag {
        std::wstring name;  // upper case
        bool closing = false;
        std::vector<CHtmlDomNode::Attribute> attributes;
    };

    CHtmlDomParser(const wchar_t* text, size_t length, size_t depthLimit);
    void Run();
    bool ReadTag(size_t& i, Tag& tag) const;
    void FlushText(size_t end);
    void AddText(const std::wstring& text);
    void StartTag(const Tag& tag, size_t& i);
    void EndTag(const std::wstring& name);
    // Closes what the new element ends and opens the parts it implies.
    void Prepare(const std::wstring& name);
    void Implied(const wchar_t* name);
    CHtmlDomNode* Top() const { return m_stack.back(); }
    bool CanAddNode() const { return m_nodes < kHtmlMaxRuns; }
    bool AtDepthLimit() const { return m_stack.size() >= m_depthLimit; }
    // Index in the stack of the nearest open element named name, not past a boundary; 0 when none.
    size_t FindOpen(const wchar_t* name, bool tableScope) const;
    void CloseOpen(const wchar_t* name, bool tableScope);
    // Appends a new element to the top (pushed unless void or at the depth limit).
    CHtmlDomNode* Open(const std::wstring& name, const std::vector<CHtmlDomNode::Attribute>& attributes, bool push);
    void ReadRawText(size_t& i, CHtmlDomNode& element, bool decode);
    void EnterBody();

    const wchar_t* m_p;
    size_t m_n;
    size_t m_depthLimit;
    size_t m_textStart = 0;
    size_t m_nodes = 0;
    std::vector<CHtmlDomNode*> m_stack;  // the chain of open elements; the first m_base stay
    size_t m_base = 1;
    CHtmlDomNode* m_html = nullptr;  // document parse only
    CHtmlDomNode* m_head = nullptr;
    CHtmlDomNode* m_body = nullptr;
    bool m_inHead = false;
};
