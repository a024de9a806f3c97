// A small pull parser over a part's inflated bytes, for the parts that may be large (sheets,
// shared strings): no tree is built, every token carries its byte range so that a writer can
// copy what it does not change, and nesting is bounded so that a hostile part cannot exhaust
// memory. Element names keep their prefix ("x:row"); `Is` matches the local part.
//
// Well-formedness is checked as far as reading needs it: tags close in order, attributes are
// quoted, nothing is left open at the end, and there is one root element. A document type
// declaration is skipped and its entities are not expanded; an unknown entity reference stays
// as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace excel::xml {

class XmlReader {
public:
    // Deeper nesting is an error; workbook parts nest less than ten levels.
    static constexpr size_t kMaxDepth = 1000;

    enum class Token { Start, End, Text, Done, Error };

    struct Attribute {
        std::string_view name;
        std::string_view raw;  // as written, entities not decoded
        char quote;
    };

    explicit XmlReader(std::string_view doc);

    Token Next();

    // The current Start or End element's name, and whether it is a local name.
    std::string_view Name() const { return m_name; }
    bool Is(std::string_view local) const;
    // Depth of the current element (the root is 1); for text, the depth of its parent.
    size_t Depth() const { return m_stack.size() + (m_token == Token::End ? 1 : 0); }
    // A Start token of an element written as <name/>; its End token follows at once.
    bool SelfClosing() const { return m_selfClosing; }
    const std::vector<Attribute>& Attributes() const { return m_attributes; }
    // The raw value of the attribute by local name (prefixed names only when `prefixed`).
    const std::string_view* Attr(std::string_view local, bool prefixed = false) const;

    // Appends the current Text token's characters, entities decoded and line ends normalised.
    void AppendText(std::string& out) const;

    // The bytes of the current token (a self-closing element's End token is empty).
    size_t TokenBegin() const { return m_begin; }
    size_t TokenEnd() const { return m_end; }
    const std::string& Error() const { return m_error; }

private:
    Token Fail(const std::string& what);
    bool SkipMarkup();  // comments, processing instructions, document type
    Token ReadStart();
    Token ReadEnd();

    std::string_view m_doc;
    size_t m_pos = 0;
    Token m_token = Token::Done;
    size_t m_begin = 0, m_end = 0;
    std::string_view m_name;
    std::string_view m_text;
    bool m_cdata = false;
    bool m_selfClosing = false;
    bool m_pendingEnd = false;
    bool m_rootSeen = false;
    std::vector<std::string_view> m_stack;
    std::vector<Attribute> m_attributes;
    std::string m_error;
};

// Decodes an attribute's raw value.
std::string DecodeAttribute(std::string_view raw);

}  // namespace excel::xml
