#pragma once
// A recording's two files in the recordings folder, which move as one: its sound,
// name.mp3, and, when it has them, its notes, name.mid. A recording a recorder still
// writes, in this program or another, holds its file's lock (flock) and is left alone.
// A rename or removal reaches the disk soon after, from the FileSyncer's thread.
// The causes returned are the system's words ("Read-only file system").
#include <string>

class RecordingPair {
public:
    // `folder` ends with "/".
    RecordingPair(std::string inFolder, std::string recordingName)
        : folder(std::move(inFolder)), name(std::move(recordingName)) {}

    bool isBeingRecorded() const;
    // The sound or the notes of a recording already have `name`.
    static bool isNameTaken(const std::string& folder, const std::string& name);
    // Both files take the new name, or neither does; the sound's title follows. Empty
    // when done, else why not.
    std::string renameTo(const std::string& newName) const;
    struct Removal {
        bool removed = false;  // the sound file was there and is gone
        std::string why;       // why it is still there; empty when it is not
    };
    // Both files go.
    Removal remove() const;

private:
    std::string soundPath() const { return folder + name + ".mp3"; }
    std::string notesPath() const { return folder + name + ".mid"; }
    bool hasNotes() const;

    std::string folder;
    std::string name;
};
