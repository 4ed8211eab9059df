#pragma once
// Objects of one thread that are made once and reused (caches, scratch
// lists). An object with a destructor in thread-local storage is not safe on
// every platform (with MinGW its destruction at a thread's exit can corrupt
// the heap), so each thread's object is made on first use, listed with the
// others of its type, and never destroyed: a thread holds only a pointer.

#include <memory>
#include <mutex>
#include <vector>

namespace quillon {

// This thread's T (T a type of one use: each use keeps its own state).
template <class T>
T& ThreadScratch()
{
    thread_local T* mine = nullptr;
    if (!mine) {
        static std::mutex lock;
        static auto* all = new std::vector<std::unique_ptr<T>>;  // for the program's life
        std::lock_guard<std::mutex> hold(lock);
        all->push_back(std::make_unique<T>());
        mine = all->back().get();
    }
    return *mine;
}

}  // namespace quillon
