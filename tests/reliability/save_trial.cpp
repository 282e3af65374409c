// SPDX-License-Identifier: GPL-3.0-or-later
// Crash-during-save trial: saves a large document again and again while this process kills the saving
// process at random moments, then checks that the data file and the channel file are each exactly the
// old or the new content, and that after the next load or save nothing else is left in the folder.
// A kill in the moment between naming the new file and the rename leaves that file; more than one
// kill in 1,000 doing so (at least one allowed) fails the trial. Trials go on past TRIALS (up to four
// times as many) while too few kills landed inside a save; a run that still has too few proves little
// and fails.
//
// Usage: zorv_save_trial TRIALS ENTRIES [SEED [MIN-KILLS]]   (MIN-KILLS defaults to a quarter of TRIALS)

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "model/scheduledocument.h"

namespace fs = std::filesystem;

namespace {

ScheduleDocument MakeDocument(int entries, int variant) {
    ScheduleDocument document;
    std::vector<std::string> lines;
    lines.reserve(entries);
    for (int i = 0; i < entries; ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "20%02d-%02d-%02d %02d:%02d-%02d:30 K%02d  + Title %d of version %d",
                      i % 30, i % 12 + 1, i % 28 + 1, i % 24, i % 60, (i + 1) % 24, i % 50, i, variant);
        lines.emplace_back(line);
    }
    document.Entries.Assign(std::move(lines));
    for (int c = 0; c < 50; ++c) {
        char line[48];
        std::snprintf(line, sizeof line, "K%02d  Channel %d, version %d", c, c, variant);
        document.Channels.Add(ShortText(line));
    }
    return document;
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Version {
    std::string Data;
    std::string Channels;
};

// A child process saving the document. It says on a pipe that its save has begun, and the parent
// waits for that: Began is false when the child ended before (Pid is -1 when no child could be made).
struct SavingChild {
    pid_t Pid = -1;
    bool Began = false;
};

SavingChild StartSavingChild(ScheduleDocument& document, const std::string& dataFile) {
    int started[2];
    if (pipe(started) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(started[0]);
        const char begun = 1;
        if (write(started[1], &begun, 1) != 1)
            _exit(4);
        try {
            document.Save(ShortText(dataFile));
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    close(started[1]);
    char begun = 0;
    const bool began = pid > 0 && read(started[0], &begun, 1) == 1;
    close(started[0]);
    return {pid, began};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TRIALS ENTRIES [SEED]\n", argv[0]);
        return 2;
    }
    const int trials = std::atoi(argv[1]);
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    const int entries = std::atoi(argv[2]);
    std::mt19937 random(argc > 3 ? std::atoi(argv[3]) : 1);
    const int minimumKills = argc > 4 ? std::atoi(argv[4]) : std::max(1, trials / 4);

    const fs::path folder = fs::temp_directory_path() / ("zorv-save-trial-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path dataFile = folder / "week.zvd";
    const fs::path channelFile = folder / "week.ZVC";

    // Both versions written once to learn their bytes and how long a save takes.
    ScheduleDocument versions[2] = {MakeDocument(entries, 0), MakeDocument(entries, 1)};
    Version expected[2];
    double saveSeconds = 0;
    for (int v = 1; v >= 0; --v) {
        const auto start = std::chrono::steady_clock::now();
        versions[v].Save(ShortText(dataFile.string()));
        saveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        expected[v] = {Contents(dataFile), Contents(channelFile)};
    }
    // The saves of the trials run in a forked child, which may take quite another time than the first
    // saves here (the sanitizers make a fork's first writes slow, warm caches make them fast): the kills
    // are spread over the time such a child takes, the middle of five.
    const auto childSaveSeconds = [&](int v) {
        const SavingChild child = StartSavingChild(versions[v], dataFile.string());
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        if (child.Pid > 0)
            waitpid(child.Pid, &status, 0);
        return child.Began ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
                           : saveSeconds;
    };
    std::vector<double> childSeconds;
    for (int v = 0; v < 5; ++v)
        childSeconds.push_back(childSaveSeconds(v % 2));
    std::sort(childSeconds.begin(), childSeconds.end());
    saveSeconds = childSeconds[2];
    std::uniform_real_distribution<double> delay(0.0, saveSeconds * 1.3);

    const auto strayFiles = [&] {
        std::vector<std::string> stray;
        for (const auto& item : fs::directory_iterator(folder))
            if (item.path() != dataFile && item.path() != channelFile)
                stray.push_back(item.path().filename().string());
        return stray;
    };
    int failures = 0, killedDuringSave = 0, leftByKill = 0, finishedByHelper = 0;
    // When the machine is busy fewer kills land inside a save; trials go on, up to four times as many,
    // until enough have.
    int trial = 0;
    for (; trial < trials || (killedDuringSave < minimumKills && trial < 4 * trials); ++trial) {
        const int v = trial % 2;
        // The moment of the kill is counted from the start of the save, not of the child: a fork takes
        // long under the sanitizers, and a kill before the save began would prove nothing.
        const SavingChild child = StartSavingChild(versions[v], dataFile.string());
        if (child.Pid < 0) {
            std::perror("fork");
            return 2;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(delay(random)));
        kill(child.Pid, SIGKILL);
        int status = 0;
        waitpid(child.Pid, &status, 0);
        if (WIFSIGNALED(status) && child.Began)
            ++killedDuringSave;
        // The killed save is over once the processes it started have ended too (they come to this
        // process, the subreaper).
        bool helperOutlived = false;
        for (pid_t ended; (ended = waitpid(-1, nullptr, 0)) > 0 || errno == EINTR;)
            helperOutlived = helperOutlived || ended > 0;
        if (helperOutlived)
            ++finishedByHelper;

        const std::string data = Contents(dataFile), channels = Contents(channelFile);
        const bool dataOk = data == expected[0].Data || data == expected[1].Data;
        const bool channelsOk = channels == expected[0].Channels || channels == expected[1].Channels;
        // A kill between naming the new file and renaming it leaves the named file; the next load or
        // save of the folder removes it. What that leaves is what stays in the user's folder.
        if (!strayFiles().empty())
            ++leftByKill;
        std::vector<std::string> stray;
        if (trial % 4 >= 2) {
            ScheduleDocument reader;
            reader.Load(ShortText(dataFile.string()));
            stray = strayFiles();
        }
        versions[v].Save(ShortText(dataFile.string()));
        if (stray.empty())
            stray = strayFiles();
        const bool savedOk =
            Contents(dataFile) == expected[v].Data && Contents(channelFile) == expected[v].Channels;
        if (!dataOk || !channelsOk || !stray.empty() || !savedOk) {
            ++failures;
            std::fprintf(stderr, "trial %d: data %s, channels %s, next save %s, %zu stray file(s)%s%s\n",
                         trial, dataOk ? "ok" : "CORRUPT", channelsOk ? "ok" : "CORRUPT",
                         savedOk ? "ok" : "WRONG", stray.size(),
                         stray.empty() ? "" : ", first: ", stray.empty() ? "" : stray.front().c_str());
            for (const auto& name : stray)
                fs::remove(folder / name);
        }
    }
    fs::remove_all(folder);
    const int allowed = std::max(1, trial / 1000);
    std::printf("%d trials, %d saves killed part way (at least %d required; %d while naming and renaming, "
                "which went on), %d left a named file that the next load or save removed (at most %d "
                "allowed), %d failures (save of %d entries takes %.3f s)\n",
                trial, killedDuringSave, minimumKills, finishedByHelper, leftByKill, allowed, failures,
                entries, saveSeconds);
    if (killedDuringSave < minimumKills)
        std::fprintf(stderr, "too few kills landed inside a save: %d of at least %d\n", killedDuringSave,
                     minimumKills);
    return failures == 0 && killedDuringSave >= minimumKills && leftByKill <= allowed ? 0 : 1;
}
