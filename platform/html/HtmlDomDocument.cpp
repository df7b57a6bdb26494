#include "platform/html/HtmlDomDocument.h"
#include <algorithm>
#include "platform/html/HtmlDocument.h"
#include "platform/html/HtmlDomParser.h"
#include "platform/html/HtmlDomRange.h"

CHtmlDomDocument::CHtmlDomDocument() : CHtmlDomNode(HtmlNodeType::Document, L"#document") {}

CHtmlDomDocument* CHtmlDomDocument::Create()
{
    CHtmlDomDocument* doc = new CHtmlDomDocument();
    CHtmlDomParser::ParseDocument(L"", 0, *doc);
    return doc;
}

bool CHtmlDomDocument::SetDesignMode(const std::wstring& mode)
{
    if (_wcsicmp(mode.c_str(), L"on") == 0)
        m_designMode = L"On";
    else if (_wcsicmp(mode.c_str(), L"off") == 0)
        m_designMode = L"Off";
    else
        return false;
    return true;
}

CHtmlDomNode* CHtmlDomDocument::DocumentElement() const
{
    for (size_t i = 0; i < ChildCount(); ++i)
        if (Child(i)->IsElement())
            return Child(i);
    return nullptr;
}

CHtmlDomNode* CHtmlDomDocument::Body() const
{
    std::vector<CHtmlDomNode*> bodies;
    CollectElements(L"BODY", bodies);
    return bodies.empty() ? nullptr : bodies.front();
}

HRESULT CHtmlDomDocument::Load(IStream* stream)
{
    if (stream == nullptr)
        return E_POINTER;
    std::string bytes;
    char buffer[16384];
    while (bytes.size() < kHtmlMaxChars) {
        ULONG read = 0;
        const ULONG want = static_cast<ULONG>(std::min<size_t>(sizeof buffer, kHtmlMaxChars - bytes.size()));
        const HRESULT hr = stream->Read(buffer, want, &read);
        if (FAILED(hr))
            return hr;
        bytes.append(buffer, std::min<ULONG>(read, want));
        if (hr == S_FALSE || read == 0)
            break;
    }
    // The text is 7-bit (every other character arrives as a reference): a byte is a character.
    std::wstring text(bytes.size(), L'\0');
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char c) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); });
    LoadText(text);
    return S_OK;
}

void CHtmlDomDocument::LoadText(const std::wstring& html)
{
    ClearSelection();
    RemoveAllChildren();
    CHtmlDomParser::ParseDocument(html.data(), html.size(), *this);
    if (m_loadHook != nullptr)
        m_loadHook(m_loadContext);
}

void CHtmlDomDocument::ClearSelection()
{
    m_kind = HtmlSelectionKind::None;
    m_start = HtmlDomPoint();
    m_end = HtmlDomPoint();
    m_controls.clear();
}

void CHtmlDomDocument::SetTextSelection(CHtmlDomNode* startNode, size_t startOffset, CHtmlDomNode* endNode,
                                        size_t endOffset)
{
    ClearSelection();
    if (startNode == nullptr || endNode == nullptr || startNode->OwnerDocument() != this ||
        endNode->OwnerDocument() != this)
        return;
    m_kind = HtmlSelectionKind::Text;
    m_start = {startNode, startOffset};
    m_end = {endNode, endOffset};
    if (CHtmlDomRange::Compare(m_end, m_start) < 0)
        std::swap(m_start, m_end);
}

void CHtmlDomDocument::SetControlSelection(const std::vector<CHtmlDomNode*>& elements)
{
    ClearSelection();
    for (CHtmlDomNode* e : elements)
        if (e != nullptr && e->OwnerDocument() == this &&
            (e->Offers(HtmlNodePart::Image) || e->Offers(HtmlNodePart::Table) || e->Offers(HtmlNodePart::Rule)))
            m_controls.emplace_back(e);
    if (!m_controls.empty())
        m_kind = HtmlSelectionKind::Control;
}

CHtmlDomRange* CHtmlDomDocument::CreateRange()
{
    switch (m_kind) {
    case HtmlSelectionKind::Text:
        return new CHtmlDomRange(*this, m_start, m_end);
    case HtmlSelectionKind::Control: {
        std::vector<CHtmlDomPtr<CHtmlDomNode>> live;
        for (const auto& c : m_controls)
            if (c->OwnerDocument() == this)
                live.push_back(c);
        if (live.empty())
            return nullptr;
        return new CHtmlDomRange(*this, std::move(live));
    }
    case HtmlSelectionKind::None:
        break;
    }
    return nullptr;
}

DWORD CHtmlDomDocument::QueryCommandStatus(DWORD commandId) const
{
    return m_commands != nullptr ? m_commands->QueryStatus(commandId) : 0;
}

BOOL CHtmlDomDocument::ExecCommand(DWORD commandId, const std::wstring& argument, bool prompt)
{
    return m_commands != nullptr && m_commands->Exec(commandId, argument, prompt);
}

bool CHtmlDomDocument::QueryCommandValue(DWORD commandId, std::wstring& value) const
{
    value.clear();
    return m_commands != nullptr && m_commands->QueryValue(commandId, value);
}
