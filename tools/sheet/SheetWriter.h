#pragma once
// Writes a packed sheet: the sheet PNG, each picture surrounded by copies of its own
// edge pixels so that filtering at any zoom never reaches a neighbour, and the frame
// list as an XML property list with the same base name.
#include <string>
#include <vector>

#include "tools/sheet/Picture.h"
#include "tools/sheet/SheetLayout.h"

class SheetWriter {
public:
    // `basePath` without ending; false with a message on stderr on failure.
    static bool write(const std::vector<Picture>& pictures, const SheetLayout& layout, int border,
                      const std::string& basePath);

    static std::vector<unsigned char> compose(const std::vector<Picture>& pictures, const SheetLayout& layout,
                                              int border);
    static std::string frameList(const std::vector<Picture>& pictures, const SheetLayout& layout,
                                 const std::string& textureFileName);
};
