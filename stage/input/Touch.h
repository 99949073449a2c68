#pragma once
// One finger, in design coordinates (origin at the bottom left).
#include "stage/core/Ref.h"
#include "stage/core/Vec2.h"

namespace stage {

class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location);

    int getId() const { return id; }
    Vec2 getLocation() const { return location; }
    Vec2 getStartLocation() const { return startLocation; }
    Vec2 getPreviousLocation() const { return previousLocation; }
    // Moves the finger: the old location becomes the previous one.
    void moveTo(Vec2 value);
    // How hard the finger presses, 0..1, where the device reports it; 0 when it does not.
    float getPressure() const { return pressure; }
    void setPressure(float value) { pressure = value; }

private:
    Touch(int id, Vec2 location);
    int id;
    Vec2 location, startLocation, previousLocation;
    float pressure = 0;
};

}  // namespace stage
