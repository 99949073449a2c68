#pragma once
// How every screen and panel puts its layout file on stage.
#include <string>

#include "stage/core/Node.h"

// The layout file's root sized to the visible area, tagged, laid out and added to
// `parent`. Null (the loader logs why) when the file gives no tree.
stage::Node* addLayoutRoot(stage::Node* parent, const std::string& file, int tag);
