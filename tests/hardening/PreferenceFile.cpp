/*
 * Reads a preference XML file with pugixml into a map from key to type and text, and judges that
 * map against a fixed table of rules. Loading keeps the texts as strings and checks no values;
 * numbers are parsed only when getFloat or findImplausible asks. The judgement runs both ways:
 * each rule needs a fitting entry, then each entry needs a rule.
 */
#include "tests/hardening/PreferenceFile.h"

#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

namespace {

// For numbers both bounds are allowed values; a bool rule leaves them unread.
struct Rule {
    const char* key;
    const char* type;
    double low, high;  // for numbers
};

constexpr double kSmallestZoom = 0.1836969;
constexpr Rule kRules[] = {
    {"isHaveSaveFileXml", "bool", 0, 0},
    {"isText", "bool", 0, 0},
    {"curIndex", "int", 0, 2},
    {"single", "float", 0, 1},
    {"pk1", "float", 0, 1},
    {"pk2", "float", 0, 1},
    {"double1", "float", 0, 1},
    {"double2", "float", 0, 1},
    {"sgScale", "float", kSmallestZoom, 1.5},
    {"pkScale", "float", kSmallestZoom, 1.5},
    {"dbScale", "float", kSmallestZoom, 1.5},
};

// The end pointer must reach the end of the text, so "0.5x" gives nothing rather than 0.5. strtod
// also accepts "nan" and "inf", hence the finite check.
std::optional<double> wholeNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool fits(const Rule& rule, const std::string& text) {
    if (std::string(rule.type) == "bool") return text == "true" || text == "false";
    const std::optional<double> value = wholeNumber(text);
    if (!value) return false;
    if (std::string(rule.type) == "int" && *value != std::floor(*value)) return false;
    // Floats are written with nine digits: the smallest zoom reads back a hair off.
    return *value >= rule.low - 1e-7 && *value <= rule.high + 1e-7;
}

}  // namespace

std::optional<PreferenceFile> PreferenceFile::read(const std::string& path) {
    pugi::xml_document document;
    // Without these flags pugixml would drop a text of blanks only and turn carriage returns into
    // newlines; the entry's text is to be judged as it was written.
    constexpr unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;
    if (!document.load_file(path.c_str(), options)) return std::nullopt;
    const pugi::xml_node root = document.child("preferences");
    if (!root) return std::nullopt;
    PreferenceFile file;
    // An entry whose key came earlier in the file replaces that one, so the last duplicate counts.
    for (const pugi::xml_node entry : root.children("entry"))
        file.entries[entry.attribute("key").value()] = {entry.attribute("type").value(), entry.child_value()};
    return file;
}

std::optional<float> PreferenceFile::getFloat(const std::string& key) const {
    auto it = entries.find(key);
    if (it == entries.end() || it->second.type != "float") return std::nullopt;
    const std::optional<double> value = wholeNumber(it->second.text);
    if (!value) return std::nullopt;
    return static_cast<float>(*value);
}

std::string PreferenceFile::findImplausible() const {
    for (const Rule& rule : kRules) {
        auto it = entries.find(rule.key);
        if (it == entries.end()) return std::string(rule.key) + " missing";
        if (it->second.type != rule.type || !fits(rule, it->second.text))
            return std::string(rule.key) + " = " + it->second.type + " \"" + it->second.text + "\"";
    }
    for (const auto& [key, entry] : entries) {
        bool known = false;
        for (const Rule& rule : kRules) known = known || key == rule.key;
        if (!known) return "the unknown key " + key;
    }
    return "";
}
