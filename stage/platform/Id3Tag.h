#pragma once
// An ID3v2.4 tag of a fixed size, for the start of an MP3 file: the title, the date and the
// program that made the file, in UTF-8. The fixed size leaves room for a longer title
// later, so retitling rewrites the tag in place without moving the sound after it.
#include <string>

namespace stage {

class Id3Tag {
public:
    static constexpr size_t kBytes = 1024;

    struct Fields {
        std::string title;
        std::string date;  // "2027-01-03T23:20:05"
        std::string program;
    };

    // kBytes of tag; a title too long for them is cut at a character's end.
    static std::string make(const Fields& fields);
    // Gives the file's own tag (one make() wrote) a new title. False, and the file as it
    // was, when the file does not start with such a tag or cannot be written.
    static bool retitle(const std::string& path, const std::string& title);
};

}  // namespace stage
