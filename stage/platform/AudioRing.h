#pragma once
// A fixed-size ring between exactly one producer thread and one consumer thread,
// wait-free on both sides, so the audio thread can hand data to a worker without
// locking or allocating. All storage is allocated by the constructor.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>

namespace stage {

template <typename T>
class AudioRing {
public:
    // The capacity is rounded up to a power of two.
    explicit AudioRing(size_t minCapacity)
        : capacity(roundUpToPowerOfTwo(minCapacity)), mask(capacity - 1), items(std::make_unique<T[]>(capacity)) {}
    AudioRing(const AudioRing&) = delete;
    AudioRing& operator=(const AudioRing&) = delete;

    // Producer side. All or nothing, so a period of interleaved frames is never split;
    // refused items are counted as dropped.
    bool write(const T* source, size_t count) {
        size_t head = writeIndex.load(std::memory_order_relaxed);
        size_t tail = readIndex.load(std::memory_order_acquire);
        if (count > capacity - (head - tail)) {
            dropped.fetch_add(count, std::memory_order_relaxed);
            return false;
        }
        for (size_t i = 0; i < count; ++i) items[(head + i) & mask] = source[i];
        writeIndex.store(head + count, std::memory_order_release);
        return true;
    }
    bool push(const T& item) { return write(&item, 1); }

    // Consumer side. Returns the number of items copied out.
    size_t read(T* destination, size_t maxCount) {
        size_t tail = readIndex.load(std::memory_order_relaxed);
        size_t head = writeIndex.load(std::memory_order_acquire);
        size_t n = std::min(maxCount, head - tail);
        for (size_t i = 0; i < n; ++i) destination[i] = items[(tail + i) & mask];
        readIndex.store(tail + n, std::memory_order_release);
        return n;
    }
    bool pop(T& item) { return read(&item, 1) == 1; }

    size_t getAvailable() const {
        return writeIndex.load(std::memory_order_acquire) - readIndex.load(std::memory_order_acquire);
    }
    size_t getCapacity() const { return capacity; }
    // Items refused because the ring was full, since construction.
    size_t getDropped() const { return dropped.load(std::memory_order_relaxed); }

private:
    static size_t roundUpToPowerOfTwo(size_t n) {
        size_t c = 1;
        while (c < n) c <<= 1;
        return c;
    }

    const size_t capacity;
    const size_t mask;
    std::unique_ptr<T[]> items;
    // Free-running counters: their difference is the fill level, wrap-around included.
    alignas(64) std::atomic<size_t> writeIndex{0};
    alignas(64) std::atomic<size_t> readIndex{0};
    std::atomic<size_t> dropped{0};
};

}  // namespace stage
