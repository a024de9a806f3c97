// Small helpers over tinyxml2 for package parts, whose elements may carry a namespace prefix
// ("x:row") depending on the program that wrote them: names are matched by their local part.
#pragma once

#include <tinyxml2.h>

#include <string>

namespace excel::xml {

const char* LocalName(const char* name);
bool Is(const tinyxml2::XMLElement* el, const char* local);
tinyxml2::XMLElement* Child(tinyxml2::XMLNode* parent, const char* local);
tinyxml2::XMLElement* Next(tinyxml2::XMLElement* el, const char* local);
// The attribute by local name ("r:id" matches "id" only when `prefixed`).
const char* Attr(const tinyxml2::XMLElement* el, const char* local, bool prefixed = false);
// The prefix of the element's name including the colon, "" when there is none.
std::string Prefix(const tinyxml2::XMLElement* el);
// Parses a part; false when it is not well-formed XML.
bool Parse(tinyxml2::XMLDocument& doc, const std::string& text);
std::string Print(const tinyxml2::XMLDocument& doc);
// The text of an element and its descendants' text nodes (rich text runs).
std::string Text(const tinyxml2::XMLElement* el);

}  // namespace excel::xml
