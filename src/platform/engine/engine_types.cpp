/*
 * Registers the component types of the interface, physics, rendering, audio, path and vehicle
 * parts, so that a scene file can name them.
 */
#include "platform/engine/engine_types.h"

#include "platform/audio/audio.h"
#include "platform/core/object_operations.h"
#include "platform/path/waypoint_mover.h"
#include "platform/physics/physics.h"
#include "platform/render/rendering.h"
#include "platform/ui/shape_image.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle_types.h"

namespace platform {

// Has to run before scenes are built or checked: the scene loader refuses a component whose type
// it cannot find. A new component type meant for scene files needs its line here.
void RegisterEngineTypes() {
  RegisterType<Canvas>();
  RegisterType<Text>();
  RegisterType<Image>();
  RegisterType<Button>();
  RegisterType<Toggle>();
  RegisterType<Slider>();
  RegisterType<GroupOpacity>();
  RegisterType<ModalPanel>();
  RegisterType<PointerRelay>();
  RegisterType<ShapeImage>();
  RegisterType<RigidBody>();
  RegisterType<BoxCollider>();
  RegisterType<SphereCollider>();
  RegisterType<Renderer>();
  RegisterType<SpriteRenderer>();
  RegisterType<MeshFilter>();
  RegisterType<Light>();
  RegisterType<Camera>();
  RegisterType<AudioSource>();
  RegisterType<ObjectOperations>();
  RegisterType<WaypointMover>();
  RegisterVehicleTypes();
}

}  // namespace platform
