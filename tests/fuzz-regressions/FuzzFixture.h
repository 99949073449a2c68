#pragma once
// The bytes of an input a fuzzer found, kept in this folder.
#include <fstream>
#include <iterator>
#include <string>

inline std::string fuzzFixturePath(const std::string& name) {
    return std::string(GLISSANDO_SOURCE_DIR) + "/tests/fuzz-regressions/" + name;
}

inline std::string readFuzzFixture(const std::string& name) {
    std::ifstream in(fuzzFixturePath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
