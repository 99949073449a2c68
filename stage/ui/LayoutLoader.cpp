/*
 * Turns CBOR layout bytes into a tree of nodes, or into null and a log line. The bytes are walked
 * twice: first to bound the nesting, then to build the JSON document, whose header is checked
 * before its root is read. TreeBuilder then makes each node by its kind, applies the shared
 * properties and recurses into the children. The read helpers report bad values by throwing a
 * Refusal that carries the path of the value, and loadLayoutFromBytes turns it into the log line.
 * Loading does not resolve percent values; the caller runs doLayout for that.
 */
#include "stage/ui/LayoutLoader.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "stage/core/Node.h"
#include "stage/platform/FileLocator.h"
#include "stage/platform/Log.h"
#include "stage/render/SpriteFrame.h"
#include "stage/ui/Button.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutSprite.h"
#include "stage/ui/ListView.h"
#include "stage/ui/Panel.h"
#include "stage/ui/Text.h"

namespace stage {
namespace {

using nlohmann::json;

// Layout trees are a few levels deep; the bound keeps a hostile file from driving the
// recursive readers (the CBOR parser's and ours) into the stack's end.
constexpr int kMaxNesting = 64;
constexpr double kMaxCoordinate = 1e6;
// Bounds anchors and percent values too, not only scales.
constexpr double kMaxScale = 1e3;
// Text is rasterised whole: bounds on its length and size bound the texture.
constexpr double kMaxFontSize = 200;
constexpr size_t kMaxTextBytes = 1024;

// Thrown while reading a file, caught before anything leaves the loader.
struct Refusal {
    // Path and reason, such as "root.children[0].kind: not a string"; the file's name is added
    // where it is caught.
    std::string message;
};

// Being noreturn, it lets the readers use a value straight after its check, and lets create() end
// without a return.
[[noreturn]] void refuse(const std::string& where, const std::string& what) { throw Refusal{where + ": " + what}; }

// Reads the CBOR without building anything, refusing it when nested too deeply, so that
// the parser that builds the document never recurses past the bound.
class NestingCheck : public json::json_sax_t {
public:
    // True tells the parser to go on. Plain values add no depth, so they pass unexamined here.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    // Maps and lists share one count. The 64th level still passes; the 65th returns false, which
    // stops the parse with `error` left empty.
    bool start_object(std::size_t) override { return ++depth <= kMaxNesting; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return --depth >= 0; }
    bool start_array(std::size_t) override { return ++depth <= kMaxNesting; }
    bool end_array() override { return --depth >= 0; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // A filled `error` is how loadLayoutFromBytes tells malformed bytes from a nesting
        // refusal.
        error = e.what();
        return false;
    }

    int depth = 0;
    std::string error;
};

// Null means the key is absent. The pointer reaches into the document, so it holds only while the
// document lives unchanged.
const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The default bound also covers names, kinds, fonts and picture names. It counts bytes, so text
// outside ASCII reaches it with fewer characters.
std::string readString(const json& value, const std::string& where, size_t maxBytes = kMaxTextBytes) {
    if (!value.is_string()) refuse(where, "not a string");
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() > maxBytes) refuse(where, "longer than " + std::to_string(maxBytes) + " bytes");
    return text;
}

bool readBool(const json& value, const std::string& where) {
    if (!value.is_boolean()) refuse(where, "not a boolean");
    return value.get<bool>();
}

float readNumber(const json& value, const std::string& where, double low, double high) {
    if (!value.is_number()) refuse(where, "not a number");
    double number = value.get<double>();
    // NaN compares false with both bounds and would slip through them, hence the separate finite
    // test. The range is checked as a double, before the narrowing to float.
    if (!std::isfinite(number) || number < low || number > high)
        refuse(where, "not between " + std::to_string(low) + " and " + std::to_string(high));
    return static_cast<float>(number);
}

int readInt(const json& value, const std::string& where, int64_t low, int64_t high) {
    if (!value.is_number_integer()) refuse(where, "not an integer");
    // Unsigned values are compared unsigned: 18446744073709551615 read as int64_t would be -1 and
    // pass a range that starts below zero. That branch skips `low`, so `low` must not be above
    // zero, and `high` must not be negative.
    bool inRange = value.is_number_unsigned() ? value.get<uint64_t>() <= uint64_t(high)
                                              : value.get<int64_t>() >= low && value.get<int64_t>() <= high;
    if (!inRange) refuse(where, "not between " + std::to_string(low) + " and " + std::to_string(high));
    return static_cast<int>(value.get<int64_t>());
}

const json& readArray(const json& value, const std::string& where, size_t count) {
    // The exact count is checked here so that callers can index the elements without a test of
    // their own.
    if (!value.is_array() || value.size() != count) refuse(where, "not a list of " + std::to_string(count));
    return value;
}

Vec2 readPair(const json& value, const std::string& where, double low, double high) {
    const json& pair = readArray(value, where, 2);
    return Vec2(readNumber(pair[0], where + "[0]", low, high), readNumber(pair[1], where + "[1]", low, high));
}

uint8_t readByte(const json& value, const std::string& where) {
    // The range makes the cast lossless: 256 is refused instead of wrapping to 0.
    return static_cast<uint8_t>(readInt(value, where, 0, 255));
}

Color3B readColor3(const json& value, const std::string& where) {
    const json& rgb = readArray(value, where, 3);
    return Color3B{readByte(rgb[0], where + "[0]"), readByte(rgb[1], where + "[1]"), readByte(rgb[2], where + "[2]")};
}

Color4B readColor4(const json& value, const std::string& where) {
    const json& rgba = readArray(value, where, 4);
    return Color4B{readByte(rgba[0], where + "[0]"), readByte(rgba[1], where + "[1]"), readByte(rgba[2], where + "[2]"),
                   readByte(rgba[3], where + "[3]")};
}

// Picture files live among the resources: no absolute names, no way up out of them.
bool staysInside(const std::string& file) {
    if (file.empty() || file.front() == '/') return false;
    // Compares one segment between slashes at a time, so "a/../b" fails at its second segment
    // while "a..b/c" passes. After the last segment `end` is the size and `start` one past it,
    // which ends the loop.
    size_t start = 0;
    while (start <= file.size()) {
        size_t end = std::min(file.find('/', start), file.size());
        if (file.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// Reads a whole layout document into a node tree; `file` names it in log lines.
class TreeBuilder {
public:
    // Keeps a reference, so the name must outlive the builder.
    explicit TreeBuilder(const std::string& fileName) : file(fileName) {}

    // `where` is the path of this node, extended for each member and child, so a refusal names the
    // exact spot. Any refusal below abandons the whole tree, not just the node it concerns.
    Node* build(const json& spec, const std::string& where) {
        if (!spec.is_object()) refuse(where, "not a map");
        const json* kind = member(spec, "kind");
        if (!kind) refuse(where, "no kind");
        Node* node = create(readString(*kind, where + ".kind"), spec, where);
        // The make functions return null when the widget could not be created; that becomes a
        // refusal here, so the steps below can rely on a node.
        if (!node) refuse(where, "could not be made");
        applyCommon(*node, spec, where);
        if (const json* children = member(spec, "children")) addChildren(*node, *children, where + ".children");
        return node;
    }

private:
    Node* create(const std::string& kind, const json& spec, const std::string& where) {
        if (kind == "node") return Widget::create();
        if (kind == "sprite") return makeSprite(spec, where);
        if (kind == "button") return makeButton(spec, where);
        if (kind == "text") return makeText(spec, where);
        if (kind == "image") return makeImage(spec, where);
        if (kind == "panel") return makePanel(spec, where);
        if (kind == "listview") return makeListView(spec, where);
        // Names the kind found, since a layout with an unknown kind is refused as a whole rather
        // than loaded with a gap.
        refuse(where + ".kind", "unknown kind \"" + kind + "\"");
    }

    // An empty picture when absent or (logged) out of bounds.
    Picture picture(const json& spec, const char* key, const std::string& where) {
        const json* value = member(spec, key);
        if (!value) return {};
        std::string at = where + "." + key;
        // Exactly one key, so a picture with both "frame" and "file" is refused instead of one
        // silently winning.
        if (!value->is_object() || value->size() != 1) refuse(at, "not a map of one \"frame\" or \"file\"");
        if (const json* frame = member(*value, "frame")) return Picture::frame(readString(*frame, at + ".frame"));
        const json* fileName = member(*value, "file");
        if (!fileName) refuse(at, "neither \"frame\" nor \"file\"");
        Picture found = Picture::file(readString(*fileName, at + ".file"));
        // A wrongly shaped picture refuses the layout, but a file name that fails this test only
        // costs the node its picture.
        if (staysInside(found.name)) return found;
        logWarning("LayoutLoader: \"%s\": %s: picture file \"%s\" lies outside the resources, left out", file.c_str(),
                   at.c_str(), found.name.c_str());
        return {};
    }

    // `found` is the result of the picture setter. ImageView::setPicture returns true for an empty
    // picture, so an image without the key logs nothing.
    void reportMissing(bool found, const Picture& wanted, const std::string& where, const char* key) {
        if (!found)
            logWarning("LayoutLoader: \"%s\": %s.%s: picture \"%s\" not found, shown without it", file.c_str(),
                       where.c_str(), key, wanted.name.c_str());
    }

    Node* makeSprite(const json& spec, const std::string& where) {
        LayoutSprite* sprite = LayoutSprite::create();
        Picture wanted = picture(spec, "picture", where);
        // The sprite has no setter that takes a Picture here, so the frame is looked up directly;
        // an absent picture skips both the lookup and the report.
        if (sprite && !wanted.isEmpty()) {
            SpriteFrame* frame = wanted.find();
            if (frame) sprite->setSpriteFrame(frame);
            reportMissing(frame != nullptr, wanted, where, "picture");
        }
        return sprite;
    }

    Node* makeButton(const json& spec, const std::string& where) {
        Button* button = Button::create();
        if (!button) return nullptr;
        // All three pictures are read before any is set. Each is optional and reported under its
        // own key, so one that is missing does not hide the others.
        Picture normal = picture(spec, "picture", where);
        Picture pressed = picture(spec, "pressed", where);
        Picture disabled = picture(spec, "disabled", where);
        reportMissing(button->setNormalPicture(normal), normal, where, "picture");
        reportMissing(button->setPressedPicture(pressed), pressed, where, "pressed");
        reportMissing(button->setDisabledPicture(disabled), disabled, where, "disabled");
        return button;
    }

    Node* makeText(const json& spec, const std::string& where) {
        const json* text = member(spec, "text");
        const json* font = member(spec, "font");
        const json* fontSize = member(spec, "fontSize");
        // Absent keys fall back to empty text, Arial and size 24.
        Text* widget = Text::create(text ? readString(*text, where + ".text") : "",
                                    font ? readString(*font, where + ".font") : "Arial",
                                    fontSize ? readNumber(*fontSize, where + ".fontSize", 1, kMaxFontSize) : 24);
        if (const json* color = member(spec, "textColor"); color && widget) {
            Color3B rgb = readColor3(*color, where + ".textColor");
            // The file gives three components and the alpha is fixed at 255; transparency comes
            // from the shared "opacity" key.
            widget->setTextColor(Color4B{rgb.r, rgb.g, rgb.b, 255});
        }
        return widget;
    }

    Node* makeImage(const json& spec, const std::string& where) {
        ImageView* image = ImageView::create();
        Picture wanted = picture(spec, "picture", where);
        if (image) reportMissing(image->setPicture(wanted), wanted, where, "picture");
        return image;
    }

    Node* makePanel(const json& spec, const std::string& where) {
        Panel* panel = Panel::create();
        if (!panel) return nullptr;
        if (const json* color = member(spec, "backgroundColor"))
            panel->setBackgroundColor(readColor4(*color, where + ".backgroundColor"));
        Picture wanted = picture(spec, "picture", where);
        reportMissing(panel->setBackgroundPicture(wanted), wanted, where, "picture");
        return panel;
    }

    Node* makeListView(const json& spec, const std::string& where) {
        ListView* list = ListView::create();
        if (!list) return nullptr;
        if (const json* bar = member(spec, "scrollBar"))
            list->setScrollBarEnabled(readBool(*bar, where + ".scrollBar"));
        // Starts at zero, so a file cannot make items overlap through a negative margin.
        if (const json* margin = member(spec, "itemMargin"))
            list->setItemsMargin(readNumber(*margin, where + ".itemMargin", 0, kMaxCoordinate));
        return list;
    }

    // After the kind's own properties, so that a given size wins over a picture's.
    void applyCommon(Node& node, const json& spec, const std::string& where) {
        // Null when the node lacks that base. Keys that need it are then passed over without a log
        // line: "touchEnabled" on a sprite, for example, since LayoutSprite is not a Widget.
        auto* percent = dynamic_cast<PercentLayout*>(&node);
        auto* widget = dynamic_cast<Widget*>(&node);
        // The JSON map is sorted by key, so properties are applied in alphabetical order, not the
        // file's: "anchor" before "position", "position" before "size". Keys without a branch,
        // among them "kind", "children" and "zOrder", are read elsewhere or ignored.
        for (const auto& [key, value] : spec.items()) {
            const std::string at = std::string(where).append(".").append(key);
            if (key == "name")
                node.setName(readString(value, at));
            else if (key == "tag")
                node.setTag(readInt(value, at, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            else if (key == "position")
                node.setPosition(readPair(value, at, -kMaxCoordinate, kMaxCoordinate));
            else if (key == "anchor")
                node.setAnchorPoint(readPair(value, at, -kMaxScale, kMaxScale));
            else if (key == "size")
                node.setContentSize(toSize(readPair(value, at, 0, kMaxCoordinate)));
            else if (key == "scale")
                applyScale(node, value, at);
            else if (key == "visible")
                node.setVisible(readBool(value, at));
            else if (key == "opacity")
                node.setOpacity(readByte(value, at));
            else if (key == "color")
                node.setColor(readColor3(value, at));
            else if (key == "percentPosition" && percent)
                percent->setPercentPosition(readPair(value, at, -kMaxScale, kMaxScale));
            else if (key == "percentSize" && percent)
                percent->setPercentSize(readPair(value, at, 0, kMaxScale));
            else if (key == "touchEnabled" && widget)
                widget->setTouchEnabled(readBool(value, at));
        }
    }

    static Size toSize(Vec2 pair) { return Size(pair.x, pair.y); }

    static void applyScale(Node& node, const json& value, const std::string& where) {
        // One number scales both axes; a pair such as [2, -1] sets them apart. Negative values are
        // within the range.
        if (value.is_number()) return node.setScale(readNumber(value, where, -kMaxScale, kMaxScale));
        Vec2 scale = readPair(value, where, -kMaxScale, kMaxScale);
        node.setScale(scale.x, scale.y);
    }

    // Recurses through build(). Each generation adds a map and a list to the nesting: the document
    // is level 1, the root 2, its children list 3, a child 4. Within 64 levels that allows 32
    // generations of nodes, the last without any list or map of its own.
    void addChildren(Node& parent, const json& children, const std::string& where) {
        if (!children.is_array()) refuse(where, "not a list");
        for (size_t i = 0; i < children.size(); ++i) {
            std::string at = where + "[" + std::to_string(i) + "]";
            // Built whole before it is attached, so the parent receives it with its size, position
            // and own children set. build() has also made sure by now that the entry is a map.
            Node* child = build(children[i], at);
            // Read here because it is an argument of addChild rather than a property set on the
            // node; on the root it has no effect.
            const json* z = member(children[i], "zOrder");
            parent.addChild(child, z ? readInt(*z, at + ".zOrder", -1000000, 1000000) : 0);
        }
    }

    const std::string& file;
};

// Each test relies on those before it. The format comes before the version, so a foreign file is
// reported as such and not as a wrong version.
void checkHeader(const json& document) {
    if (!document.is_object()) refuse("document", "not a map");
    const json* format = member(document, "format");
    if (!format || !format->is_string() || *format != LayoutLoader::kFormat)
        refuse("format", std::string("not \"") + LayoutLoader::kFormat + "\"");
    const json* version = member(document, "version");
    // Only an integer will do: a version stored as 1.0 is refused here, before the comparison that
    // would accept it.
    if (!version || !version->is_number_integer()) refuse("version", "missing");
    if (*version != LayoutLoader::kVersion)
        refuse("version", version->dump() + ", this program reads " + std::to_string(LayoutLoader::kVersion));
    if (!member(document, "root")) refuse("root", "missing");
}

}  // namespace

Node* LayoutLoader::loadLayout(const std::string& name) {
    // An empty path means the locator found nothing; a file that is found but unreadable is logged
    // separately below.
    std::string path = FileLocator::getInstance().fullPathFor(name);
    if (path.empty()) {
        logWarning("LayoutLoader: no layout file \"%s\"", name.c_str());
        return nullptr;
    }
    std::optional<std::string> bytes = FileLocator::getInstance().readFile(path);
    if (!bytes) {
        logWarning("LayoutLoader: \"%s\" cannot be read", name.c_str());
        return nullptr;
    }
    return loadLayoutFromBytes(*bytes, name);
}

Node* LayoutLoader::loadLayoutFromBytes(std::string_view bytes, const std::string& nameForLog) {
    try {
        NestingCheck check;
        // Must run before from_cbor, which builds the document without this bound.
        if (!json::sax_parse(bytes.begin(), bytes.end(), &check, json::input_format_t::cbor))
            refuse("document", check.error.empty() ? "nested deeper than " + std::to_string(kMaxNesting) : check.error);
        json document = json::from_cbor(bytes.begin(), bytes.end());
        checkHeader(document);
        // The document stays alive until the build returns, as the readers hold pointers and
        // references into it.
        return TreeBuilder(nameForLog).build(document["root"], "root");
    } catch (const Refusal& refusal) {
        logWarning("LayoutLoader: \"%s\" refused: %s", nameForLog.c_str(), refusal.message.c_str());
    } catch (const std::exception& e) {
        // Refusal does not derive from std::exception, so both clauses are needed. This one takes
        // what the JSON library and the standard library throw, and keeps it from reaching the
        // caller.
        logWarning("LayoutLoader: \"%s\" refused: %s", nameForLog.c_str(), e.what());
    }
    return nullptr;
}

// Call it after the root has been added to its parent if the root's own percent values should
// count.
void LayoutLoader::doLayout(Node* root) {
    if (!root) return;
    auto* percent = dynamic_cast<PercentLayout*>(root);
    // Resolved before the descent because each child reads this node's content size: with a parent
    // 400 wide, a node at 0.5 becomes 200, and its child at 0.5 then becomes 100. Nodes without
    // percent support are left as they are, but their children are still visited.
    if (percent && root->getParent()) percent->applyPercentLayout(*root, root->getParent()->getContentSize());
    for (const RefPtr<Node>& child : root->getChildren()) doLayout(child.get());
}

}  // namespace stage
