#include "cli/buffered_output.h"

#include <cerrno>
#include <cstring>

namespace qelrng_cli {

BufferedOutput::BufferedOutput(std::FILE* file) : file_(file), buffer_(kCapacity) {
    // This buffer replaces stdio's, so that each full buffer is one write.
    std::setvbuf(file_, nullptr, _IONBF, 0);
}

bool BufferedOutput::put(const void* data, size_t size) {
    if (error_ != 0) return false;
    errno = 0;
    if (std::fwrite(data, 1, size, file_) != size || std::fflush(file_) != 0) {
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

bool BufferedOutput::drain() {
    const size_t held = used_;
    used_ = 0;
    return held == 0 ? error_ == 0 : put(buffer_.data(), held);
}

int BufferedOutput::finish() {
    drain();
    // The reader has what it wanted: `qelrng ... | head` ends the output quietly.
    if (error_ == 0 || error_ == EPIPE) return 0;
    std::fprintf(stderr, "qelrng: writing standard output failed: %s\n", std::strerror(error_));
    return 1;
}

}  // namespace qelrng_cli
