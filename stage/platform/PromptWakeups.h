#pragma once
// For a thread that sleeps until an input or a deadline and then does a little work (the
// loop that takes input, the sound pacer). On a busy machine Linux lets a woken thread
// wait out the running thread's time slice, several milliseconds; a thread that asks for
// the shortest slice (Linux 6.12 on) runs as soon as it wakes instead, for no more CPU
// time than before. Without timer slack its timed sleeps also end at their deadline
// rather than up to 50 µs after.
namespace stage {

// Applies to the calling thread and keeps its nice level; the threads it starts later
// have the usual slice but keep the timer slack. A thread under a real-time policy keeps
// its slices, and a kernel without such slices ignores the request.
void askForPromptWakeups();

}  // namespace stage
