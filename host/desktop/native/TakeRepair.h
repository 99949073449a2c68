#pragma once
// At start-up, before any take runs: completes what a killed program left of its takes in
// the recordings folder, each MIDI file closed with its notes ended at the length of its
// MP3, and removes a take killed before it held any sound. Files another program still
// writes are left alone. Each repair is logged.
#include <string>

class TakeRepair {
public:
    static void repairFolder(const std::string& folder);
};
