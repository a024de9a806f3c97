/*
 * A pull reader over XML held as a string_view: each Next returns one token (start, end, text,
 * done or error). It records the token's name, its attributes as raw undecoded views, and its byte
 * span [m_begin, m_end), so callers can copy untouched bytes as they are. Comments, processing
 * instructions and declarations are skipped. A stack of open names checks nesting, and a
 * self-closing element yields Start and then, on the next call, an End. Entity and character
 * references are decoded only on request, by AppendText and DecodeAttribute. Once Error is
 * returned, every later call returns it again.
 */
#include "XmlReader.h"

#include <cstring>

namespace excel::xml {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// '<' also ends a name, so "<a<b" stops the name at "a" instead of taking in the next tag.
bool EndsName(char c) { return IsSpace(c) || c == '/' || c == '>' || c == '=' || c == '<'; }

// Writes the code point as one to four UTF-8 bytes. For example, 0xE9 becomes 0xC3 0xA9:
// 0xC0|(0xE9>>6) and 0x80|(0xE9&0x3F).
void AppendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The reference at `ref` (after '&', up to ';'): its characters, or false to keep it as written.
bool DecodeReference(std::string_view ref, std::string& out) {
    if (ref == "lt") out += '<';
    else if (ref == "gt") out += '>';
    else if (ref == "amp") out += '&';
    else if (ref == "quot") out += '"';
    else if (ref == "apos") out += '\'';
    else if (ref.size() > 1 && ref[0] == '#') {
        // "#x41" and "#65" both give 65. Only a lower-case 'x' marks hex, so "#X41" fails on the
        // 'X' and stays as written.
        const bool hex = ref[1] == 'x';
        unsigned long cp = 0;
        size_t i = hex ? 2 : 1;
        if (i == ref.size()) return false;
        for (; i < ref.size(); ++i) {
            const char c = ref[i];
            int digit;
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else return false;
            cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
            // The bound is checked after each digit, so a long run of digits stops long before cp
            // can overflow.
            if (cp > 0x10FFFF) return false;
        }
        // Zero and surrogate code points are refused, and their reference text is kept as it is.
        if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        AppendUtf8(out, cp);
    } else {
        return false;
    }
    return true;
}

void Decode(std::string_view raw, std::string& out) {
    size_t i = 0;
    while (i < raw.size()) {
        // Line ends are normalized: "\r\n" and a lone "\r" both become "\n".
        const size_t special = raw.find_first_of("&\r", i);
        if (special == std::string_view::npos) {
            out.append(raw.substr(i));
            return;
        }
        out.append(raw.substr(i, special - i));
        i = special;
        if (raw[i] == '\r') {
            out += '\n';
            i += (i + 1 < raw.size() && raw[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        const size_t semi = raw.find(';', i + 1);
        // The ';' must come within 12 bytes of the '&'. Otherwise, or when the reference is
        // unknown, only the '&' is copied and scanning resumes after it, so "a & b" stays "a & b".
        if (semi != std::string_view::npos && semi - i <= 12 && DecodeReference(raw.substr(i + 1, semi - i - 1), out)) {
            i = semi + 1;
        } else {
            out += '&';
            ++i;
        }
    }
}

}  // namespace

std::string DecodeAttribute(std::string_view raw) {
    std::string out;
    Decode(raw, out);
    return out;
}

XmlReader::XmlReader(std::string_view doc) : m_doc(doc) {
    if (m_doc.substr(0, 3) == "\xEF\xBB\xBF") m_pos = 3;
}

// Only the local name is compared, so "x:row" and "row" both match "row".
bool XmlReader::Is(std::string_view local) const {
    const size_t colon = m_name.rfind(':');
    return (colon == std::string_view::npos ? m_name : m_name.substr(colon + 1)) == local;
}

// `prefixed` picks prefixed or unprefixed attributes only. The pointer is into m_attributes, which
// the next token clears.
const std::string_view* XmlReader::Attr(std::string_view local, bool prefixed) const {
    for (const Attribute& a : m_attributes) {
        const size_t colon = a.name.rfind(':');
        if ((colon != std::string_view::npos) != prefixed) continue;
        if ((colon == std::string_view::npos ? a.name : a.name.substr(colon + 1)) == local) return &a.raw;
    }
    return nullptr;
}

void XmlReader::AppendText(std::string& out) const {
    // CDATA content is taken literally; other text has its references and line ends decoded.
    if (m_cdata) out.append(m_text);
    else Decode(m_text, out);
}

XmlReader::Token XmlReader::Fail(const std::string& what) {
    // m_pos has not advanced past the failing token, so the offset points at its start, such as
    // the '<' of a bad tag.
    m_error = what + " at byte " + std::to_string(m_pos);
    m_token = Token::Error;
    return m_token;
}

bool XmlReader::SkipMarkup() {
    const std::string_view rest = m_doc.substr(m_pos);
    if (rest.substr(0, 4) == "<!--") {
        const size_t end = m_doc.find("-->", m_pos + 4);
        if (end == std::string_view::npos) return false;
        m_pos = end + 3;
        return true;
    }
    if (rest.substr(0, 2) == "<?") {
        const size_t end = m_doc.find("?>", m_pos + 2);
        if (end == std::string_view::npos) return false;
        m_pos = end + 2;
        return true;
    }
    // A document type declaration, its internal subset included; its entities are not used.
    int brackets = 0;
    char quote = 0;
    for (size_t i = m_pos + 2; i < m_doc.size(); ++i) {
        const char c = m_doc[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            m_pos = i + 1;
            return true;
        }
    }
    return false;
}

XmlReader::Token XmlReader::Next() {
    m_cdata = false;
    // The End for a self-closing tag has an empty span (m_begin equals m_end) and pops the name
    // that ReadStart pushed.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        m_selfClosing = false;
        m_attributes.clear();
        m_stack.pop_back();
        m_begin = m_end;
        return m_token = Token::End;
    }
    if (m_token == Token::Error) return m_token;
    for (;;) {
        m_begin = m_pos;
        if (m_pos >= m_doc.size()) {
            if (!m_stack.empty()) return Fail("the part ends inside <" + std::string(m_stack.back()) + ">");
            if (!m_rootSeen) return Fail("the part has no root element");
            return m_token = Token::Done;
        }
        if (m_doc[m_pos] != '<') {
            const void* lt = std::memchr(m_doc.data() + m_pos, '<', m_doc.size() - m_pos);
            const size_t end = lt ? static_cast<size_t>(static_cast<const char*>(lt) - m_doc.data()) : m_doc.size();
            m_text = m_doc.substr(m_pos, end - m_pos);
            // Whitespace outside the root is skipped without a token; any other character there is
            // an error.
            if (m_stack.empty()) {
                for (char c : m_text)
                    if (!IsSpace(c)) return Fail("text outside the root element");
                m_pos = end;
                continue;
            }
            m_pos = m_end = end;
            return m_token = Token::Text;
        }
        const std::string_view rest = m_doc.substr(m_pos);
        if (rest.substr(0, 9) == "<![CDATA[") {
            const size_t end = m_doc.find("]]>", m_pos + 9);
            if (end == std::string_view::npos) return Fail("an unterminated CDATA section");
            if (m_stack.empty()) return Fail("text outside the root element");
            m_text = m_doc.substr(m_pos + 9, end - m_pos - 9);
            m_cdata = true;
            m_pos = m_end = end + 3;
            return m_token = Token::Text;
        }
        // Comments and processing instructions may appear anywhere. A "<!" declaration is allowed
        // only while no element is open, before or after the root.
        if (rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "<!") {
            if (rest.substr(0, 4) != "<!--" && rest.substr(0, 2) == "<!" && !m_stack.empty())
                return Fail("a declaration inside an element");
            if (!SkipMarkup()) return Fail("an unterminated comment or declaration");
            continue;
        }
        return rest.substr(0, 2) == "</" ? ReadEnd() : ReadStart();
    }
}

XmlReader::Token XmlReader::ReadStart() {
    size_t i = m_pos + 1;
    while (i < m_doc.size() && !EndsName(m_doc[i])) ++i;
    if (i == m_pos + 1) return Fail("a tag without a name");
    if (m_stack.empty() && m_rootSeen) return Fail("a second root element");
    if (m_stack.size() >= kMaxDepth) return Fail("elements nested deeper than " + std::to_string(kMaxDepth) + " levels");
    m_name = m_doc.substr(m_pos + 1, i - m_pos - 1);
    m_attributes.clear();
    m_selfClosing = false;
    for (;;) {
        const size_t before = i;
        while (i < m_doc.size() && IsSpace(m_doc[i])) ++i;
        if (i >= m_doc.size()) return Fail("an unterminated tag");
        if (m_doc[i] == '>') {
            ++i;
            break;
        }
        if (m_doc[i] == '/') {
            if (i + 1 >= m_doc.size() || m_doc[i + 1] != '>') return Fail("a stray '/' in a tag");
            m_selfClosing = true;
            i += 2;
            break;
        }
        // `before` is the position just after the name or the previous value, so `<a b="1"c="2">`
        // fails here.
        if (i == before) return Fail("attributes without space between them");
        const size_t nameStart = i;
        while (i < m_doc.size() && !EndsName(m_doc[i])) ++i;
        if (i == nameStart) return Fail("an attribute without a name");
        const std::string_view name = m_doc.substr(nameStart, i - nameStart);
        while (i < m_doc.size() && IsSpace(m_doc[i])) ++i;
        if (i >= m_doc.size() || m_doc[i] != '=') return Fail("an attribute without a value");
        ++i;
        while (i < m_doc.size() && IsSpace(m_doc[i])) ++i;
        if (i >= m_doc.size() || (m_doc[i] != '"' && m_doc[i] != '\'')) return Fail("an unquoted attribute value");
        const char quote = m_doc[i];
        const size_t close = m_doc.find(quote, i + 1);
        if (close == std::string_view::npos) return Fail("an unterminated attribute value");
        const std::string_view raw = m_doc.substr(i + 1, close - i - 1);
        if (raw.find('<') != std::string_view::npos) return Fail("a '<' in an attribute value");
        // The quote character is kept with the raw value, so a writer can reproduce the attribute
        // as it was written.
        m_attributes.push_back({name, raw, quote});
        i = close + 1;
    }
    m_rootSeen = true;
    m_stack.push_back(m_name);
    m_pos = m_end = i;
    // A self-closing element stays on the stack until the pending End is returned.
    m_pendingEnd = m_selfClosing;
    return m_token = Token::Start;
}

XmlReader::Token XmlReader::ReadEnd() {
    size_t i = m_pos + 2;
    while (i < m_doc.size() && !EndsName(m_doc[i])) ++i;
    const std::string_view name = m_doc.substr(m_pos + 2, i - m_pos - 2);
    while (i < m_doc.size() && IsSpace(m_doc[i])) ++i;
    if (i >= m_doc.size() || m_doc[i] != '>') return Fail("an unterminated end tag");
    // The end tag must match the innermost open name exactly, prefix included, so "</row>" cannot
    // close "<x:row>".
    if (m_stack.empty() || m_stack.back() != name)
        return Fail("</" + std::string(name) + "> does not close the open element");
    m_stack.pop_back();
    m_name = name;
    m_attributes.clear();
    m_selfClosing = false;
    m_pos = m_end = i + 1;
    return m_token = Token::End;
}

}  // namespace excel::xml
