// The module's typed host-service calls against the stand-in host: the arguments each
// call passes, the group it marks, and what the host gives back.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "host/message_catalogue.h"
#include "host/stand_in_host.h"
#include "module/host_services.h"

namespace {

struct TypedCall {
    const char* name;
    std::function<int64_t(stand_in::Host&)> call;
    int group;
    std::vector<int64_t> leading_args;  // the call's first arguments as the host saw them
    std::string text;
};

int32_t g_consumed, g_value;
char g_field[8];

const std::vector<TypedCall>& typed_calls() {
    static const std::vector<TypedCall> calls = {
        {"host_out_of_memory",
         [](stand_in::Host&) { return host_out_of_memory(); },
         39,
         {1016, 0},
         ""},
        {"host_release_pattern",
         [](stand_in::Host&) { return host_release_pattern(77); },
         39,
         {77},
         ""},
        {"host_error",
         [](stand_in::Host&) { return host_error("RXMATCH"); },
         39,
         {426, 104, 1},
         "RXMATCH"},
        {"host_option_context",
         [](stand_in::Host&) { return host_option_context(-1); },
         39,
         {0, -1},
         ""},
        {"host_option_flag",
         [](stand_in::Host&) { return host_option_flag(28, 1); },
         39,
         {0, 28, 1},
         ""},
        {"host_session_text",
         [](stand_in::Host&) { return host_session_text(g_field); },
         39,
         {},
         ""},
        {"host_get_option",
         [](stand_in::Host& h) {
             int64_t year = 0;
             return host_get_option("YEARCUTOFF", 10, &year, h.session());
         },
         39,
         {},
         "YEARCUTOFF"},
        {"host_set_session_slot",
         [](stand_in::Host& h) { return host_set_session_slot(h.session(), 37, g_field); },
         0,
         {},
         ""},
        {"host_parse_integer",
         [](stand_in::Host&) { return host_parse_integer("42", 2, &g_consumed, &g_value); },
         0,
         {},
         "42"},
    };
    return calls;
}

TEST(HostServicesTest, DoNothingWithoutAHost) {
    stand_in::Host host;  // constructed, never attached
    for (const TypedCall& c : typed_calls()) EXPECT_EQ(c.call(host), 0) << c.name;
    char* text = nullptr;
    int64_t length = 1024;
    EXPECT_EQ(host_option_text(&text, &length), 0);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(host_log(), nullptr);
    EXPECT_EQ(host_toolkit(), nullptr);
}

TEST(HostServicesTest, EachCallPassesItsArgumentsAndMarksItsGroup) {
    for (const TypedCall& c : typed_calls()) {
        stand_in::Host host;
        host.attach_in_process();
        EXPECT_EQ(c.call(host), 0) << c.name;
        ASSERT_EQ(host.calls().size(), 1u) << c.name;
        const stand_in::ServiceCall& seen = host.calls()[0];
        EXPECT_EQ(seen.name, c.name);
        ASSERT_GE(seen.args.size(), c.leading_args.size());
        EXPECT_EQ(
            std::vector<int64_t>(seen.args.begin(), seen.args.begin() + c.leading_args.size()),
            c.leading_args)
            << c.name;
        EXPECT_EQ(seen.text, c.text);
        EXPECT_TRUE(host.group_used(c.group)) << c.name;
    }
}

TEST(HostServicesTest, OptionTextIsCutToTheCapacityOffered) {
    stand_in::Host host;
    host.attach_in_process();
    host.set_option_text("RNGSEED=42 NOSOURCE");
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    char* text = buffer;
    int64_t length = 7;
    EXPECT_EQ(host_option_text(&text, &length), 0);
    EXPECT_EQ(length, 7);
    EXPECT_EQ(std::string(buffer, 8), "RNGSEED#");  // nothing written past the capacity
    const stand_in::ServiceCall call = host.calls_named("host_option_text").at(0);
    EXPECT_EQ(call.args,
              (std::vector<int64_t>{0, 4163, 0, 0, 0, 7, 0,
                                    static_cast<int64_t>(stand_in::Host::kOptionContextWord)}));

    host.set_option_text_status(0x803FC0AC);
    length = 1024;
    EXPECT_EQ(host_option_text(&text, &length), 0x803FC0AC);
    EXPECT_EQ(length, 0);
}

TEST(HostServicesTest, OptionContextIsReadOnlyInThePlainConfiguration) {
    stand_in::Host host;
    host.attach_in_process();
    host.services()->configuration = 1;
    char buffer[4];
    char* text = buffer;
    int64_t length = 4;
    host_option_text(&text, &length);
    EXPECT_EQ(host.calls_named("host_option_text").at(0).args.back(), 0);
}

TEST(HostServicesTest, OptionsSessionTextAndSlotsComeFromTheHost) {
    stand_in::Host host;
    host.attach_in_process();
    host.set_year_cutoff(1999);
    host.set_session_text("ABC");
    int64_t year = 0;
    EXPECT_EQ(host_get_option("YEARCUTOFF", 10, &year, host.session()), 0);
    EXPECT_EQ(year, 1999);
    EXPECT_EQ(host_get_option("NOSUCH", 6, &year, host.session()), stand_in::kHostUnknownOption);
    host.set_get_option_status(0x803FC0AD);
    EXPECT_EQ(host_get_option("YEARCUTOFF", 10, &year, host.session()), 0x803FC0AD);

    char field[8];
    host_session_text(field);
    EXPECT_EQ(std::string(field, 8), "ABC     ");

    int marker = 0;
    EXPECT_EQ(host_set_session_slot(host.session(), kSessionSlotFuncEnv, &marker), 0);
    EXPECT_EQ(host.slots()[kSessionSlotFuncEnv], &marker);
    EXPECT_EQ(host_set_session_slot(host.session(), stand_in::Host::kSlotCount, &marker),
              stand_in::kHostBadSlot);
}

TEST(HostServicesTest, ParseIntegerReadsASignedNumberAtTheStart) {
    struct Case {
        const char* text;
        int32_t consumed;
        int32_t value;
    };
    const Case cases[] = {
        {"42 NOSOURCE", 2, 42},
        {"-7", 2, -7},
        {"+3x", 2, 3},
        {"x1", 0, 0},
        {"-", 0, 0},
        {"99999999999", 11, 2147483647},
        {"-99999999999", 12, -2147483647 - 1},
    };
    stand_in::Host host;
    host.attach_in_process();
    for (const Case& c : cases) {
        int32_t consumed = -1, value = -1;
        EXPECT_EQ(host_parse_integer(c.text, static_cast<int64_t>(std::strlen(c.text)), &consumed,
                                     &value),
                  0);
        EXPECT_EQ(consumed, c.consumed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int32_t consumed = -1, value = -1;
    host_parse_integer("123", 2, &consumed, &value);  // only the length given is read
    EXPECT_EQ(value, 12);
}

TEST(HostServicesTest, AttachKeepsTheToolkitAndItsLog) {
    stand_in::Host host;
    host.attach_in_process();
    EXPECT_EQ(host_services(), host.services());
    EXPECT_EQ(host_toolkit(), host.services()->toolkit);
    EXPECT_EQ(host_log(), host.log().host());
    host.set_log_present(false);
    EXPECT_EQ(host_log(), nullptr);
}

}  // namespace
