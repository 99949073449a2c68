#pragma once
// Intrusive reference counting. A new object starts with one reference, owned by
// whoever called `new`; `create()` functions hand that reference to the autorelease
// pool, which gives it up at the end of the frame unless someone retained the object.
#include <cstddef>

namespace stage {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Deletes the object when the last reference goes.
    void release();
    // Puts one release off until the pool drains.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount; }

    // Objects alive right now, for leak checks.
    static size_t getLiveCount();

protected:
    Ref();
    virtual ~Ref();

    // What every create() does with a new object: hand its first reference to the pool,
    // or give the object up and answer null when `setUp(object)` fails.
    template <class T, class SetUp>
    static T* created(T* object, SetUp setUp) {
        if (!setUp(object)) {
            object->release();
            return nullptr;
        }
        object->autorelease();
        return object;
    }
    template <class T>
    static T* created(T* object) {
        return created(object, [](T*) { return true; });
    }

private:
    unsigned referenceCount = 1;
};

}  // namespace stage
