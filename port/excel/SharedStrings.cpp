/*
 * Parses the shared-string part in one streaming pass: each <si> item's text is appended to one
 * buffer and its end offset recorded, so item i spans m_offsets[i] to m_offsets[i + 1]. Depths
 * follow the nesting: <si> at 2, its direct <t> and <r> at 3, a run's <t> at 4.
 */
#include "SharedStrings.h"

#include "XmlReader.h"

namespace excel {

bool SharedStrings::Load(std::string_view part, std::string& error) {
    m_text.clear();
    // The leading 0 makes Size the item count; every Load starts a fresh table.
    m_offsets.assign(1, 0);
    xml::XmlReader reader(part);
    // An item is its plain text (the first <t> directly in <si>) or else its rich-text runs
    // (the first <t> of each <r>); phonetic hints are not part of the text.
    std::string plain, runs;
    bool hasPlain = false, inItem = false, inRun = false, runHasText = false;
    size_t collectDepth = 0;  // depth of the <t> being read, 0 when none
    for (;;) {
        const auto token = reader.Next();
        if (token == xml::XmlReader::Token::Error) {
            error = reader.Error();
            return false;
        }
        if (token == xml::XmlReader::Token::Done) break;
        const size_t depth = reader.Depth();
        if (token == xml::XmlReader::Token::Text) {
            // Only text at the depth of the <t> being collected is taken; it goes to plain once a
            // direct <t> has been seen, and to runs otherwise.
            if (collectDepth && depth == collectDepth) reader.AppendText(hasPlain && collectDepth == 3 ? plain : runs);
            continue;
        }
        const bool start = token == xml::XmlReader::Token::Start;
        if (depth == 2 && reader.Is("si")) {
            if (start) {
                plain.clear();
                runs.clear();
                hasPlain = false;
                inItem = true;
            } else {
                // A direct <t> wins over runs even when it follows them:
                // <si><r><t>a</t></r><t>b</t></si> gives "b".
                m_text += hasPlain ? plain : runs;
                // Offsets are 32-bit, so a table whose text passes UINT32_MAX bytes is refused.
                if (m_text.size() > UINT32_MAX) {
                    error = "the shared strings are too large";
                    return false;
                }
                m_offsets.push_back(static_cast<uint32_t>(m_text.size()));
                inItem = false;
            }
        } else if (inItem && depth == 3 && reader.Is("t")) {
            // Only the first direct <t> is collected; later ones are ignored.
            if (start && !hasPlain) {
                hasPlain = true;
                collectDepth = 3;
            } else if (!start) {
                collectDepth = 0;
            }
        } else if (inItem && depth == 3 && reader.Is("r")) {
            // runHasText is reset at both ends of a run, so each run gives only its first <t>.
            inRun = start;
            runHasText = false;
        } else if (inRun && depth == 4 && reader.Is("t") && !hasPlain) {
            if (start && !runHasText) {
                runHasText = true;
                collectDepth = 4;
            } else if (!start) {
                collectDepth = 0;
            }
        }
    }
    return true;
}

}  // namespace excel
