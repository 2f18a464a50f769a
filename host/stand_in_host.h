// The stand-in host: the smallest host that honours every call the module makes, with
// everything it is asked recorded so that tests can look inside.
//
// Use: construct a Host (it becomes the active host: the numbered services and
// system_info, which carry no self pointer, answer from it), set what the test needs,
// then either
//   - host.attach_in_process(), for code linked with qelrng_core (what mcn_main does), or
//   - hand host.services() to the mcn_main of a loaded libqelrng.so (loaded_module.h).
// Several hosts may live in one process, one at a time in use: the newest is active.
// Destroying a host makes the previous one active again and, if qelrng_core was attached
// to the host being destroyed, leaves qelrng_core with no host.
//
//   stand_in::Host host;
//   host.settings().set(u"OSENV.QEL_RNG_MESSAGES", std::u16string(u"ALL"));
//   host.set_option_text("RNGSEED=42");
//   host.attach_in_process();
//   ... run module code ...
//   EXPECT_EQ(host.log().message_count(kMsgInstalled), 1);
//   EXPECT_EQ(host.calls_named("host_option_flag").size(), 1);
//
// What it offers the module:
//   services table entries 0 (groups 0, 1 and 39 with every numbered service), 1 (group
//   used flags), 4 (option context; element 34 is kOptionContextWord), 5 (object
//   allocator), 6 and 8 (character_tables.h), 10 (registration allocator), 82 (toolkit)
//   and 95 (0); the toolkit with log (log.h), settings store (settings_store.h), case
//   mapper, transcoder (narrow text taken as Latin-1), task record and system_info
//   (machine.h); a session whose allocator and slot area are the host's.
// system_info fills for 0x10800000 two doubles (the clock in seconds and 0), for
// 0x10000000 the 25-word system data block and for 0x10200000 45 words whose 44th points
// to the processor record (or is null); the buffer must hold that much, whatever size
// the call names. Other query codes zero-fill size bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/allocator.h"
#include "host/log.h"
#include "host/machine.h"
#include "host/settings_store.h"
#include "host/toolkit.h"
#include "module/host_services.h"

namespace stand_in {

// One call of a numbered service, in the order the calls came.
struct ServiceCall {
    std::string name;           // the service's name, e.g. "host_error"
    std::vector<int64_t> args;  // its arguments in order, pointers as addresses; for
                                // host_option_text the length argument is the capacity
                                // it held on entry
    std::string text;           // its narrow text argument (routine or option name)
};

class Host {
  public:
    static constexpr int kSlotCount = 64;
    static constexpr uint64_t kOptionContextWord = 0x0C0DE0C0DE;
    static constexpr int64_t kDefaultYearCutoff = 1940;

    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host the numbered services answer from, or null.
    static Host* active();

    HostServices* services() { return &services_; }
    // Attaches the services table to qelrng_core, as mcn_main does in the module.
    void attach_in_process();

    Log& log() { return log_; }
    SettingsStore& settings() { return settings_; }
    Allocator& session_allocator() { return session_allocator_; }
    Allocator& object_allocator() { return object_allocator_; }
    Allocator& registration_allocator() { return registration_allocator_; }
    HostSession* session() { return &session_; }
    void** slots() { return slots_.data(); }

    // Switches; each takes effect at once.
    void set_log_present(bool present);          // false: the toolkit has no log
    void set_case_mapper_present(bool present);  // false: the toolkit maps no case
    void set_option_text(std::string text) { option_text_ = std::move(text); }
    void set_option_text_status(int64_t status) { option_text_status_ = status; }
    void set_year_cutoff(int64_t year) { year_cutoff_ = year; }
    void set_get_option_status(int64_t status) { get_option_status_ = status; }
    void set_session_text(std::string_view text);  // cut or blank-padded to 8 characters
    void set_rdrand_hidden(bool hidden) { rdrand_hidden_ = hidden; }
    void set_processor_record_present(bool present) { processor_present_ = present; }
    // A clock that always reads the given number of seconds; nullopt: the wall clock.
    void set_fixed_clock(std::optional<double> seconds) { fixed_clock_ = seconds; }
    void set_transcode_status(uint32_t status) { transcode_status_ = status; }

    // What the module asked.
    const std::vector<ServiceCall>& calls() const { return calls_; }
    std::vector<ServiceCall> calls_named(std::string_view name) const;
    uint64_t clock_reads() const { return clock_reads_; }
    bool group_used(int group) const { return group_used_.at(group) != 0; }
    void clear_group_used() { group_used_.fill(0); }

    // The host's own service code reads and records through these.
    void record(ServiceCall call) { calls_.push_back(std::move(call)); }
    const std::string& option_text() const { return option_text_; }
    int64_t option_text_status() const { return option_text_status_; }
    int64_t year_cutoff() const { return year_cutoff_; }
    int64_t get_option_status() const { return get_option_status_; }
    const std::array<char, 8>& session_text() const { return session_text_; }
    uint32_t transcode_status() const { return transcode_status_; }
    double read_clock();
    const uint64_t* refresh_task_record();
    const ProcessorRecord* refresh_processor_record();

  private:
    static constexpr int kGroupCount = 40;

    Host* previous_;
    Log log_;
    SettingsStore settings_;
    Allocator session_allocator_;
    Allocator object_allocator_;
    Allocator registration_allocator_;

    std::array<std::vector<HostServiceEntry>, kGroupCount> groups_;
    std::array<HostServiceEntry*, kGroupCount> group_table_{};
    std::array<uint8_t, kGroupCount> group_used_{};
    std::array<uint64_t, 64> option_context_{};

    ToolkitRecord toolkit_;
    HostCaseMapper case_mapper_;
    HostTranscoder transcoder_;
    HostTranscoderHolder transcoder_holder_;
    HostServices services_{};

    std::array<void*, kSlotCount> slots_{};
    HostSession session_;

    std::vector<ServiceCall> calls_;
    std::string option_text_;
    int64_t option_text_status_ = 0;
    int64_t year_cutoff_ = kDefaultYearCutoff;
    int64_t get_option_status_ = 0;
    std::array<char, 8> session_text_;
    uint32_t transcode_status_ = 0;
    bool rdrand_hidden_ = false;
    bool processor_present_ = true;
    std::optional<double> fixed_clock_;
    uint64_t clock_reads_ = 0;
    std::array<uint64_t, 8> task_record_{};
    ProcessorRecord processor_record_{};
};

}  // namespace stand_in
