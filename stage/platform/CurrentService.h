#pragma once
// Where a service's getInstance() finds the current stage's instance: the stage puts a
// source of each of its services in when it becomes current, so no module below the
// stage needs to know it. Asked for before any stage is current, a service comes from the
// process default, which the stage module installs the maker of (see Stage). Main thread
// only.

namespace stage {

class ProcessDefault {
public:
    using Maker = void (*)();
    static void setMaker(Maker maker);
    // Makes the process default current; aborts in a program linked without a maker.
    static void make();
};

template <class Service>
class CurrentService {
public:
    // `owner` is handed back to `source` on each call; null for both leaves no stage current.
    using Source = Service& (*)(void* owner);

    static Service& get() {
        if (!source) ProcessDefault::make();
        return source(owner);
    }
    static void set(Source value, void* valueOwner) {
        source = value;
        owner = valueOwner;
    }

private:
    static inline Source source = nullptr;
    static inline void* owner = nullptr;
};

}  // namespace stage
