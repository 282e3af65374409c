// SPDX-License-Identifier: GPL-3.0-or-later
// A settings file of any content read the way start-up reads it, and a key written back into it.

#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/profilefile.h"
#include "support/failure.h"
#include "ui/session/settings.h"

namespace {
std::string SettingsPath;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv); // fonts need a GUI application
    // In memory where the system has a RAM folder: each write flushes to disk, which would slow every run.
    const std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    SettingsPath = folder + "/zorv-fuzz-settings-" + std::to_string(::getpid()) + ".INI";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(SettingsPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TSettings settings = DefaultSettings;
    TListFont font = DefaultListFont();
    try {
        LoadSettings(SettingsFile(SettingsPath, ShortText("ZORV")), settings, font);
    } catch (const Failure&) {
        // A value that is not a valid integer ends the load: that is the expected report.
    }
    const std::string value = "C:\\TV\\WEEK.ZVD";
    if (!WriteProfileString(SettingsPath, "ZORV", "DataFile", value) ||
        ReadProfileString(SettingsPath, "zorv", "datafile", "") != value)
        std::abort();
    return 0;
}
