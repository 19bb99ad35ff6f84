#include "content/FirstWorld.h"
#include "content/ServiceObjects.h"
#include "engine/World.h"

void BuildTutorialObjects(engine::World& /*world*/, FirstWorld& /*built*/) {}
