// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/textlistfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/filedescriptor.h"
#include "model/regularfile.h"
#include "support/failure.h"

void ReadFileBytes(const std::string& path, FileBytes& bytes) {
    bytes.Data = {};
    bytes.Size = 0;
    // O_NONBLOCK keeps a named pipe from blocking the open; only regular files are read.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0 && errno == ENOENT) {
        throw Failure("Cannot open file " + path); // a new file, which a save makes
    }
    struct stat info;
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0) {
        throw SystemReason("Cannot open file", path, errno);
    }
    RefuseSpecialFile(info, "Cannot open file", path);
    const std::string tooLarge =
        "File too large (more than " + std::to_string(TextListFileLimit >> 20) + " MB): " + path;
    if (static_cast<std::uintmax_t>(info.st_size) > TextListFileLimit) {
        throw Failure(tooLarge);
    }
    // One byte more than the file holds sees the end at once.
    bytes.Data.resize(static_cast<std::size_t>(info.st_size) + 1);
    TouchPagesInParallel(bytes.Data.data(), bytes.Data.size());
    for (;;) {
        if (bytes.Size == bytes.Data.size()) {
            // The file grew while it was read.
            if (bytes.Size > TextListFileLimit) {
                throw Failure(tooLarge);
            }
            bytes.Data.resize(std::min(bytes.Data.size() * 2, TextListFileLimit + 1));
        }
        const ssize_t got = ::read(fd.Get(), bytes.Data.data() + bytes.Size, bytes.Data.size() - bytes.Size);
        if (got == 0) {
            return;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw SystemReason("Cannot read file", path, errno);
        }
        bytes.Size += static_cast<std::size_t>(got);
    }
}

std::string_view CompleteLines(std::string_view text) noexcept {
    const std::size_t lastBreak = text.find_last_of("\r\n");
    return lastBreak == std::string_view::npos ? std::string_view() : text.substr(0, lastBreak + 1);
}

std::vector<std::string> ReadTextListFile(const std::string& path, TextListCuts* cuts) {
    FileBytes bytes;
    ReadFileBytes(path, bytes);
    std::vector<std::string> lines;
    const TextListCuts lost =
        ForEachTextListLine(bytes.View(), [&lines](std::string_view line) { lines.emplace_back(line); });
    if (cuts != nullptr) {
        *cuts = lost;
    }
    return lines;
}

std::size_t CountLinesAfterEnd(std::string_view rest) noexcept {
    std::size_t lines = 0;
    bool inLine = false;
    for (const char c : rest) {
        if (c == '\r' || c == '\n') {
            inLine = false;
        } else if (c != 26 && !inLine) {
            inLine = true;
            ++lines;
        }
    }
    return lines;
}

std::string TextListCutsMessage(const std::string& path, TextListCuts cuts) {
    const auto lines = [](std::size_t count) {
        return std::to_string(count) + (count == 1 ? " line " : " lines ");
    };
    std::string message;
    if (cuts.LinesAfterEnd > 0) {
        message = lines(cuts.LinesAfterEnd) + "after an end-of-text mark (byte 26) will be dropped";
    }
    if (cuts.LongLines > 0) {
        message += (message.empty() ? "" : ", ") + lines(cuts.LongLines) + "longer than " +
                   std::to_string(TextListLineLimit) + " characters will be cut";
    }
    return message.empty() ? message : path + ": " + message + " when the file is saved";
}

void SplitTextList(std::string_view text, const std::function<void(std::string_view)>& take) {
    ForEachTextListLine(text, take);
}

void WriteTextListLines(SafeFile& file, std::size_t count,
                        const std::function<std::string_view(std::size_t)>& lineAt) {
    for (std::size_t i = 0; i < count; ++i) {
        file.Write(lineAt(i));
        file.Write("\r\n");
    }
}

void WriteTextListFile(const std::string& path, std::size_t count,
                       const std::function<std::string_view(std::size_t)>& lineAt, FileIdentity* written) {
    SafeFile file(path);
    WriteTextListLines(file, count, lineAt);
    file.Commit();
    if (written != nullptr) {
        *written = file.Written();
    }
}
