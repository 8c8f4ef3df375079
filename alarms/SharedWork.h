#pragma once

#include <functional>

// Parts of one piece of work shared out over the global thread pool and the calling thread:
// each part is taken by whichever thread comes first, so that on a busy machine the calling
// thread does what the pool's threads do not get to. Returns when every part is done.
namespace SharedWork {

// The threads of the pool asked at most, besides the calling one.
constexpr int kMaxHelpers = 7;

// The threads that take part: the calling one and the pool's (at least 1).
int Threads();

// Runs part(0) to part(parts - 1), each once, in any order and on any of the threads.
void Run(int parts, const std::function<void(int)>& part);

} // namespace SharedWork
