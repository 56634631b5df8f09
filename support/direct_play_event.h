// direct_play_event.h -- the events of the network session: automatic-reset, created
// unsignalled, signalled by the transport when a message is queued for a player and by the
// session to ask its receive thread to quit. Portable (standard mutex and condition), so the
// receive thread runs the same natively and on Windows.
#pragma once

class DirectPlayEvent {
 public:
  DirectPlayEvent();
  ~DirectPlayEvent();
  DirectPlayEvent(const DirectPlayEvent&) = delete;
  DirectPlayEvent& operator=(const DirectPlayEvent&) = delete;

  // Signals the event: one waiter wakes and the event resets itself.
  void Set();
  // Clears a pending signal.
  void Reset();
  // Waits for this event; 1 when it was signalled, 0 after `timeoutMs` (-1 waits forever).
  int Wait(int timeoutMs);

  // Waits until one of the two events (either may be null) is signalled and consumes that
  // signal. Returns 0 for `a`, 1 for `b` (a first when both are), -1 after `timeoutMs`
  // (-1 waits forever) or when both are null.
  static int WaitAny(DirectPlayEvent* a, DirectPlayEvent* b, int timeoutMs);

 private:
  bool signalled_ = false;
};
