#pragma once
// The desktop program run offscreen with a script and killed with SIGKILL, as a phone
// kills an app in the background: at the moment a watched folder has seen a chosen
// number of writes (creating, writing, closing, renaming, removing) to files whose name
// starts as given. The events are the program's own
// writes, so the kill lands inside its work, at a point the caller picks at random.
#include <sys/types.h>

#include <string>
#include <vector>

class KilledRun {
public:
    // `folder` holds the script, the log and the data folder "data". A run whose
    // program ends before the chosen event is not killed; event 0 never comes.
    KilledRun(std::string folder, std::string watchedFolder, std::string namePrefix, int killAtEvent);
    ~KilledRun();
    KilledRun(const KilledRun&) = delete;
    KilledRun& operator=(const KilledRun&) = delete;

    // Starts `program --verbose --offscreen --script <folder>/script.txt --data-dir <folder>/data`,
    // its output in <folder>/log.txt. False when it cannot be started.
    bool start(const std::string& program);

    // Runs every started run to its end, killing each at its event.
    static void finishAll(const std::vector<KilledRun*>& runs);

    // Ended by the kill, not by its own exit.
    bool wasKilled() const;
    // The exit status as waitpid gives it, once the run has ended.
    int getStatus() const { return status; }
    int getEventsSeen() const { return eventsSeen; }
    std::string getLog() const;

private:
    // Reads what the folder saw, kills when due; false once the program has ended.
    bool advance();

    std::string folder;
    std::string watchedFolder;
    std::string namePrefix;
    int killAtEvent;
    int watch = -1;  // inotify descriptor, owned
    pid_t pid = -1;
    int eventsSeen = 0;
    bool ended = false;
    int status = 0;
};
