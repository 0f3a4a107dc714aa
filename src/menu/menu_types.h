#pragma once
// Makes the menu, splash and interface-effect components known by name to
// scene files and scenario steps, and the shared display texts known as
// "@Strings.NAME".

namespace game {
void RegisterMenuTypes();
}
