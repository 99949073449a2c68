/*
 * Gathers the program-wide services into one value; the listener is the one set at the time of the
 * call, and channel and successor keep their defaults.
 */
#include "Classes/Sprite/KeyServices.h"

#include "Classes/Settings/ProgramSettings.h"
#include "Classes/Sprite/Damper.h"
#include "Classes/Sprite/KeyPressListener.h"
#include "stage/platform/SoundPlayer.h"

KeyServices KeyServices::current() {
    KeyServices services;
    services.soundPlayer = &stage::SoundPlayer::getInstance();
    services.damper = Damper::getInstance();
    services.settings = ProgramSettings::getInstance();
    services.pressListener = KeyPressListener::get();
    return services;
}
