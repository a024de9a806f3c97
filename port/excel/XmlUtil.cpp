/*
 * Helpers over tinyxml2 that match names by the part after the last colon, so "x:row" and "row"
 * both match "row". Child finds the first matching child element and Next the following matching
 * sibling, so together they walk one kind of element in a list; Parse and Print convert between
 * text and a document.
 */
#include "XmlUtil.h"

#include <cstring>

namespace excel::xml {

const char* LocalName(const char* name) {
    // A null name gives "", so the strcmp calls here never see null.
    if (!name) return "";
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

bool Is(const tinyxml2::XMLElement* el, const char* local) {
    return el && std::strcmp(LocalName(el->Name()), local) == 0;
}

tinyxml2::XMLElement* Child(tinyxml2::XMLNode* parent, const char* local) {
    if (!parent) return nullptr;
    for (auto* el = parent->FirstChildElement(); el; el = el->NextSiblingElement())
        if (Is(el, local)) return el;
    return nullptr;
}

tinyxml2::XMLElement* Next(tinyxml2::XMLElement* el, const char* local) {
    for (el = el ? el->NextSiblingElement() : nullptr; el; el = el->NextSiblingElement())
        if (Is(el, local)) return el;
    return nullptr;
}

const char* Attr(const tinyxml2::XMLElement* el, const char* local, bool prefixed) {
    if (!el) return nullptr;
    for (auto* a = el->FirstAttribute(); a; a = a->Next()) {
        // With `prefixed` false, "r:id" is skipped when asking for "id"; with it true, a plain
        // "id" is skipped.
        const bool hasPrefix = std::strchr(a->Name(), ':') != nullptr;
        if (hasPrefix == prefixed && std::strcmp(LocalName(a->Name()), local) == 0) return a->Value();
    }
    return nullptr;
}

std::string Prefix(const tinyxml2::XMLElement* el) {
    const char* name = el->Name();
    const char* colon = std::strrchr(name, ':');
    // The colon is kept: "x:row" gives "x:".
    return colon ? std::string(name, colon + 1) : std::string();
}

bool Parse(tinyxml2::XMLDocument& doc, const std::string& text) {
    // A document that parses but has no root element also counts as a failure.
    return doc.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS && doc.RootElement();
}

std::string Print(const tinyxml2::XMLDocument& doc) {
    tinyxml2::XMLPrinter printer(nullptr, true);
    doc.Print(&printer);
    // CStrSize counts the terminating null, hence the minus one.
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

std::string Text(const tinyxml2::XMLElement* el) {
    std::string out;
    if (!el) return out;
    for (auto* node = el->FirstChild(); node; node = node->NextSibling()) {
        // Only direct text children are joined; child elements are not searched.
        if (auto* t = node->ToText()) out += t->Value();
    }
    return out;
}

}  // namespace excel::xml
