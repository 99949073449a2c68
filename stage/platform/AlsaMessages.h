#pragma once
// The ALSA library prints its own lines to stderr ("ALSA lib confmisc.c:855:(parse_card)
// cannot find card '0'", eight of them on a machine without a sound card) while SDL looks
// for a device, before the program can say what it does instead. Those lines go to the
// debug log here, and the program's one warning speaks for them.
namespace stage {

class AlsaMessages {
public:
    // Installs the debug-log handler in the process's ALSA library, loading it the way
    // SDL does; nothing when the machine has none. Safe to call more than once.
    static void sendToDebugLog();
};

}  // namespace stage
