#pragma once
// Makes MP3 files with LAME and decodes them whole with libmpg123, the reference the
// length reader and the recorder are judged against.
#include <cstdint>
#include <string>
#include <vector>

struct Mp3Encoding {
    int sampleRate = 48000;
    int channels = 2;
    bool vbr = false;
    bool infoHeader = true;  // LAME's Xing/Info frame at the start
    double seconds = 2.0;
};

// A 440 Hz tone encoded as described; false if LAME or the file refused.
bool writeMp3(const std::string& path, const Mp3Encoding& encoding);

struct DecodedMp3 {
    bool opened = false;
    bool clean = true;  // the decoder reported no error on the way
    double seconds = 0.0;
    double rms = 0.0;  // over all samples, full scale = 32768
};

DecodedMp3 decodeMp3(const std::string& path);
