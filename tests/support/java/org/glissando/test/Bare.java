package org.glissando.test;

/** A host class with none of the methods the core calls: every lookup in it misses. */
public final class Bare {
    private Bare() {}

    /** The one getter, so the object variant gets as far as its instance method. */
    public static Object getObject() {
        return new Bare();
    }
}
