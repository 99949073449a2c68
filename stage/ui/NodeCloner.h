#pragma once
// Deep copies of the node trees that layout files build, for list rows made from a
// template. Widgets copy themselves (Widget::clone); plain nodes and sprites are
// copied here. A node of any other class cannot be copied faithfully: it is left
// out of the copy with a log line.
namespace stage {

class Node;

class NodeCloner {
public:
    // The copy, autoreleased, or null when the node's class cannot be copied.
    static Node* clone(const Node* node);
    // Name, tag, geometry, visibility, opacity and colour.
    static void copyNodeProperties(const Node& from, Node& to);
};

}  // namespace stage
