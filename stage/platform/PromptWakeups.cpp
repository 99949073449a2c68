#include "stage/platform/PromptWakeups.h"

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace stage {
namespace {

// The kernel's sched_attr as its first version has it: the C library offers no wrapper,
// and the kernel's header clashes with the C library's.
struct SchedulingAttributes {
    uint32_t size;
    uint32_t policy;
    uint64_t flags;
    int32_t nice;
    uint32_t priority;
    uint64_t runtimeNs;  // for the fair policies, the slice asked for
    uint64_t deadlineNs;
    uint64_t periodNs;
};
static_assert(sizeof(SchedulingAttributes) == 48);

constexpr uint64_t kResetOnFork = 0x01;  // the kernel's SCHED_FLAG_RESET_ON_FORK

}  // namespace

void askForPromptWakeups() {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    if (sched_getscheduler(0) != SCHED_OTHER) return;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (errno != 0) return;
    SchedulingAttributes attributes{};
    attributes.size = sizeof(attributes);
    attributes.policy = SCHED_OTHER;
    attributes.nice = nice;
    attributes.runtimeNs = 100'000;  // the shortest slice the kernel grants
    // Threads it starts later, which may be busy ones, get the usual slice.
    attributes.flags = kResetOnFork;
    syscall(SYS_sched_setattr, 0, &attributes, 0U);
}

}  // namespace stage
