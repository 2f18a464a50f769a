// Standard output for numbers in bulk: a large buffer handed to fwrite when full, so that a
// stream of draws costs few system calls. A reader that closes the pipe is an ordinary end
// of the output, not an error.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

namespace qelrng_cli {

class BufferedOutput {
  public:
    static constexpr size_t kCapacity = size_t{1} << 20;

    explicit BufferedOutput(std::FILE* file);
    BufferedOutput(const BufferedOutput&) = delete;
    BufferedOutput& operator=(const BufferedOutput&) = delete;

    // Appends the bytes; false once the output has failed (nothing more is written).
    bool write(const void* data, size_t size) {
        if (size > buffer_.size() - used_ && !drain()) return false;
        if (size > buffer_.size()) return put(data, size);
        std::copy_n(static_cast<const char*>(data), size, buffer_.data() + used_);
        used_ += size;
        return true;
    }
    bool write(std::string_view text) { return write(text.data(), text.size()); }

    // Writes out what is held and returns the exit status: 0 when everything was written
    // or the reader closed the pipe; 1, with a line on standard error, for any other
    // failure.
    int finish();

    // True while every byte handed over has been written (after finish: every byte).
    bool all_written() const { return error_ == 0; }

  private:
    bool drain();
    bool put(const void* data, size_t size);

    std::FILE* file_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    int error_ = 0;  // errno of the first failed write
};

}  // namespace qelrng_cli
