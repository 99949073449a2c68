#pragma once
// What the settings panels change on the play screen they lie on. The three play
// screens are one, so the panels need none of them.

class SettingsTarget {
public:
    // The keyboard's width at its present scale.
    virtual float getPianoSizeX() = 0;
    virtual void setPianoScale(float scale) = 0;
    // Note labels on or off.
    virtual void setTextVist(bool visible) = 0;
    // The sustain button shown or hidden, as the damper is switched on or off.
    virtual void setSustainButtonVisible(bool visible) = 0;

protected:
    ~SettingsTarget() = default;
};
