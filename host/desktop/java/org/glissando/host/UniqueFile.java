package org.glissando.host;

import java.io.IOException;
import java.nio.file.FileAlreadyExistsException;

/** Makes a file under a name no file has yet: "base.ext", else "base (2).ext", "base (3).ext"... */
final class UniqueFile {
    private UniqueFile() {}

    /** Makes the file at the path it is given; must fail with FileAlreadyExistsException rather than overwrite. */
    interface Maker {
        void make(String target) throws IOException;
    }

    /** Paths as text, which a name that is not UTF-8 can be (see Recordings). */
    static String make(String folder, String fileName, Maker maker) throws IOException {
        int dot = fileName.lastIndexOf('.');
        String base = dot > 0 ? fileName.substring(0, dot) : fileName;
        String extension = dot > 0 ? fileName.substring(dot) : "";
        for (int n = 1;; n++) {
            String target = folder + "/" + (n == 1 ? fileName : base + " (" + n + ")" + extension);
            try {
                maker.make(target);
                return target;
            } catch (FileAlreadyExistsException taken) {
                // try the next number
            }
        }
    }
}
