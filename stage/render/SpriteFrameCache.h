#pragma once
// Sprite frames by name, filled from frame lists (XML property lists) that describe
// a sheet: frame name → rectangle in the sheet's texture.
#include <map>
#include <string>

#include "stage/core/RefPtr.h"
#include "stage/render/FrameListParser.h"
#include "stage/render/SpriteFrame.h"

namespace stage {

class Texture;

class SpriteFrameCache {
public:
    // The current stage's (see Stage).
    static SpriteFrameCache& getInstance();
    SpriteFrameCache() = default;

    // Adds the frames of a frame list (a name resolved through the file locator) cut
    // from `texture`. A file that cannot be read or parsed adds nothing; a frame whose
    // rectangle leaves the texture is skipped; both log the file (and frame). False
    // when nothing was added.
    bool addSpriteFramesWithFile(const std::string& plistName, Texture* texture);
    // The same with the texture named in the list's metadata, or else the picture of
    // the same base name with ".png", taken from the texture cache.
    bool addSpriteFramesWithFile(const std::string& plistName);
    // Replaces a frame of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when missing.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeAll();
    size_t getFrameCount() const { return frames.size(); }

private:
    // Reads and parses a frame list; false (logged) when it cannot.
    static bool readList(const std::string& plistName, std::string& path, FrameListParser::Result& list);
    bool addFrames(const std::string& path, const FrameListParser::Result& list, Texture* texture);

    std::map<std::string, RefPtr<SpriteFrame>> frames;
};

}  // namespace stage
