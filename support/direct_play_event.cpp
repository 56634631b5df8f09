// direct_play_event.cpp -- automatic-reset events over one process-wide mutex and condition.
//
// The session has at most a handful of events and they fire at message rate, so one shared
// condition (every Set wakes every waiter, each re-checks its own events) keeps WaitAny simple.
#include "support/direct_play_event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
std::mutex& EventMutex() {
  static std::mutex m;
  return m;
}
std::condition_variable& EventCondition() {
  static std::condition_variable c;
  return c;
}
}  // namespace

DirectPlayEvent::DirectPlayEvent() {}
DirectPlayEvent::~DirectPlayEvent() {}

void DirectPlayEvent::Set() {
  {
    std::lock_guard<std::mutex> lock(EventMutex());
    signalled_ = true;
  }
  EventCondition().notify_all();
}

void DirectPlayEvent::Reset() {
  std::lock_guard<std::mutex> lock(EventMutex());
  signalled_ = false;
}

int DirectPlayEvent::Wait(int timeoutMs) { return WaitAny(this, nullptr, timeoutMs) == 0; }

int DirectPlayEvent::WaitAny(DirectPlayEvent* a, DirectPlayEvent* b, int timeoutMs) {
  if (!a && !b) return -1;
  std::unique_lock<std::mutex> lock(EventMutex());
  auto ready = [&] { return (a && a->signalled_) || (b && b->signalled_); };
  if (timeoutMs < 0) {
    EventCondition().wait(lock, ready);
  } else if (!EventCondition().wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
    return -1;
  }
  if (a && a->signalled_) {
    a->signalled_ = false;
    return 0;
  }
  b->signalled_ = false;
  return 1;
}
