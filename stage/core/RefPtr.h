#pragma once
// An owning pointer to a Ref: retains what it holds, releases it when done.
#include <utility>

#include "stage/core/Ref.h"

namespace stage {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* object) : pointer(object) {
        if (pointer) asRef()->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.pointer) {}
    RefPtr(RefPtr&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
    ~RefPtr() {
        if (pointer) asRef()->release();
    }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(pointer, other.pointer);
        return *this;
    }

    T* get() const { return pointer; }
    T* operator->() const { return pointer; }
    T& operator*() const { return *pointer; }
    explicit operator bool() const { return pointer != nullptr; }
    bool operator==(const RefPtr& other) const { return pointer == other.pointer; }
    bool operator==(const T* other) const { return pointer == other; }

private:
    // Through the base, so a class's own member named release() or retain() cannot hide it.
    Ref* asRef() const { return static_cast<Ref*>(pointer); }
    T* pointer = nullptr;
};

}  // namespace stage
