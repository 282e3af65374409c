// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/syncplan.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr std::string_view ResourceSuffix = ".ics";
constexpr std::string_view UidSuffix = "@zorv";
constexpr std::size_t HashDigits = 40;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A field of the state text holds no tab and no line break; one that does cannot be read back.
bool IsPlainField(std::string_view field) {
    return !field.empty() && field.find_first_of("\t\r\n") == std::string_view::npos;
}

} // namespace

std::string SyncResourceName(std::string_view uid) {
    return std::string(uid) + std::string(ResourceSuffix);
}

bool IsOwnResourceName(std::string_view name) {
    if (!name.ends_with(ResourceSuffix)) {
        return false;
    }
    name.remove_suffix(ResourceSuffix.size());
    if (!name.ends_with(UidSuffix)) {
        return false;
    }
    name.remove_suffix(UidSuffix.size());
    if (name.size() < HashDigits + 2 || name[HashDigits] != '-') {
        return false;
    }
    const std::string_view hash = name.substr(0, HashDigits);
    const std::string_view order = name.substr(HashDigits + 1);
    return std::all_of(hash.begin(), hash.end(), IsHexDigit) &&
           std::all_of(order.begin(), order.end(), IsDigit) && order.size() <= 9;
}

std::vector<SyncAction> PlanSync(const std::vector<SyncWanted>& wanted, const std::vector<SyncKept>& kept,
                                 const std::vector<SyncPresent>& present) {
    std::unordered_map<std::string, const SyncPresent*> presentByName;
    for (const SyncPresent& resource : present) {
        presentByName.emplace(resource.Name, &resource);
    }
    std::unordered_map<std::string, const SyncKept*> keptByName;
    for (const SyncKept& resource : kept) {
        if (IsOwnResourceName(resource.Name)) {
            keptByName.emplace(resource.Name, &resource);
        }
    }

    std::vector<SyncAction> actions;
    std::unordered_set<std::string> wantedNames;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        SyncAction action;
        action.Uid = wanted[i].Uid;
        action.Name = SyncResourceName(wanted[i].Uid);
        action.Hash = wanted[i].Hash;
        action.Wanted = static_cast<int>(i);
        if (!wantedNames.insert(action.Name).second) {
            continue; // the same event twice is published once
        }
        const auto there = presentByName.find(action.Name);
        const auto known = keptByName.find(action.Name);
        // A server that gave no tag for a write has it in its listing: that tag stands for ours.
        const auto keptTag = [&] {
            return known->second->Etag.empty() ? there->second->Etag : known->second->Etag;
        };
        if (there == presentByName.end()) {
            action.Step = SyncStep::New;
        } else if (known == keptByName.end()) {
            // Ours by its name, but what it holds is not known: it is written again.
            action.Step = SyncStep::Changed;
            action.Etag = there->second->Etag;
        } else if (known->second->Hash == action.Hash) {
            // Also when another client changed it since: the list has nothing new to say, and the kept
            // tag stays, so that a later change of the list is refused rather than overwriting theirs.
            action.Step = SyncStep::Unchanged;
            action.Etag = keptTag();
        } else {
            action.Step = SyncStep::Changed;
            action.Etag = keptTag();
        }
        actions.push_back(std::move(action));
    }
    for (const SyncPresent& resource : present) {
        if (!IsOwnResourceName(resource.Name) || wantedNames.contains(resource.Name)) {
            continue;
        }
        SyncAction action;
        action.Step = SyncStep::Deleted;
        action.Name = resource.Name;
        action.Uid = resource.Name.substr(0, resource.Name.size() - ResourceSuffix.size());
        const auto known = keptByName.find(resource.Name);
        action.Etag =
            known == keptByName.end() || known->second->Etag.empty() ? resource.Etag : known->second->Etag;
        actions.push_back(std::move(action));
    }
    return actions;
}

SyncCounts CountSteps(const std::vector<SyncAction>& actions) {
    SyncCounts counts;
    for (const SyncAction& action : actions) {
        switch (action.Step) {
        case SyncStep::New:
            ++counts.New;
            break;
        case SyncStep::Changed:
            ++counts.Changed;
            break;
        case SyncStep::Deleted:
            ++counts.Deleted;
            break;
        case SyncStep::Unchanged:
            ++counts.Unchanged;
            break;
        }
    }
    return counts;
}

std::string SyncSummaryText(const SyncCounts& counts) {
    return std::to_string(counts.Total()) + " published: " + std::to_string(counts.New) + " new, " +
           std::to_string(counts.Changed) + " changed, " + std::to_string(counts.Deleted) + " deleted, " +
           std::to_string(counts.Unchanged) + " unchanged";
}

std::string FormatSyncState(const std::vector<SyncKept>& kept) {
    std::string text;
    for (const SyncKept& resource : kept) {
        if (!IsPlainField(resource.Uid) || !IsPlainField(resource.Name) ||
            resource.Etag.find_first_of("\t\r\n") != std::string::npos || !IsPlainField(resource.Hash)) {
            continue;
        }
        text += resource.Uid + '\t' + resource.Name + '\t' + resource.Etag + '\t' + resource.Hash + '\n';
    }
    return text;
}

std::vector<SyncKept> ParseSyncState(std::string_view text) {
    std::vector<SyncKept> kept;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::vector<std::string_view> fields;
        for (std::size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t')) {
            fields.push_back(line.substr(0, tab));
            line.remove_prefix(tab + 1);
        }
        fields.push_back(line);
        // Only what FormatSyncState writes: a line it would not write (a carriage return in a field, say)
        // would be read, then lost at the next write.
        if (fields.size() != 4 || !IsPlainField(fields[0]) || !IsOwnResourceName(fields[1]) ||
            fields[2].find('\r') != std::string_view::npos || !IsPlainField(fields[3])) {
            continue;
        }
        kept.push_back(
            {std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), std::string(fields[3])});
    }
    return kept;
}
