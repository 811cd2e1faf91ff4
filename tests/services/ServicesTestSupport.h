#pragma once
// Helpers of the services tests: the main-thread queue stepped like frames, and a small HTTP
// server on 127.0.0.1 that answers, stays silent or sends garbage.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "services/ThreadManager.h"

namespace ServicesTest {

// Runs the queued main-thread actions, one per "frame", until `done` holds. Answers from other
// threads take their own time, so this waits for them (bounded, to fail instead of hanging).
inline bool PumpUntil(const std::function<bool()>& done) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (!General::ThreadManager::Instance().Update()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

// Runs every action queued so far (and those they queue).
inline int DrainMainThread() {
  int ran = 0;
  while (General::ThreadManager::Instance().Update()) ++ran;
  return ran;
}

inline bool Has(const std::vector<std::string>& lines, std::string_view part) {
  for (const auto& line : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

class LocalHttpServer {
 public:
  enum class Mode { Answer, Silent, Garbage };

  // Answer: "HTTP/1.1 <status>" with `body`. Silent: takes the connection and never replies.
  // Garbage: writes `body` as it is, no HTTP at all.
  LocalHttpServer(Mode mode, std::string body, int status = 200)
      : mode_(mode), body_(std::move(body)), status_(status) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listen_, 4) != 0)
      throw std::runtime_error("LocalHttpServer: cannot listen");
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalHttpServer() {
    stop_ = true;
    shutdown(listen_, SHUT_RDWR);
    close(listen_);
    thread_.join();
    for (int c : open_) close(c);
  }

  std::string Url(const std::string& path = "/config.json") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Requests() const { return requests_; }

 private:
  void Serve() {
    while (!stop_) {
      const int c = accept(listen_, nullptr, nullptr);
      if (c < 0) return;
      ++requests_;
      char buffer[4096];
      if (mode_ != Mode::Garbage) (void)recv(c, buffer, sizeof buffer, 0);  // the request head
      if (mode_ == Mode::Silent) {
        open_.push_back(c);  // held open until the server goes
        continue;
      }
      std::string out =
          mode_ == Mode::Garbage
              ? body_
              : "HTTP/1.1 " + std::to_string(status_) +
                    " X\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body_.size()) +
                    "\r\nConnection: close\r\n\r\n" + body_;
      (void)send(c, out.data(), out.size(), MSG_NOSIGNAL);
      close(c);
    }
  }

  Mode mode_;
  std::string body_;
  int status_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::vector<int> open_;
  std::thread thread_;
};

}  // namespace ServicesTest
