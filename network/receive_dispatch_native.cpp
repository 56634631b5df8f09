// receive_dispatch_native.cpp -- the receive thread natively: a standard thread. It cannot be
// terminated, so a thread that does not end in time is joined (the native build has no
// window whose synchronous send could keep it waiting).
#include <thread>

#include "network/receive_dispatch.h"
#include "support/direct_play_event.h"

struct NetThread {
  std::thread thread;
  DirectPlayEvent ended;
  int joined = 0;
};

NetThread* StartNetThread(void (*body)(void*), void* argument, uint32_t* threadId) {
  NetThread* t = new NetThread;
  t->thread = std::thread([t, body, argument] {
    body(argument);
    t->ended.Set();
  });
  if (threadId) *threadId = 1;
  return t;
}

int WaitNetThread(NetThread* t, int timeoutMs) {
  if (!t || t->joined) return 1;
  if (!t->ended.Wait(timeoutMs)) return 0;
  t->thread.join();
  t->joined = 1;
  return 1;
}

void TerminateNetThread(NetThread* t) {
  if (!t || t->joined) return;
  t->thread.join();
  t->joined = 1;
}

int IsNetThreadCurrent(NetThread* t) { return t && !t->joined && t->thread.get_id() == std::this_thread::get_id(); }

void CloseNetThread(NetThread* t) {
  if (!t) return;
  if (!t->joined && t->thread.joinable()) t->thread.join();
  delete t;
}
