/*
 * Numbers the objects of a template tree in pre-order and answers path queries on those numbers.
 * The constructor first fills _entries through Add and then sorts _byParentAndName with Before;
 * Find depends on exactly that order for its binary searches. Entries point at the tree's own
 * nodes, so changes to a node's fields show through, but adding, removing or renaming nodes breaks
 * the index.
 */
#include "platform/data/NodeIndex.h"

#include <algorithm>

namespace Platform {

NodeIndex::NodeIndex(TemplateNode& root) {
    Add(root, -1);
    // Starts at 1: the root has no parent to be looked up under, so only an empty path reaches it.
    for (int i = 1; i < Count(); ++i) {
        _byParentAndName.push_back(i);
    }
    std::sort(_byParentAndName.begin(), _byParentAndName.end(),
              [this](int a, int b) { return Before(a, b); });
}

bool NodeIndex::Before(int a, int b) const {
    const int parentA = _entries[static_cast<std::size_t>(a)].parent;
    const int parentB = _entries[static_cast<std::size_t>(b)].parent;
    if (parentA != parentB) {
        return parentA < parentB;
    }
    const int names = Node(a).name.compare(Node(b).name);
    return names != 0 ? names < 0 : a < b;
}

// Holds the entry by index, not by reference, because the recursive calls grow _entries and may
// move it.
void NodeIndex::Add(TemplateNode& node, int parent) {
    const auto index = _entries.size();
    _entries.push_back({&node, parent, 0});
    for (TemplateNode& child : node.children) {
        Add(child, static_cast<int>(index));
    }
    _entries[index].end = Count();
}

std::vector<int> NodeIndex::Find(std::string_view path, int from) const {
    std::vector<int> matches{from};
    while (!matches.empty() && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Each step replaces the set of matches with their children of the next name. Siblings may
        // share a name, so "a/b" under two objects named "a" can yield several results; the
        // callers decide whether that is an error.
        std::vector<int> next;
        for (const int parent : matches) {
            // Both comparisons ignore the probe value 0 and use the captured parent and name
            // instead. They must agree with Before on parent and name, or the searches would miss
            // entries.
            const auto below = [&](int child, int) {
                const int at = _entries[static_cast<std::size_t>(child)].parent;
                return at != parent ? at < parent : Node(child).name < name;
            };
            const auto above = [&](int, int child) {
                const int at = _entries[static_cast<std::size_t>(child)].parent;
                return at != parent ? parent < at : name < Node(child).name;
            };
            const auto first =
                std::lower_bound(_byParentAndName.begin(), _byParentAndName.end(), 0, below);
            const auto last = std::upper_bound(first, _byParentAndName.end(), 0, above);
            next.insert(next.end(), first, last);
        }
        matches = std::move(next);
        if (slash != std::string_view::npos && path.empty()) {
            matches.clear();  // a trailing '/' names nothing
        }
    }
    return matches;
}

std::string NodeIndex::PathOf(int index) const {
    std::vector<const std::string*> names;
    for (int at = index; at >= 0; at = _entries[static_cast<std::size_t>(at)].parent) {
        names.push_back(&Node(at).name);
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        path += path.empty() ? "" : "/";
        path += **it;
    }
    return path;
}

}  // namespace Platform
