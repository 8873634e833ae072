#pragma once

#include "platform/scene/Transform.h"

// Small helpers on a scene object's transform, shared across the game.
class ComponentExtensions {
public:
    ComponentExtensions() = delete;

    // Each changes one coordinate of the world position, never the local one.
    static void SetPositionX(Platform::Transform& transform, float x);
    static void SetPositionY(Platform::Transform& transform, float y);
    static void SetPositionZ(Platform::Transform& transform, float z);

    // Schedules every child for destruction at the end of the frame, then
    // detaches them at once: the transform is childless from this call on,
    // while the old children keep running until the frame ends.
    static void DestroyChildren(Platform::Transform& transform);
    // Destroys every child now.
    static void DestroyChildrenInEditor(Platform::Transform& transform);
};
