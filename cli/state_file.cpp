#include "cli/state_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/utf8_text.h"

#include "engine/rng_snapshot.h"
#include "settings/message_ids.h"

namespace qelrng_cli {

namespace {

std::string system_problem(const std::string& path) {
    return in_quotes(path) + ": " + std::strerror(errno);
}

std::string refusal(const std::string& path, uint32_t status) {
    const std::string file = in_quotes(path) + " ";
    switch (status) {
        case kStatusSnapshotTruncated:
            return file + "ends before its snapshot does";
        case kStatusNotASnapshot:
            return file + "is not a generator snapshot";
        case kStatusSnapshotVersion:
            return file + "is a snapshot of another format version";
        case kStatusSnapshotSize:
            return file + "holds a state whose size is not its method's";
        case kStatusSnapshotChecksum:
            return file + "was changed after it was saved (its checksum does not hold)";
        case kStatusSnapshotMethod:
            return file + "names a method this build does not have";
        case kStatusNoHardware:
            return file + "is of the hardware method, and this processor has no RDRAND";
        default:
            return file + "was refused with status " + std::to_string(status);
    }
}

// The file a snapshot is written to before it takes the place of the one asked for.
std::string partial_path(const std::string& path) {
    return path + ".partial";
}

std::string partial_problem(const std::string& partial) {
    return in_quotes(partial) + ", where the snapshot is written first: " + std::strerror(errno);
}

}  // namespace

std::optional<std::string> unwritable_state_file(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file(path);
    if (fs::is_directory(file, error)) return in_quotes(path) + " is a folder";
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return in_quotes(path) + ": its folder cannot take the file: " + std::strerror(errno);
    }
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0) {
        return system_problem(path);
    }
    // The file the snapshot is written to first must take it too: opened as the save
    // opens it, and removed again where this made it.
    const std::string partial = partial_path(path);
    if (fs::is_directory(fs::path(partial), error)) {
        return in_quotes(partial) + ", where the snapshot is written first, is a folder";
    }
    struct stat entry;
    const bool existed = ::lstat(partial.c_str(), &entry) == 0;
    const int descriptor = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0) return partial_problem(partial);
    ::close(descriptor);
    if (!existed) ::unlink(partial.c_str());
    return std::nullopt;
}

std::optional<std::string> save_state_file(const std::string& path, const RngObject& object) {
    std::vector<uint8_t> snapshot(rng_snapshot_size(&object));
    if (rng_snapshot_save(&object, snapshot.data(), snapshot.size()) != 0) {
        return std::string("the generator's state cannot be saved");
    }
    // Written beside the file and then put in its place, so that a failed write leaves the
    // file as it was (it may be the snapshot this draw started from).
    const std::string partial = partial_path(path);
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) return partial_problem(partial);
    const bool written = std::fwrite(snapshot.data(), 1, snapshot.size(), file) == snapshot.size();
    if (std::fclose(file) != 0 || !written) {
        const std::string problem = partial_problem(partial);
        std::remove(partial.c_str());
        return problem;
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        const std::string problem = system_problem(path);
        std::remove(partial.c_str());
        return problem;
    }
    return std::nullopt;
}

std::optional<std::string> load_state_file(const std::string& path, RngObject& object) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return system_problem(path);
    // One byte more than the longest snapshot, so that a longer file is seen to be one.
    std::vector<uint8_t> bytes(kRngLongestSnapshot + 1);
    const size_t length = std::fread(bytes.data(), 1, bytes.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return system_problem(path);
    if (const uint32_t status = rng_snapshot_restore(&object, bytes.data(), length)) {
        return refusal(path, status);
    }
    return std::nullopt;
}

}  // namespace qelrng_cli
