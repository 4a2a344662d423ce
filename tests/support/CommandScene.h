// The scene the button command language is tried against, by its tests and its fuzz target.
#pragma once

namespace kztest {

// A null root with a mesh (bones Hip > Spine > Arm) and a null child; a second mesh; a light and
// a camera. The mesh Body carries a morph mixer in its second displacement slot.
inline constexpr char kCommandScene[] = R"json({
  "objects": [
    { "name": "Rig", "visibility": 7 },
    { "name": "Body", "parent": "Rig", "file": "C:\\obj\\body.lwo", "patchLevel": [3, 4],
      "servers": [{ "class": "DisplacementHandler", "name": "LW_Bones" },
                  { "class": "DisplacementHandler", "name": "LW_MorphMixer" }],
      "groups": [{ "name": "MorphGroup", "channels": [{ "name": "Smile" }] }],
      "bones": [{ "name": "Hip" }, { "name": "Spine", "parent": "Hip" },
                { "name": "Arm", "parent": "Spine" }] },
    { "name": "Loc", "parent": "Rig", "active": false },
    { "name": "Hand_v3", "file": "C:\\obj\\hand.lwo" }
  ],
  "lights": [{ "name": "Key" }],
  "cameras": [{ "name": "Cam" }],
  "selection": ["Key"]
})json";

} // namespace kztest
