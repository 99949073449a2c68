/*
 * Walks a parsed layout from the top down and returns the first problem found as text, or an empty
 * string when there is none. The document's own fields are tested first, then the tree is searched
 * depth first by recursion. The location text grows on the way down, so an error deep in the tree
 * names the route to it.
 */
#include "tools/layout/LayoutChecker.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Matching is exact and case-sensitive; a new kind of node has to be added here before a layout
// using it can be baked.
constexpr std::array<std::string_view, 7> kinds = {"node", "sprite", "button", "text", "image", "panel", "listview"};

// Gives for example root "menu" for a named node; a missing name, or one that is not a string,
// leaves the bare location.
std::string describe(const nlohmann::json& node, const std::string& where) {
    const auto name = node.find("name");
    return name != node.end() && name->is_string() ? where + " \"" + name->get<std::string>() + "\"" : where;
}

}  // namespace

std::string LayoutChecker::check(const nlohmann::json& document) {
    if (!document.is_object()) {
        return "the document is not a JSON object";
    }
    if (document.value("format", "") != format) {
        return std::string("\"format\" is not \"") + format + "\"";
    }
    const auto v = document.find("version");
    // The type is tested before get<int>, so 1.0, which is parsed as a floating-point number, is
    // refused although it equals 1.
    if (v == document.end() || !v->is_number_integer() || v->get<int>() != version) {
        return "\"version\" is not " + std::to_string(version);
    }
    const auto root = document.find("root");
    if (root == document.end()) {
        return "there is no \"root\"";
    }
    return checkNode(*root, "root");
}

std::string LayoutChecker::checkNode(const nlohmann::json& node, const std::string& where) {
    if (!node.is_object()) {
        return where + " is not an object";
    }
    const auto kind = node.find("kind");
    if (kind == node.end() || !kind->is_string()) {
        return describe(node, where) + " has no \"kind\"";
    }
    if (std::find(kinds.begin(), kinds.end(), kind->get<std::string>()) == kinds.end()) {
        return describe(node, where) + " has the unknown kind \"" + kind->get<std::string>() + "\"";
    }
    const auto children = node.find("children");
    if (children == node.end()) {
        return "";
    }
    if (!children->is_array()) {
        return describe(node, where) + ": \"children\" is not a list";
    }
    for (size_t i = 0; i < children->size(); ++i) {
        // Children count from 0, so the first child of the root "menu" is reported as root "menu"
        // > child 0.
        if (std::string error = checkNode((*children)[i], describe(node, where) + " > child " + std::to_string(i));
            !error.empty()) {
            return error;
        }
    }
    return "";
}
