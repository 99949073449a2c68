#pragma once
// Checks a layout document before it is baked: the format name and version, and
// that every node is an object of a known kind whose children are a list.
#include <string>

#include <nlohmann/json.hpp>

class LayoutChecker {
public:
    static constexpr const char* format = "glissando-layout";
    static constexpr int version = 1;

    // "" when the document is sound, else what is wrong and where.
    static std::string check(const nlohmann::json& document);

private:
    static std::string checkNode(const nlohmann::json& node, const std::string& where);
};
