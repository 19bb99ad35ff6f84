#include "content/PieceTemplates.h"

void RegisterSpawnerTemplates(engine::World& /*world*/, std::vector<ObjectPoolItem>& /*pool*/) {}

void BuildSpawnerObjects(engine::World& /*world*/, FirstWorld& /*built*/) {}
