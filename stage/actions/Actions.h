/*
 * Declares actions of two sorts: those that change a node or call a function themselves, and those
 * that wrap other actions. For the timed ones, startWithTarget() begins a run on a node and
 * update() receives the progress through it. The wrappers hold their inner actions by RefPtr,
 * which keeps them alive after the autorelease that create() leaves them with. Constructors are
 * not public, so create() and clone() are the ways to get one.
 */
#pragma once
// The concrete actions. Each create() hands back an autoreleased action.
#include <functional>
#include <initializer_list>
#include <vector>

#include "stage/actions/Action.h"
#include "stage/core/Geometry.h"
#include "stage/core/RefPtr.h"

namespace stage {

// create() takes just the destination; the start is kept apart from it, as a field of its own.
class MoveTo : public FiniteTimeAction {
public:
    static MoveTo* create(float duration, Vec2 destination);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Action* clone() const override;
private:
    MoveTo(float duration, Vec2 destination);
    Vec2 start, destination;
};

class ScaleTo : public FiniteTimeAction {
public:
    static ScaleTo* create(float duration, float scale);
    // Scales the two axes separately; the overload above has one factor for both.
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Action* clone() const override;
private:
    ScaleTo(float duration, float scaleX, float scaleY);
    float startX = 1, startY = 1, endX, endY;
};

class FadeTo : public FiniteTimeAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    Action* clone() const override;
protected:
    // Protected rather than private, because FadeIn and FadeOut build on it with a fixed end
    // opacity.
    FadeTo(float duration, uint8_t opacity);
    uint8_t startOpacity = 255, endOpacity;
};

// To full opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    // Overridden again so that a copy is a FadeIn too, not a plain FadeTo.
    Action* clone() const override;
private:
    explicit FadeIn(float duration);
};

// To zero opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    Action* clone() const override;
private:
    explicit FadeOut(float duration);
};

class Delay : public FiniteTimeAction {
public:
    static Delay* create(float duration);
    // Nothing changes while the time passes; the duration alone holds up what follows in a
    // Sequence.
    void update(float) override {}
    Action* clone() const override;
private:
    explicit Delay(float duration);
};

// Calls a function once, instantly.
class CallFunction : public FiniteTimeAction {
public:
    static CallFunction* create(std::function<void()> function);
    void update(float progress) override;
    Action* clone() const override;
private:
    explicit CallFunction(std::function<void()> function);
    std::function<void()> function;
    // Remembers that the function has run, as update() can come more than once in a run.
    bool called = false;
};

// Progress eased as t^(1/rate): fast start, slow end.
class EaseOut : public FiniteTimeAction {
public:
    static EaseOut* create(FiniteTimeAction* inner, float rate);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Action* clone() const override;
private:
    EaseOut(FiniteTimeAction* inner, float rate);
    RefPtr<FiniteTimeAction> inner;
    // At rate 2, progress 0.25 becomes 0.5 and 0.64 becomes 0.8; at rate 1 it stays as it is.
    float rate;
};

// One after another.
class Sequence : public FiniteTimeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Action* clone() const override;
private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> actions;
    // For actions of 1, 2 and 0.5 seconds these are 1, 3 and 3.5; the last is the length of the
    // whole sequence.
    std::vector<float> ends;  // cumulative end times
    size_t current = 0;
    // Tells whether the action at `current` has been started, since each inner action needs its
    // own start before its updates.
    bool currentStarted = false;
};

// All at once; lasts as long as the longest.
class Spawn : public FiniteTimeAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Action* clone() const override;
private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> actions;
};

// An Action without a finite length, so it cannot go inside a Sequence, Spawn or EaseOut, which
// take a FiniteTimeAction. isDone() is false throughout, so it runs until it is stopped from
// outside.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* inner);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    Action* clone() const override;
private:
    explicit RepeatForever(FiniteTimeAction* inner);
    RefPtr<FiniteTimeAction> inner;
};

}  // namespace stage
