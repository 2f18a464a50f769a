#include "host/toolkit.h"

#include <algorithm>
#include <cstring>

#include "host/message_catalogue.h"
#include "host/stand_in_host.h"

namespace stand_in {

namespace {

Host& owner_of(HostToolkit* self) {
    return *reinterpret_cast<ToolkitRecord*>(self)->owner;
}

const uint64_t* task_info(HostToolkit* self) {
    return owner_of(self).refresh_task_record();
}

bool is_set(HostToolkit* self, const char16_t* key, int64_t key_length) {
    return owner_of(self).settings().is_set(key, key_length);
}

uint32_t name_value_get(HostToolkit* self, const char16_t* key, int64_t key_length, int32_t type,
                        void* buffer, uint64_t* size) {
    return owner_of(self).settings().read(key, key_length, type, buffer, size);
}

uint32_t name_value_set(HostToolkit* self, const char16_t* key, int64_t key_length, int32_t /*one*/,
                        int32_t type, const void* buffer, uint64_t size, uint64_t /*zero*/,
                        uint64_t /*zero_too*/) {
    return owner_of(self).settings().write(key, key_length, type, buffer, size);
}

void system_info(uint64_t size, void* buffer, uint32_t query) {
    Host* host = Host::active();
    if (host == nullptr) return;
    if (query == kQueryClock) {
        const double clock[2] = {host->read_clock(), 0.0};
        std::memcpy(buffer, clock, sizeof clock);
    } else if (query == kQuerySystemData) {
        const auto block = system_data_block();
        std::memcpy(buffer, block.data(), sizeof block);
    } else if (query == kQueryProcessor) {
        uint64_t words[45] = {};
        words[43] = reinterpret_cast<uint64_t>(host->refresh_processor_record());
        std::memcpy(buffer, words, sizeof words);
    } else {
        std::memset(buffer, 0, size);
    }
}

char16_t to_upper(HostCaseMapper* /*self*/, char16_t ch, int32_t /*one*/) {
    return host_upper_case(ch);
}

uint32_t transcode(HostTranscoder* /*self*/, const char* source, uint64_t source_length,
                   char16_t* destination, uint64_t destination_bytes, uint64_t* produced,
                   uint64_t /*zero*/) {
    const uint64_t fits = std::min(source_length, destination_bytes / 2);
    for (uint64_t i = 0; i < fits; ++i)
        destination[i] = static_cast<char16_t>(static_cast<unsigned char>(source[i]));
    *produced = 2 * fits;
    Host* host = Host::active();
    if (host != nullptr && host->transcode_status() != 0) return host->transcode_status();
    return fits < source_length ? kHostTextCut : 0;
}

}  // namespace

ToolkitRecord make_toolkit(Host& owner, HostLog* log, HostCaseMapper* case_mapper,
                           HostTranscoderHolder* transcoder) {
    return {{&task_info, &is_set, &name_value_get, &name_value_set, log, case_mapper, &system_info,
             transcoder},
            &owner};
}

HostCaseMapper make_case_mapper() {
    return {&to_upper};
}
HostTranscoder make_transcoder() {
    return {&transcode};
}

char16_t host_upper_case(char16_t ch) {
    const auto shifted = [ch](int by) { return static_cast<char16_t>(ch - by); };
    if (ch >= u'a' && ch <= u'z') return shifted(32);
    if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return shifted(32);
    if (ch == 0xFF) return 0x178;
    if (ch >= 0x3B1 && ch <= 0x3C9 && ch != 0x3C2) return shifted(32);
    if (ch >= 0x430 && ch <= 0x44F) return shifted(32);
    if (ch >= 0x450 && ch <= 0x45F) return shifted(80);
    if (ch >= 0xFF41 && ch <= 0xFF5A) return shifted(32);
    return ch;
}

}  // namespace stand_in
