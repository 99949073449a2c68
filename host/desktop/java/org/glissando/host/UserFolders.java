package org.glissando.host;

import java.nio.file.Path;
import java.nio.file.Paths;

/** Where the user's data and music live, after the XDG conventions. */
final class UserFolders {
    private UserFolders() {}

    /** `configured` (from --data-dir) if given, else $XDG_DATA_HOME/glissando, else ~/.local/share/glissando. */
    static Path dataFolder(String configured) {
        if (configured != null && !configured.isEmpty())
            return Paths.get(configured).toAbsolutePath().normalize();
        return fromEnvironment("XDG_DATA_HOME", ".local/share").resolve("glissando");
    }

    /** $XDG_MUSIC_DIR, else ~/Music. */
    static Path musicFolder() {
        return fromEnvironment("XDG_MUSIC_DIR", "Music");
    }

    // A relative value is ignored, as the XDG rules ask.
    private static Path fromEnvironment(String variable, String underHome) {
        String value = System.getenv(variable);
        if (value != null && Paths.get(value).isAbsolute())
            return Paths.get(value).normalize();
        return home().resolve(underHome);
    }

    private static Path home() {
        String home = System.getenv("HOME");
        if (home == null || home.isEmpty())
            home = System.getProperty("user.home");
        return Paths.get(home).toAbsolutePath();
    }
}
