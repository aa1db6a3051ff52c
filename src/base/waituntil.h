#pragma once

// Waits while the event loop keeps running, so replies, timers and clicks are handled
// during long operations. Returns true when done() became true, false when the limit
// ran out first. Nothing spins: the loop sleeps until an event or the deadline arrives.

#include <chrono>
#include <functional>

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
