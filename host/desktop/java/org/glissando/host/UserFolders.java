package org.glissando.host;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.InvalidPathException;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;

/** Where the user's data and music live, after the XDG conventions. */
final class UserFolders {
    private UserFolders() {}

    /** `configured` (from --data-dir) if given, else $XDG_DATA_HOME/glissando, else ~/.local/share/glissando. */
    static Path dataFolder(String configured) {
        if (configured != null && !configured.isEmpty())
            return Paths.get(configured).toAbsolutePath().normalize();
        return fromEnvironment("XDG_DATA_HOME", ".local/share").resolve("glissando");
    }

    /**
     * The music folder as `xdg-user-dir MUSIC` finds it: XDG_MUSIC_DIR as the user's
     * $XDG_CONFIG_HOME/user-dirs.dirs sets it, else as the environment does, else ~/Music.
     */
    static Path musicFolder() {
        String named =
                userDirectory(fromEnvironment("XDG_CONFIG_HOME", ".config").resolve("user-dirs.dirs"), "XDG_MUSIC_DIR");
        return named != null ? Paths.get(named).normalize() : fromEnvironment("XDG_MUSIC_DIR", "Music");
    }

    // The file is a shell script that sets variables, which xdg-user-dir sources: the last
    // line that sets the variable wins, and one whose value is not absolute counts for nothing.
    private static String userDirectory(Path file, String variable) {
        List<String> lines;
        try {
            lines = Files.readAllLines(file);
        } catch (IOException | UncheckedIOException unreadable) {
            return null;
        }
        String found = null;
        for (String line : lines) {
            String value = line.strip().startsWith(variable + "=")
                    ? shellWord(line.strip().substring(variable.length() + 1))
                    : null;
            if (value != null && isAbsolute(value))
                found = value;
        }
        return found;
    }

    private static boolean isAbsolute(String path) {
        try {
            return Paths.get(path).isAbsolute();
        } catch (InvalidPathException unusable) {
            return false;
        }
    }

    // One word as the shell reads it: quotes grouping, a backslash taking the next
    // character as it is ($ ` " \ only, inside double quotes), and $HOME or ${HOME}
    // expanded wherever it is not quoted by single quotes or escaped.
    private static String shellWord(String text) {
        StringBuilder word = new StringBuilder();
        char quote = 0;
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            if (quote == '\'') {
                if (c == '\'')
                    quote = 0;
                else
                    word.append(c);
            } else if (c == '\\' && i + 1 < text.length()) {
                char next = text.charAt(++i);
                if (quote == '"' && "$`\"\\".indexOf(next) < 0)
                    word.append(c);
                word.append(next);
            } else if (quote == 0 && (c == '"' || c == '\'')) {
                quote = c;
            } else if (quote == '"' && c == '"') {
                quote = 0;
            } else if (c == '$' && text.startsWith("HOME", i + 1) && !isNameCharacter(text, i + 5)) {
                word.append(home());
                i += "HOME".length();
            } else if (c == '$' && text.startsWith("{HOME}", i + 1)) {
                word.append(home());
                i += "{HOME}".length();
            } else if (quote == 0 && (Character.isWhitespace(c) || c == '#')) {
                break;
            } else {
                word.append(c);
            }
        }
        return word.toString();
    }

    private static boolean isNameCharacter(String text, int at) {
        return at < text.length() && (Character.isLetterOrDigit(text.charAt(at)) || text.charAt(at) == '_');
    }

    // A relative value is ignored, as the XDG rules ask.
    private static Path fromEnvironment(String variable, String underHome) {
        String value = System.getenv(variable);
        if (value != null && isAbsolute(value))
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
