#include "cli_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <limits>
#include <sstream>
#include <stdexcept>

namespace qelrng_test {

namespace {

struct Pipe {
    int read_end = -1;
    int write_end = -1;
};

Pipe make_pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    return {ends[0], ends[1]};
}

struct Child {
    pid_t pid;
    int out;  // read end of its standard output
    int err;  // read end of its standard error
};

Child start(const std::vector<std::string>& args) {
    const Pipe out = make_pipe();
    const Pipe err = make_pipe();
    std::vector<char*> argv;
    std::string program = QELRNG_CLI_PATH;
    argv.push_back(program.data());
    std::vector<std::string> copies(args);
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(out.write_end, STDOUT_FILENO);
        dup2(err.write_end, STDERR_FILENO);
        const int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, STDIN_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out.write_end);
    close(err.write_end);
    return {pid, out.read_end, err.read_end};
}

// Reads both pipes until standard error ends and standard output has given `limit` bytes
// or ended; then closes standard output, reads the rest of standard error and waits.
CliResult finish(Child child, size_t limit) {
    CliResult result{-1, {}, {}};
    std::array<pollfd, 2> fds{pollfd{child.out, POLLIN, 0}, pollfd{child.err, POLLIN, 0}};
    std::array<char, 65536> chunk;
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) throw std::runtime_error("poll failed");
        for (size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            std::string& sink = i == 0 ? result.out : result.err;
            const size_t room = i == 0 ? limit - result.out.size() : chunk.size();
            const ssize_t n = read(fds[i].fd, chunk.data(), std::min(room, chunk.size()));
            if (n > 0) sink.append(chunk.data(), static_cast<size_t>(n));
            if (n <= 0 || (i == 0 && result.out.size() == limit)) {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
    }
    int status = 0;
    waitpid(child.pid, &status, 0);
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    return result;
}

}  // namespace

CliResult run_cli(const std::vector<std::string>& args) {
    return finish(start(args), std::numeric_limits<size_t>::max());
}

CliResult run_cli_closing_after(const std::vector<std::string>& args, size_t bytes) {
    return finish(start(args), bytes);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace qelrng_test
