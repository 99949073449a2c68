/*
 * Gets its results from external programs and passes them on as text. The monitor lets
 * jack_midi_dump write to a file and rereads that file until enough note lines have appeared,
 * while the two file readers run Python scripts and return their output. start must come before
 * waitForNotes, as it sets the path that is read.
 */
#include "tests/support/MidiTools.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/JackServer.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> noteLines(const std::string& dump) {
    std::vector<std::string> notes;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        // Matches both "note on" and "note off"; cutting from there drops whatever the tool
        // printed in front.
        size_t at = line.find("note o");
        if (at != std::string::npos) notes.push_back(line.substr(at));
    }
    return notes;
}

}  // namespace

bool MidiMonitor::start(const std::string& path) {
    outputPath = path;
    return dump.start({"jack_midi_dump"}, path) && JackServer::waitForPort("midi-monitor:input", 5);
}

std::vector<std::string> MidiMonitor::waitForNotes(size_t count, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::string> notes = noteLines(readAll(outputPath));
    // On timeout the notes found so far are returned, so the list can be shorter than count; it
    // can also be longer.
    while (notes.size() < count && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        notes = noteLines(readAll(outputPath));
    }
    return notes;
}

std::string readMidiFile(const std::string& path) {
    const std::string command =
        "/usr/bin/python3 '" GLISSANDO_SOURCE_DIR "/tests/support/read-midi-file.py' '" + path + "' 2>&1";
    // Standard error is merged into the output, so a script's failure shows up in the returned
    // text.
    return ChildProcess::outputOf(command);
}

std::string readMp3Tags(const std::string& path) {
    const std::string command =
        "/usr/bin/python3 '" GLISSANDO_SOURCE_DIR "/tests/support/read-mp3-tags.py' '" + path + "' 2>&1";
    return ChildProcess::outputOf(command);
}
