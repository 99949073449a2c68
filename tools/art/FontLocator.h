#pragma once
// Finds the Liberation Sans files the pictures' words are set in: fontconfig first,
// then the folder Debian's fonts-liberation installs to.
#include <string>

class FontLocator {
public:
    // The path of the face (style "Regular" or "Bold"), or "" when there is none.
    static std::string find(const std::string& style);
};
