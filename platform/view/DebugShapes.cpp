#include "platform/view/DebugShapes.h"

#include <array>

namespace Platform {
namespace {

struct ShapeStore {
    bool drawing = false;
    std::array<WireBox, DebugShapes::Capacity> boxes{};
    std::size_t boxCount = 0;
};

ShapeStore& Store() {
    static ShapeStore store;
    return store;
}

}  // namespace

bool DebugShapes::IsDrawing() { return Store().drawing; }

void DebugShapes::SetDrawing(bool drawing) {
    Store().drawing = drawing;
    Clear();
}

void DebugShapes::DrawWireBox(Vec3 center, Vec3 size) {
    ShapeStore& store = Store();
    if (store.drawing && store.boxCount < store.boxes.size()) {
        store.boxes[store.boxCount++] = {center, size};
    }
}

std::span<const WireBox> DebugShapes::WireBoxes() {
    const ShapeStore& store = Store();
    return {store.boxes.data(), store.boxCount};
}

void DebugShapes::Clear() { Store().boxCount = 0; }

}  // namespace Platform
