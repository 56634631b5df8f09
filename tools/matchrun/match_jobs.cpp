// match_jobs.cpp -- the match runner's games split between child processes (see match_jobs.h).
#include "tools/matchrun/match_jobs.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// Writes all of `text` to the descriptor; 0 when the pipe broke.
int WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 0;
    done += (size_t)n;
  }
  return 1;
}

// The child: takes the next game of the plan from the shared counter until none is left (games
// differ much in length, so a fixed share would leave one process idle) and writes
// "index result" lines.
[[noreturn]] void RunChild(const std::vector<MatchGameSetup>& plan, std::atomic<size_t>* next, MatchInvariantCheck check,
                           int fd) {
  for (size_t i; (i = next->fetch_add(1)) < plan.size();) {
    MatchGameResult r = PlayMatchGame(plan[i], check);
    if (!WriteAll(fd, std::to_string(i) + " " + FormatMatchResult(r) + "\n")) _exit(1);
  }
  close(fd);
  _exit(0);
}

// Takes the complete lines out of `buffer` into the results.
void TakeLines(std::string* buffer, std::vector<MatchGameResult>* results, std::vector<char>* got) {
  size_t start = 0, end;
  while ((end = buffer->find('\n', start)) != std::string::npos) {
    std::string line = buffer->substr(start, end - start);
    start = end + 1;
    size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    size_t index = strtoul(line.c_str(), nullptr, 10);
    MatchGameResult r;
    if (index < results->size() && ParseMatchResult(line.substr(space + 1), &r)) {
      (*results)[index] = r;
      (*got)[index] = 1;
    }
  }
  buffer->erase(0, start);
}

}  // namespace

std::vector<MatchGameResult> RunMatchGames(const std::vector<MatchGameSetup>& plan, int jobs, MatchInvariantCheck check) {
  std::vector<MatchGameResult> results(plan.size());
  if (jobs < 1) jobs = 1;
  if ((size_t)jobs > plan.size()) jobs = plan.size() ? (int)plan.size() : 1;
  if (jobs == 1) {
    for (size_t i = 0; i < plan.size(); ++i) results[i] = PlayMatchGame(plan[i], check);
    return results;
  }
  void* shared = mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    for (size_t i = 0; i < plan.size(); ++i) results[i] = PlayMatchGame(plan[i], check);
    return results;
  }
  std::atomic<size_t>* next = new (shared) std::atomic<size_t>(0);
  fflush(stdout);
  fflush(stderr);
  std::vector<pollfd> pipes;
  std::vector<pid_t> children;
  std::vector<std::string> buffers;
  for (int j = 0; j < jobs; ++j) {
    int fds[2];
    if (pipe(fds) != 0) break;
    pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      break;
    }
    if (pid == 0) {
      close(fds[0]);
      for (const pollfd& p : pipes) close(p.fd);
      RunChild(plan, next, check, fds[1]);
    }
    close(fds[1]);
    pipes.push_back({fds[0], POLLIN, 0});
    children.push_back(pid);
    buffers.emplace_back();
  }
  std::vector<char> got(plan.size(), 0);
  size_t open = pipes.size();
  while (open > 0) {
    if (poll(pipes.data(), pipes.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t k = 0; k < pipes.size(); ++k) {
      if (pipes[k].fd < 0 || !(pipes[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char chunk[8192];
      ssize_t n = read(pipes[k].fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(pipes[k].fd);
        pipes[k].fd = -1;
        --open;
        continue;
      }
      buffers[k].append(chunk, (size_t)n);
      TakeLines(&buffers[k], &results, &got);
    }
  }
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  munmap(shared, sizeof(std::atomic<size_t>));
  for (size_t i = 0; i < plan.size(); ++i) {
    if (got[i]) continue;
    // No child played it (a failed fork or a child that died): the game is reported, not lost.
    results[i] = MatchGameResult();
    results[i].setup = plan[i];
    results[i].fault = "no result from its process";
  }
  return results;
}
