#pragma once

#include "platform/maths/Random.h"

#include <cstddef>
#include <utility>
#include <vector>

// Random picks and shuffles over lists, drawing from the game's global generator.
class ListExtensions {
public:
    ListExtensions() = delete;

    // Element at a random index in [fromIndex, toIndex); -1 stands for the list's start or
    // end. A draw that lands outside the list (an empty list, or bounds past its ends)
    // gives a default-constructed T instead of reading out of range.
    template <class T>
    static T RandomElement(const std::vector<T>& list, int fromIndex = -1, int toIndex = -1) {
        const int size = static_cast<int>(list.size());
        const int from = fromIndex == -1 ? 0 : fromIndex;
        const int to = toIndex == -1 ? size : toIndex;
        const int index = Platform::Random::Range(from, to);
        if (index < 0 || index >= size) {
            return T{};
        }
        return list[static_cast<std::size_t>(index)];
    }

    // Forward Fisher-Yates: one draw per position but the last, none for a list of one.
    template <class T>
    static void ShuffleList(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int k = 0; k + 1 < count; ++k) {
            const int j = Platform::Random::Range(k, count);
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(j)]);
        }
    }
};
