/*
 * Fills a map of named sprite frames from frame lists and answers lookups from it. Both
 * addSpriteFramesWithFile overloads go through readList, settle on a texture, and hand the parsed
 * list to addFrames, which checks each rectangle before storing a frame. The map holds references
 * but lookups return plain pointers, so a caller that keeps a frame beyond its removal or
 * replacement needs a reference of its own.
 */
#include "stage/render/SpriteFrameCache.h"

#include "stage/platform/CurrentService.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/Log.h"
#include "stage/render/FrameListParser.h"
#include "stage/render/TextureCache.h"

namespace stage {

SpriteFrameCache& SpriteFrameCache::getInstance() { return CurrentService<SpriteFrameCache>::get(); }

namespace {

// The occupied area of a rotated frame is turned a quarter, so width and height swap.
bool fitsTexture(const FrameListParser::Frame& frame, const Texture& texture) {
    float width = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
    float height = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
    // Touching the far edge is allowed. A rotated 60x40 frame at (10, 20) needs a texture at least
    // 50 wide and 80 high.
    return frame.rect.origin.x >= 0 && frame.rect.origin.y >= 0 &&
           frame.rect.origin.x + width <= float(texture.getPixelsWide()) &&
           frame.rect.origin.y + height <= float(texture.getPixelsHigh());
}

// "sheets/ui.plist" with "a.png" gives "sheets/a.png"; a path without a slash gives just the file
// name.
std::string siblingPath(const std::string& path, const std::string& fileName) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? fileName : path.substr(0, slash + 1) + fileName;
}

std::string withExtension(const std::string& path, const std::string& extension) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot counts only after the last slash, so "v1.2/ui" becomes "v1.2/ui.png" and the folder
    // name is not cut.
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + extension;
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName, Texture* texture) {
    std::string path;
    FrameListParser::Result list;
    if (!readList(plistName, path, list)) return false;
    if (!texture) {
        logWarning("SpriteFrameCache: no texture for frame list \"%s\"", path.c_str());
        return false;
    }
    return addFrames(path, list, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    std::string path;
    FrameListParser::Result list;
    if (!readList(plistName, path, list)) return false;
    std::string picture =
        list.textureFileName.empty() ? withExtension(path, ".png") : siblingPath(path, list.textureFileName);
    Texture* texture = TextureCache::getInstance().getTexture(picture);
    if (!texture) {
        logWarning("SpriteFrameCache: no texture for frame list \"%s\"", path.c_str());
        return false;
    }
    return addFrames(path, list, texture);
}

bool SpriteFrameCache::readList(const std::string& plistName, std::string& path, FrameListParser::Result& list) {
    path = FileLocator::getInstance().fullPathFor(plistName);
    // Stays empty both when the name is not found and when the read fails, so one message covers
    // both. It logs plistName because path may be empty.
    std::optional<std::string> bytes;
    if (!path.empty()) bytes = FileLocator::getInstance().readFile(path);
    if (!bytes) {
        logWarning("SpriteFrameCache: cannot read frame list \"%s\"", plistName.c_str());
        return false;
    }
    list = FrameListParser::parse(bytes->data(), bytes->size());
    // An error rejects the whole list, whereas the skipped messages below concern a list that is
    // still used.
    if (!list.error.empty()) {
        logWarning("SpriteFrameCache: frame list \"%s\" unreadable: %s", path.c_str(), list.error.c_str());
        return false;
    }
    for (const std::string& message : list.skipped) {
        logWarning("SpriteFrameCache: frame list \"%s\": %s", path.c_str(), message.c_str());
    }
    return true;
}

// The texture must not be null; both callers check it first.
bool SpriteFrameCache::addFrames(const std::string& path, const FrameListParser::Result& list, Texture* texture) {
    size_t added = 0;
    for (const FrameListParser::Frame& frame : list.frames) {
        if (!fitsTexture(frame, *texture)) {
            logWarning("SpriteFrameCache: frame list \"%s\": frame \"%s\" lies outside its %dx%d texture", path.c_str(),
                       frame.name.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
            continue;
        }
        // A frame of the same name is replaced, but sprites already showing the old one hold their
        // own reference and keep it.
        frames[frame.name] = SpriteFrame::create(texture, frame.rect, frame.rotated, frame.offset, frame.originalSize);
        ++added;
    }
    // One stored frame is enough for true; an empty list, or one whose frames were all skipped,
    // gives false.
    return added > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    // A null frame is ignored and leaves an existing entry of that name in place.
    if (frame) frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = frames.find(name);
    return found == frames.end() ? nullptr : found->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames.erase(name); }

void SpriteFrameCache::removeAll() { frames.clear(); }

}  // namespace stage
