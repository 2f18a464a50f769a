// A stand-in host attached to the module code for the duration of a test, with the
// log rendered in a form that reads well in expectations.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/stand_in_host.h"

class SettingsTest : public ::testing::Test {
  protected:
    SettingsTest() { host.attach_in_process(); }

    void set(std::u16string_view key, stand_in::SettingValue value) {
        host.settings().set(key, std::move(value));
    }
    std::optional<stand_in::SettingValue> stored(std::u16string_view key) {
        return host.settings().get(key);
    }
    void trace_on() { set(u"OSENV.QEL_YVNR_DEBUG", std::u16string(u"1")); }

    // Every log entry in order: "line <level>: <text>" or "message <level>: <number>".
    std::vector<std::string> log_entries() {
        std::vector<std::string> out;
        for (const stand_in::LogEntry& entry : host.log().entries()) out.push_back(render(entry));
        return out;
    }
    std::vector<std::string> line_texts() {
        std::vector<std::string> out;
        for (const stand_in::LogEntry& entry : host.log().lines()) out.push_back(entry.text);
        return out;
    }
    // The formatted text of the only message with this number.
    std::string message_text(uint32_t number) {
        std::vector<std::string> texts;
        for (const stand_in::LogEntry& entry : host.log().messages()) {
            if (entry.number == number) texts.push_back(entry.text);
        }
        EXPECT_EQ(texts.size(), 1u);
        return texts.empty() ? std::string() : texts.front();
    }

    static std::string message(int32_t level, uint32_t number) {
        char text[32];
        std::snprintf(text, sizeof text, "message %d: %08X", level, number);
        return text;
    }
    static std::string line(int32_t level, const std::string& text) {
        return "line " + std::to_string(level) + ": " + text;
    }

    stand_in::Host host;

  private:
    static std::string render(const stand_in::LogEntry& entry) {
        return entry.is_message ? message(entry.level, entry.number)
                                : line(entry.level, entry.text);
    }
};
