#include "content/ServiceObjects.h"

#include "content/FirstWorld.h"
#include "engine/World.h"

void BuildServiceObjects(engine::World& /*world*/, FirstWorld& /*built*/) {}
