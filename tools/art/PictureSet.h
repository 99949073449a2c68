#pragma once
// Every picture painted in one run, by the sheet or folder it belongs to, in the
// order they were painted.
#include <string>
#include <vector>

#include "tools/art/Canvas.h"

class PictureSet {
public:
    struct Picture {
        std::string group;  // sheet name, or the folder the file goes to
        std::string name;   // file name, which is also the frame name
        Canvas canvas;
    };

    void add(const std::string& group, const std::string& name, Canvas canvas) {
        pictures.push_back({group, name, std::move(canvas)});
    }
    const std::vector<Picture>& getPictures() const { return pictures; }
    const Canvas* find(const std::string& name) const {
        for (const Picture& p : pictures) {
            if (p.name == name) {
                return &p.canvas;
            }
        }
        return nullptr;
    }

private:
    std::vector<Picture> pictures;
};
