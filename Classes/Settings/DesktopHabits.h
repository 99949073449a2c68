#pragma once
// What a desktop offers that a phone does not: a mouse wheel over the keyboard and the
// lists, the computer keyboard's letters marked on the keys it plays, and a short notice
// when its octave or level moves. The desktop host turns them on before the app starts;
// off, as on a phone, the screens are exactly the app's.
class DesktopHabits {
public:
    static bool isEnabled() { return enabled; }
    static void setEnabled(bool value) { enabled = value; }

private:
    static inline bool enabled = false;
};
