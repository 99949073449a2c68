#pragma once
// One PNG read whole into straight-alpha RGBA bytes.
#include <string>
#include <vector>

struct Picture {
    std::string name;  // file name, used as the frame name
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};
