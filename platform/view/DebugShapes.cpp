/*
 * Collects boxes and spheres in one static store, stamping each with the colour current at the
 * call. Drawing starts switched off, so the draw calls do nothing until SetDrawing turns it on.
 * The returned spans look straight into the store, so they must be read before the next Clear lets
 * new shapes overwrite them.
 */
#include "platform/view/DebugShapes.h"

#include <array>

namespace Platform {
namespace {

struct ShapeStore {
    bool drawing = false;
    Color color{1.0f};
    std::array<WireBox, DebugShapes::Capacity> boxes{};
    std::size_t boxCount = 0;
    std::array<SolidSphere, DebugShapes::Capacity> spheres{};
    std::size_t sphereCount = 0;
};

ShapeStore& Store() {
    static ShapeStore store;
    return store;
}

}  // namespace

bool DebugShapes::IsDrawing() { return Store().drawing; }

void DebugShapes::SetDrawing(bool drawing) {
    Store().drawing = drawing;
    // Switching either way drops what was collected and resets the colour to white.
    Clear();
}

void DebugShapes::SetColor(Color color) { Store().color = color; }

void DebugShapes::DrawWireBox(Vec3 center, Vec3 size) {
    ShapeStore& store = Store();
    // Boxes and spheres fill separate arrays, so 256 boxes still leave room for 256 spheres.
    if (store.drawing && store.boxCount < store.boxes.size()) {
        store.boxes[store.boxCount++] = {center, size, store.color};
    }
}

void DebugShapes::DrawSphere(Vec3 center, float radius) {
    ShapeStore& store = Store();
    if (store.drawing && store.sphereCount < store.spheres.size()) {
        store.spheres[store.sphereCount++] = {center, radius, store.color};
    }
}

std::span<const WireBox> DebugShapes::WireBoxes() {
    const ShapeStore& store = Store();
    return {store.boxes.data(), store.boxCount};
}

std::span<const SolidSphere> DebugShapes::Spheres() {
    const ShapeStore& store = Store();
    return {store.spheres.data(), store.sphereCount};
}

void DebugShapes::Clear() {
    ShapeStore& store = Store();
    store.boxCount = 0;
    store.sphereCount = 0;
    store.color = Color{1.0f};
}

}  // namespace Platform
