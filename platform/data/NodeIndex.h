#pragma once

#include "platform/scene/ObjectTemplate.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The objects of a template tree in depth-first pre-order, the order node links count in
// (the root is 0), for finding objects by path and naming them in messages. The tree must
// keep its shape while the index lives.
class NodeIndex {
public:
    explicit NodeIndex(TemplateNode& root);

    int Count() const { return static_cast<int>(_entries.size()); }
    TemplateNode& Node(int index) const { return *_entries[static_cast<std::size_t>(index)].node; }

    // Every object at `path` below `from`: names joined by '/'; "" is `from` itself.
    std::vector<int> Find(std::string_view path, int from = 0) const;
    // The names from the root down to the object, joined by '/'.
    std::string PathOf(int index) const;

private:
    struct Entry {
        TemplateNode* node;
        int parent;
        int end;  // one past the last object of its subtree
    };

    void Add(TemplateNode& node, int parent);
    bool Before(int a, int b) const;

    std::vector<Entry> _entries;
    // Every object but the root, by parent, then name, then index: a path step is a
    // binary search, so files of many siblings resolve their links in n log n.
    std::vector<int> _byParentAndName;
};

}  // namespace Platform
