// fake_net_host.h -- a stand-in host for the join tests, on a port of 127.0.0.1: it answers the
// session query of a guest that typed its address as a host of this program does, and answers
// a join request only as the test says, or never (a host that does not answer). Portable: the
// native and the Windows tests both use it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "network/game_session.h"
#include "network/transport_sockets.h"

// The join answer of a host that never answers.
constexpr DpResult kFakeHostNeverAnswers = 1;

class FakeNetHost {
 public:
  // Listens on TCP `port`; a join request gets `joinAnswer` (a failure result), or nothing.
  FakeNetHost(uint16_t port, DpResult joinAnswer) : joinAnswer_(joinAnswer) {
    NetSocketStartup();
    listener_ = NetTcpListen(kNetAddressAny, port, nullptr);
    if (listener_ != kNoSocket) thread_ = std::thread(&FakeNetHost::Run, this);
  }
  ~FakeNetHost() {
    stop_ = 1;
    if (thread_.joinable()) thread_.join();
    for (Peer& p : peers_) NetSocketClose(p.socket);
    NetSocketClose(listener_);
  }
  int Listening() const { return listener_ != kNoSocket; }
  int JoinRequests() const { return joins_.load(); }
  int Queries() const { return queries_.load(); }

 private:
  struct Peer {
    NetSocket socket;
    std::vector<uint8_t> input;
  };
  static void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(v >> (8 * i)));
  }
  // The session's description as the transport writes it: flags, instance, application,
  // maximum and current players, the name.
  static void PutDescription(std::vector<uint8_t>& out) {
    Put32(out, 0);
    const uint8_t instance[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    out.insert(out.end(), instance, instance + 16);
    const uint8_t* application = (const uint8_t*)&kTavrinApplicationId;
    out.insert(out.end(), application, application + 16);
    Put32(out, 4);
    Put32(out, 1);
    char name[256] = "FAKE";
    out.insert(out.end(), name, name + sizeof name);
  }
  static void SendFrame(NetSocket s, uint8_t kind, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> frame;
    Put32(frame, (uint32_t)(1 + body.size()));
    frame.push_back(kind);
    frame.insert(frame.end(), body.begin(), body.end());
    NetSocketSendAll(s, frame.data(), frame.size());
  }
  void Handle(Peer& p, uint8_t kind) {
    std::vector<uint8_t> body;
    if (kind == 11) {  // a session query: the answer
      ++queries_;
      PutDescription(body);
      SendFrame(p.socket, 12, body);
    } else if (kind == 1) {  // a join request
      ++joins_;
      if (joinAnswer_ == kFakeHostNeverAnswers) return;
      Put32(body, (uint32_t)joinAnswer_);
      PutDescription(body);
      SendFrame(p.socket, 2, body);
    }
  }
  void Run() {
    while (!stop_) {
      std::vector<NetSocket> sockets = {listener_};
      for (Peer& p : peers_) sockets.push_back(p.socket);
      std::vector<int> ready(sockets.size(), 0);
      if (NetSocketWaitReadable(sockets.data(), (int)sockets.size(), ready.data(), 20) <= 0) continue;
      if (ready[0]) {
        NetSocket s = NetTcpAccept(listener_, nullptr);
        if (s != kNoSocket) peers_.push_back({s, {}});
      }
      for (size_t i = ready.size(); i-- > 1;) {
        if (!ready[i]) continue;
        Peer& p = peers_[i - 1];
        uint8_t chunk[1024];
        const int n = NetSocketReceive(p.socket, chunk, sizeof chunk);
        if (n <= 0) {  // the guest went
          NetSocketClose(p.socket);
          peers_.erase(peers_.begin() + (long)(i - 1));
          continue;
        }
        p.input.insert(p.input.end(), chunk, chunk + n);
        while (p.input.size() >= 5) {
          const uint32_t length = p.input[0] | p.input[1] << 8 | p.input[2] << 16 | (uint32_t)p.input[3] << 24;
          if (p.input.size() < 4 + (size_t)length) break;
          const uint8_t kind = p.input[4];
          p.input.erase(p.input.begin(), p.input.begin() + 4 + length);
          Handle(p, kind);
        }
      }
    }
  }
  DpResult joinAnswer_;
  NetSocket listener_ = kNoSocket;
  std::vector<Peer> peers_;
  std::thread thread_;
  std::atomic<int> stop_{0};
  std::atomic<int> joins_{0};
  std::atomic<int> queries_{0};
};
