#include "platform/data/NodeIndex.h"

namespace Platform {

NodeIndex::NodeIndex(TemplateNode& root) { Add(root, -1); }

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
        std::vector<int> next;
        for (const int parent : matches) {
            const Entry& entry = _entries[static_cast<std::size_t>(parent)];
            for (int child = parent + 1; child < entry.end;
                 child = _entries[static_cast<std::size_t>(child)].end) {
                if (Node(child).name == name) {
                    next.push_back(child);
                }
            }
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
