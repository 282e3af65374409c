#pragma once
// The sorted list of entry lines (also the channel list dialog's working list): ascending in the
// fold order, duplicates kept, stored compactly so that a million lines cost little more than their file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/shorttext.h"

class EntryList {
public:
    int Count() const noexcept;
    // The line at a 0-based position; the view stays valid until the list changes.
    std::string_view LineView(int index) const;
    ShortText Line(int index) const { return ShortText(LineView(index)); }
    // Inserts at the sorted place (after equal lines) and returns that position.
    int Add(ShortText line);
    void RemoveAt(int index);
    void Clear();
    // Replaces the content by these lines, sorted once in bulk.
    void Assign(std::vector<std::string> lines);
    // Reads a text-list file into the list (emptied first); throws Failure as ReadTextListFile.
    void LoadFromFile(const std::string& path);
    // Writes the list as a text-list file; throws Failure as WriteTextListFile.
    void SaveToFile(const std::string& path) const;

private:
    // representation chosen by the implementation
};
