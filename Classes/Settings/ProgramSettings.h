#pragma once
// The program's own settings, for what it offers beyond the app's preferences. They live
// in a file of their own beside the preference file, so that one keeps exactly its keys.
// Each is off (or at today's level) while absent, so nothing changes until the person
// turns it on; glide fill alone is on, since a glide that skips keys is a fault. Like
// UserData, every setter writes its key and saves at once, and a stored value of the wrong
// type or out of range reads, with a warning, as its first-run value. Main thread.
#include <string>

#include "stage/platform/PreferenceStore.h"

class ProgramSettings {
public:
    // The name of the file, in the folder of the preference file.
    static constexpr const char* kFileName = "settings.xml";
    // The fixed level the computer keyboard plays at, in steps; the top step is the
    // level every press has without touch velocity.
    static constexpr int kKeyboardLevelSteps = 10;

    // Created on first use, never deleted.
    static ProgramSettings* getInstance();

    // Loads the file; "" keeps the settings in memory only (the state at start).
    void setFilePath(const std::string& path) { store.setFilePath(path); }

    // A released key's sound fades out, unless sustain is held.
    bool getDamper() const;
    void setDamper(bool value);
    // A press is louder towards the key's front edge (and harder where touch reports it).
    bool getTouchVelocity() const;
    void setTouchVelocity(bool value);
    // A glide is followed along its way between two touch reports, so every key it
    // crosses sounds, in order; off, only the keys under the reported points do.
    bool getGlideFill() const;
    void setGlideFill(bool value);
    // 0..kKeyboardLevelSteps; a value set out of range is clamped.
    int getKeyboardLevel() const;
    void setKeyboardLevel(int value);

private:
    ProgramSettings() = default;

    // A getter puts the first-run value in place of a stored one it cannot use.
    mutable stage::PreferenceStore store;
};
