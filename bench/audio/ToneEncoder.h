#pragma once
// LAME as the benchmarks make their tone files: 48 kHz stereo at 128 kbit/s, no ID3 tag;
// with `infoHeader` a VBR/Info header frame, with `standaloneFrames` no bit reservoir, so
// any frame decodes alone. The caller closes it.
#include <lame/lame.h>

inline constexpr int kToneRate = 48000;

inline lame_t openToneEncoder(bool infoHeader, bool standaloneFrames) {
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kToneRate);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, 128);
    lame_set_quality(lame, 7);
    if (standaloneFrames) lame_set_disable_reservoir(lame, 1);
    lame_set_write_id3tag_automatic(lame, 0);
    lame_set_bWriteVbrTag(lame, infoHeader ? 1 : 0);
    lame_init_params(lame);
    return lame;
}
