// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines kept by their own bytes side by side: the lines an import is to add cost about what they will
// take in the file, not a 256-byte text each, however many the guide gives.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/shorttext.h"

class CompactLines {
public:
    // Goes through the lines in order, each as a ShortText.
    class Iterator {
    public:
        Iterator(const CompactLines& lines, std::size_t index) : m_lines(&lines), m_index(index) {}
        ShortText operator*() const { return (*m_lines)[m_index]; }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(const Iterator& other) const = default;

    private:
        const CompactLines* m_lines;
        std::size_t m_index;
    };

    void Add(std::string_view line);
    std::size_t size() const noexcept { return m_ends.size(); }
    bool empty() const noexcept { return m_ends.empty(); }
    std::string_view View(std::size_t index) const;
    ShortText operator[](std::size_t index) const { return ShortText(View(index)); }
    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }
    // The bytes a save writes for them: every line with its CR LF.
    std::size_t SavedSize() const noexcept { return m_bytes.size() + 2 * m_ends.size(); }
    // Puts them in the entry list's order, the fold order.
    void SortFolded();

private:
    std::string m_bytes;
    std::vector<std::size_t> m_ends; // where each line ends in m_bytes
};
