// SPDX-License-Identifier: GPL-3.0-or-later
// A rules file of any content: read, every rule checked, the usable ones matched against a small
// guide, and the rules written back, which must read again as they were.

#include <QCoreApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/cp1252.h"
#include "exchange/watchrulematch.h"
#include "support/failure.h"

namespace {
std::string RulesPath;
std::string WrittenPath;
Guide SmallGuide;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    new QCoreApplication(*argc, *argv);
    const std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    RulesPath = folder + "/zorv-fuzz-rules-" + std::to_string(::getpid()) + ".zvr";
    WrittenPath = folder + "/zorv-fuzz-rules-written-" + std::to_string(::getpid()) + ".zvr";
    const std::string guide = "<tv><channel id=\"one.example\"/>"
                              "<programme start=\"20260322201500 +0100\" channel=\"one.example\">"
                              "<title>Tatort: Café (2)</title><sub-title>Folge 3</sub-title>"
                              "<desc>Der Kommissar</desc><previously-shown/></programme>"
                              "<programme start=\"20260323013000 +0100\" channel=\"two.example\">"
                              "<title>Jazz am Abend</title></programme></tv>";
    GuideReadOptions options;
    ReadGuideText(guide, "fuzz.xml", options, SmallGuide);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(RulesPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The fast cleaning of guide texts that rules compare gives what the entry titles are made of.
    std::string buffer;
    const std::string_view text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 512));
    if (CleanGuideBytes(text, buffer) != Windows1252Bytes(CleanGuideText(text)))
        std::abort();

    // A file the reader refuses (a NUL byte, too large) is refused with a message, as a user sees it.
    std::vector<WatchRule> rules;
    try {
        rules = ReadWatchRules(RulesPath);
    } catch (const Failure&) {
        return 0;
    }
    for (const WatchRule& rule : rules) {
        (void)WatchRuleProblem(rule);
    }
    if (WatchRulesProblem(rules).isEmpty()) {
        const WatchRuleMatcher matcher(rules);
        for (const GuideProgramme& programme : SmallGuide.Programmes) {
            const int rule = matcher.RuleTaking(programme, SmallGuide);
            if (rule >= static_cast<int>(rules.size()) ||
                (rule >= 0 && !rules[static_cast<std::size_t>(rule)].Enabled))
                std::abort();
        }
    }
    try {
        WriteWatchRules(WrittenPath, rules);
    } catch (const WatchRuleError&) {
        return 0; // a name or value that a line cannot hold (a carriage return inside it) is refused
    }
    if (ReadWatchRules(WrittenPath) != rules)
        std::abort();
    return 0;
}
