// qelrng: the command-line tool. Reads the command line, then runs the command on a
// stand-in session. Exit status 0 on success, 1 when the session or the output failed,
// 2 for a command line that cannot be run.
#include <csignal>
#include <cstdio>

#include "cli/buffered_output.h"
#include "cli/commands.h"
#include "cli/parse_args.h"
#include "cli/print_problem.h"

namespace qelrng_cli {

namespace {

int run(const Request& request) {
    struct Runner {
        int operator()(const DrawRequest& r) const { return run_draw(r); }
        int operator()(const DumpRequest& r) const { return run_dump(r); }
        int operator()(const MethodsRequest& r) const { return run_methods(r); }
        int operator()(const HelpRequest& r) const {
            BufferedOutput out(stdout);
            out.write(r.text);
            return out.finish();
        }
    };
    return std::visit(Runner{}, request);
}

}  // namespace

}  // namespace qelrng_cli

int main(int argc, char** argv) {
    // A reader that closes the pipe shows up as a failed write (EPIPE), which ends the
    // output quietly, instead of a signal.
    std::signal(SIGPIPE, SIG_IGN);
    const qelrng_cli::ParseResult parsed = qelrng_cli::parse_args(argc, argv);
    if (const auto* error = std::get_if<qelrng_cli::UsageError>(&parsed)) {
        qelrng_cli::print_problem(error->message);
        return 2;
    }
    return qelrng_cli::run(std::get<qelrng_cli::Request>(parsed));
}
