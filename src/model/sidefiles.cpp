// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/sidefiles.h"

#include "model/textlistfile.h"

std::string SideFilePath(const std::string& dataFile, const char* extension) {
    const std::size_t folderEnd = dataFile.find_last_of("/\\:");
    const std::size_t dot = dataFile.rfind('.');
    const bool hasExtension = dot != std::string::npos && (folderEnd == std::string::npos || dot > folderEnd);
    return (hasExtension ? dataFile.substr(0, dot) : dataFile) + extension;
}

void WriteSideFile(const std::string& path, const std::vector<std::string>& lines) {
    WriteTextListFile(path, lines.size(),
                      [&lines](std::size_t index) -> std::string_view { return lines[index]; });
}
