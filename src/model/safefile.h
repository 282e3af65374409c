// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one writer of every file the program writes: the new content goes to a temporary file beside
// the file it replaces, reaches the disk, and only then takes the old file's place, so that a failure
// at any point leaves the old file as it was. Several files can be written first and renamed together.

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "model/fileidentity.h"

class FileDescriptor;

// One file being replaced. A file that exists keeps its permission bits and, where the process may
// give them (as root can), its owner and group; a new one gets 0666 less the umask. Links are followed
// by the rule of ResolveLinks: the link stays and the file behind it gets the new content. The folder
// so found is opened at once, and the check of the old file and the write both go through it: a folder
// of the path swapped for a link meanwhile cannot lead the new content anywhere else.
class SafeFile {
public:
    // Begins the replacement of path, and removes what killed saves left in its folder (RemoveSaveLeftovers).
    // Throws SystemFailure "Cannot write file <path>: <reason>" with nothing written: for what
    // RefuseUnwritableFile refuses, and when no temporary file can be made beside it.
    explicit SafeFile(const std::string& path);
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    // Without a Commit that went through, the temporary file goes and the old file stays as it was.
    ~SafeFile();

    const std::string& Path() const noexcept { return m_path; }
    // Adds bytes to the new content. Throws SystemFailure "Cannot write file <path>: <reason>".
    void Write(std::string_view bytes) {
        if (bytes.size() <= BufferSize - m_used) {
            std::memcpy(m_buffer.get() + m_used, bytes.data(), bytes.size());
            m_used += bytes.size();
            return;
        }
        WriteThrough(bytes);
    }
    // Puts everything written on the disk, so that only the rename is left to do. Throws as Write.
    void Flush();
    // Flushes when that is still to do, renames the new file over the old one and flushes the folder.
    // Throws as Write; the old file is then untouched.
    void Commit();
    // The new file as written, known after Commit.
    const FileIdentity& Written() const noexcept { return m_written; }

private:
    void WriteThrough(std::string_view bytes);

    static constexpr std::size_t BufferSize = std::size_t(1) << 20;
    class TemporaryFile;
    std::string m_path;
    std::unique_ptr<FileDescriptor> m_folder; // of the file a link leads to, or of path itself
    std::string m_name;                       // that file's name in its folder
    bool m_replacing = false;
    std::unique_ptr<TemporaryFile> m_file;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    bool m_flushed = false;
    FileIdentity m_written;
};

// Flushes every file, then commits them in the order given: a file that cannot be written keeps the
// others from replacing theirs (a full disk never leaves a new channel file beside an old data file).
void CommitTogether(std::initializer_list<SafeFile*> files);

// The whole new content of path in one go; the new file's identity. Throws as SafeFile.
FileIdentity WriteFileSafely(const std::string& path, std::string_view bytes);

// Puts written, a file fully written in the folder path's file is in (links followed as SafeFile
// follows them), in path's place by a rename, as Commit puts its own: refused as SafeFile refuses, the
// old file's owner and mode taken, a new one given 0666 less the umask, flushed, renamed, the folder
// flushed. False, with nothing done, when written is in another folder: the caller then copies it
// through SafeFile. Throws as SafeFile; path is then untouched.
bool RenameIntoPlace(const std::string& written, const std::string& path);

// What SafeFile refuses before it writes anything, and with the same failure: a link the rule of
// ResolveLinks refuses, what is not a regular file (RefuseSpecialFile), and a file the user made
// read-only ("Permission denied"; a file without any write permission counts as read-only also for
// root, as the rename would replace what writing into it would not). Nothing at path passes.
void RefuseUnwritableFile(const std::string& path);

// Removes what saves of this program that were killed in the moment between naming their new file
// and the rename left in the folder (hidden files of its own name pattern that no save is writing).
void RemoveSaveLeftovers(const std::string& folder);
// The folder of a file's path ("." for a bare name).
std::string FolderOfFile(const std::string& path);
