#pragma once
// The playing length of an MP3 file, found without decoding it.
#include <string>

class Mp3Duration {
public:
    // Seconds of audio: from the Xing/Info or VBRI header of the first frame when it
    // has one and the file is whole, otherwise by walking the frame headers. 0.0 for a
    // file that is missing, unreadable or holds no MPEG layer III frames.
    static double secondsOf(const std::string& path);
};
