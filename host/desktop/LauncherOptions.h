#pragma once
// The desktop program's command line.
#include <string>

class LauncherOptions {
public:
    // False for an unknown option, a missing or bad value, or a combination that
    // cannot run; getError() then says which, in one line.
    bool parse(int argc, const char* const* argv);
    const std::string& getError() const { return error; }
    static const char* getUsage();

    bool isHelpRequested() const { return help; }
    bool isVersionRequested() const { return version; }
    // The engine's debug lines on the console too, not only warnings and errors.
    bool isVerbose() const { return verbose; }
    bool isOffscreen() const { return offscreen; }
    bool isFast() const { return fast; }
    const std::string& getScriptPath() const { return scriptPath; }
    const std::string& getAudioOutPath() const { return audioOutPath; }
    const std::string& getLatencyReportPath() const { return latencyReportPath; }
    // The sound device's period asked for, in frames; 0 when not given (the player's own).
    int getAudioPeriod() const { return audioPeriod; }
    // "sdl" (the default) or "jack"; on JACK, whether the outputs are wired to the
    // system's playback ports.
    const std::string& getAudioSystem() const { return audioSystem; }
    bool isConnectWanted() const { return !noConnect; }
    // The folder given, or the Resources folder found for this executable.
    const std::string& getResourcesDir() const { return resourcesDir; }
    // --width or --height was given: a size kept from the last run does not apply.
    bool isSizeGiven() const { return sizeGiven; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // For the Java host: where recordings live ("" for the XDG data folder), and the
    // count the gift badge shows.
    const std::string& getDataDir() const { return dataDir; }
    // MIDI: whether to open the ports, the system asked for ("alsa", "jack" or "" for the
    // default), what else to connect them to ("" for nothing), and whether notes that
    // come in go out again.
    bool isMidiWanted() const { return midi; }
    const std::string& getMidiApi() const { return midiApi; }
    const std::string& getMidiInput() const { return midiInput; }
    const std::string& getMidiOutput() const { return midiOutput; }
    bool isMidiThru() const { return midiThru; }
    int getGiftCount() const { return giftCount; }

private:
    bool fail(const std::string& message);

    bool help = false;
    bool version = false;
    bool verbose = false;
    bool offscreen = false;
    bool fast = false;
    std::string scriptPath;
    std::string audioOutPath;
    std::string latencyReportPath;
    int audioPeriod = 0;
    std::string audioSystem;
    bool noConnect = false;
    std::string resourcesDir;
    bool sizeGiven = false;
    int width = 1280;
    int height = 720;
    std::string dataDir;
    bool midi = false;
    bool midiThru = false;
    std::string midiApi;
    std::string midiInput;
    std::string midiOutput;
    int giftCount = 0;
    std::string error;
};
