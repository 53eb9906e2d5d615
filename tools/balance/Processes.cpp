/*
 * Forks a child for each piece of work and gathers the answers through pipes. runInProcesses tops
 * up the running children with start, lets drain collect what they have sent, and reaps those
 * whose pipe has closed, which makes room for the next piece. The exit status decides whether an
 * answer counts, so a child that fails midway leaves no half answer.
 */
#include "Processes.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>

namespace balance {

namespace {

struct Child {
    size_t index;
    int fd;
    std::string out;
};

// The child's end: its whole answer down the pipe, then out without the parent's exit handlers.
[[noreturn]] void runChild(int fd, const std::function<std::string(size_t)>& work, size_t i) {
    std::string s;
    try {
        s = work(i);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        _exit(1);
    }
    // _exit does not flush stdio, so without this whatever the work printed could be lost.
    std::fflush(stdout);
    size_t done = 0;
    while (done < s.size()) {
        // A pipe may take only part of a long answer, so the loop goes on from what was written.
        ssize_t n = write(fd, s.data() + done, s.size() - done);
        if (n <= 0) _exit(1);
        done += static_cast<size_t>(n);
    }
    _exit(0);
}

pid_t start(size_t i, const std::function<std::string(size_t)>& work, int& readEnd) {
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        close(fds[0]);
        runChild(fds[1], work, i);
    }
    // The pipe reads as ended only when each copy of its write end is closed; if the parent kept
    // this one, drain would never see the child finish.
    close(fds[1]);
    readEnd = fds[0];
    return pid;
}

// Reads what is there from every child; a child whose pipe has closed joins `closed`.
void drain(std::map<pid_t, Child>& running, std::vector<pid_t>& closed) {
    std::vector<pollfd> fds;
    std::vector<pid_t> pids;
    for (auto& [pid, c] : running) {
        fds.push_back({c.fd, POLLIN, 0});
        pids.push_back(pid);
    }
    if (poll(fds.data(), fds.size(), -1) < 0) return;
    for (size_t k = 0; k < fds.size(); ++k) {
        if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[1 << 16];
        ssize_t n = read(fds[k].fd, buf, sizeof buf);
        // Bytes left in the pipe after the child has gone are still read, one buffer a pass; the
        // child counts as closed once read returns none.
        if (n > 0)
            running[pids[k]].out.append(buf, static_cast<size_t>(n));
        else
            closed.push_back(pids[k]);
    }
}

} // namespace

std::vector<std::optional<std::string>>
runInProcesses(size_t count, int parallel, const std::function<std::string(size_t)>& work) {
    std::vector<std::optional<std::string>> out(count);
    std::map<pid_t, Child> running;
    size_t next = 0, finished = 0;
    const bool progress = isatty(STDERR_FILENO);
    // A fork copies unwritten stdio buffers, and the child could print them a second time.
    std::fflush(nullptr);
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < parallel) {
            int fd = -1;
            pid_t pid = start(next, work, fd);
            running[pid] = {next, fd, {}};
            ++next;
        }
        std::vector<pid_t> closed;
        drain(running, closed);
        for (pid_t pid : closed) {
            Child& c = running[pid];
            close(c.fd);
            int status = 0;
            waitpid(pid, &status, 0);
            // Stored by the work's index, so the order of finishing does not matter.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) out[c.index] = std::move(c.out);
            running.erase(pid);
            ++finished;
            if (progress) std::fprintf(stderr, "\r%zu/%zu", finished, count);
        }
    }
    if (progress) std::fprintf(stderr, "\n");
    return out;
}

} // namespace balance
