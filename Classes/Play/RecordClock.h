#pragma once
// The recording clock of the play screens: wall-clock seconds, and elapsed seconds as
// the time text shows them.
#include <string>

#include <sys/time.h>

// Where the time of day comes from; gettimeofday unless a test puts its own clock here.
using TimeOfDaySource = timeval (*)();
// Null brings back the system's time of day.
void setTimeOfDaySource(TimeOfDaySource source);

// Seconds since the epoch, microseconds as the fraction. Despite the name, in seconds.
double getMillSecond();
// "mm : ss", or "hh : mm : ss" from one hour on; every field at least two digits.
std::string convertTimesToStr(double seconds);
