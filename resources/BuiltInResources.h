#pragma once
// The program's built-in data, embedded at build time: the animation document (type "XML", name
// "ANIMAXML"), the program's icon (type "ICO", name "128") and every frame image (type "PNG",
// named by its code page 932 frame name).
#include "services/ResourceRegistry.h"

void RegisterBuiltInResources(MapResourceRegistry& registry);
