#include "host/stand_in_host.h"

#include <algorithm>

#include "host/character_tables.h"
#include "host/services.h"

namespace stand_in {

namespace {
Host* g_active = nullptr;
}  // namespace

Host::Host()
    : previous_(g_active),
      toolkit_(make_toolkit(*this, log_.host(), &case_mapper_, &transcoder_holder_)),
      case_mapper_(make_case_mapper()),
      transcoder_(make_transcoder()),
      transcoder_holder_{&transcoder_},
      session_{session_allocator_.host(), slots_.data()} {
    for (const NumberedService& service : numbered_services()) {
        auto& group = groups_[service.id.group];
        if (group.size() <= static_cast<size_t>(service.id.entry))
            group.resize(service.id.entry + 1);
        group[service.id.entry] = service.entry;
    }
    for (int g = 0; g < kGroupCount; ++g) {
        if (!groups_[g].empty()) group_table_[g] = groups_[g].data();
    }
    option_context_[34] = kOptionContextWord;
    services_.groups = group_table_.data();
    services_.group_used = group_used_.data();
    services_.option_context = option_context_.data();
    services_.object_allocator = object_allocator_.host();
    services_.case_fold = kCaseFold.data();
    services_.char_class = kCharClass.data();
    services_.registration_allocator = registration_allocator_.host();
    services_.toolkit = &toolkit_.toolkit;
    services_.configuration = 0;
    set_session_text("QELUSER");
    g_active = this;
}

Host::~Host() {
    if (host_services() == &services_) attach_host(nullptr);
    if (g_active == this) g_active = previous_;
}

Host* Host::active() {
    return g_active;
}

void Host::attach_in_process() {
    attach_host(&services_);
}

void Host::set_log_present(bool present) {
    toolkit_.toolkit.log = present ? log_.host() : nullptr;
}

void Host::set_case_mapper_present(bool present) {
    toolkit_.toolkit.case_mapper = present ? &case_mapper_ : nullptr;
}

void Host::set_session_text(std::string_view text) {
    session_text_.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), session_text_.size()), session_text_.begin());
}

std::vector<ServiceCall> Host::calls_named(std::string_view name) const {
    std::vector<ServiceCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [name](const ServiceCall& call) { return call.name == name; });
    return out;
}

double Host::read_clock() {
    ++clock_reads_;
    return fixed_clock_ ? *fixed_clock_ : wall_clock_seconds();
}

const uint64_t* Host::refresh_task_record() {
    task_record_ = task_record();
    return task_record_.data();
}

const ProcessorRecord* Host::refresh_processor_record() {
    if (!processor_present_) return nullptr;
    processor_record_ = processor_record(rdrand_hidden_);
    return &processor_record_;
}

}  // namespace stand_in
